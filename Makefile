# The two commands of the README. Both install missing packages first.
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-asan build-release fuzz clean

run: build
	@scripts/run-korvel.sh $(BUILD)

test: build build-asan build-release
	ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(ASAN_BUILD) --output-on-failure
	ctest --test-dir $(RELEASE_BUILD) --output-on-failure -E '^window_' -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

# A bounded run of the command fuzzer (clang's libFuzzer); FUZZ_SECONDS=600
# for a longer one. New inputs it finds stay in $(FUZZ_BUILD)/corpus.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_FUZZ=ON -DKORVEL_BENCHMARKS=OFF -DKORVEL_WERROR=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target command_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/app/tests/command_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1 $(FUZZ_BUILD)/corpus 2>$(FUZZ_BUILD)/fuzz.log \
	  || { tail -n 40 $(FUZZ_BUILD)/fuzz.log; exit 1; }
	@grep -E 'stat::number_of_executed_units|stat::new_units_added' $(FUZZ_BUILD)/fuzz.log

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON -DKORVEL_BENCHMARKS=OFF -DKORVEL_WERROR=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Everything at -O3, where GCC warns of things it does not see at -O2; `make
# test` runs the tests without a window there (the window tests' frames are
# the same code as in $(BUILD)).
build-release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DKORVEL_WERROR=ON >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
