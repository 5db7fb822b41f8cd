# The two commands of the README. Both install missing packages first.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-asan fuzz fuzz-feed clean

run: build
	@scripts/run-korvel.sh $(BUILD)

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(ASAN_BUILD) --output-on-failure
	$(MAKE) --no-print-directory fuzz

# A bounded run of the command fuzzer (clang's libFuzzer); FUZZ_SECONDS=600
# for a longer one. New inputs it finds stay in $(FUZZ_BUILD)/corpus.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_FUZZ=ON -DKORVEL_BENCHMARKS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target command_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/app/tests/command_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1 $(FUZZ_BUILD)/corpus 2>$(FUZZ_BUILD)/fuzz.log \
	  || { tail -n 40 $(FUZZ_BUILD)/fuzz.log; exit 1; }
	@grep -E 'stat::number_of_executed_units|stat::new_units_added' $(FUZZ_BUILD)/fuzz.log
	$(MAKE) --no-print-directory fuzz-feed

# The GTFS feed reader of korvel-gtfs, the same way.
fuzz-feed: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_FUZZ=ON -DKORVEL_BENCHMARKS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target feed_fuzzer
	mkdir -p $(FUZZ_BUILD)/feed-corpus
	$(FUZZ_BUILD)/gtfs/tests/feed_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -dict=gtfs/tests/feed_fuzzer.dict \
	  -artifact_prefix=$(FUZZ_BUILD)/feed- -print_final_stats=1 $(FUZZ_BUILD)/feed-corpus gtfs/tests/feed_corpus 2>$(FUZZ_BUILD)/feed-fuzz.log \
	  || { tail -n 40 $(FUZZ_BUILD)/feed-fuzz.log; exit 1; }
	@grep -E 'stat::number_of_executed_units|stat::new_units_added' $(FUZZ_BUILD)/feed-fuzz.log

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON -DKORVEL_BENCHMARKS=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
