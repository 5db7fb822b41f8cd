# The two commands of the README. Both install missing packages first.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-asan fuzz clean

run: build
	@scripts/run-korvel.sh $(BUILD)

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(ASAN_BUILD) --output-on-failure
	$(MAKE) --no-print-directory fuzz

# Bounded runs of the libFuzzer targets (clang): the command fuzzer and the
# scenario reader's, each for half of FUZZ_SECONDS (FUZZ_SECONDS=600 for a
# longer run). New inputs they find stay in $(FUZZ_BUILD)/corpus and
# $(FUZZ_BUILD)/scenario-corpus; the latter starts from scenarios/.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_FUZZ=ON -DKORVEL_BENCHMARKS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target command_fuzzer scenario_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/scenario-corpus
	cp scenarios/*.toml $(FUZZ_BUILD)/scenario-corpus/
	$(FUZZ_BUILD)/app/tests/command_fuzzer -max_total_time=$$(( $(FUZZ_SECONDS) / 2 )) -max_len=4096 \
	  -artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1 $(FUZZ_BUILD)/corpus 2>$(FUZZ_BUILD)/fuzz.log \
	  || { tail -n 40 $(FUZZ_BUILD)/fuzz.log; exit 1; }
	@grep -E 'stat::number_of_executed_units|stat::new_units_added' $(FUZZ_BUILD)/fuzz.log
	$(FUZZ_BUILD)/scenario/tests/scenario_fuzzer -max_total_time=$$(( ($(FUZZ_SECONDS) + 1) / 2 )) -max_len=16384 \
	  -artifact_prefix=$(FUZZ_BUILD)/scenario- -print_final_stats=1 $(FUZZ_BUILD)/scenario-corpus \
	  2>$(FUZZ_BUILD)/scenario-fuzz.log || { tail -n 40 $(FUZZ_BUILD)/scenario-fuzz.log; exit 1; }
	@grep -E 'stat::number_of_executed_units|stat::new_units_added' $(FUZZ_BUILD)/scenario-fuzz.log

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
