# Front door: `make demo`, `make demo-sample`, `make check`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_FRAMES ?= 1000000
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Warnings are errors in the builds `make check` makes.
WERROR ?= OFF
# The sanitizer build uses clang, so that the checks build with both compilers.
ASAN_CMAKE = -DCMAKE_BUILD_TYPE=Debug -DTRILU_SANITIZE=ON -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTRILU_WERROR=$(WERROR)

.PHONY: all deps build demo demo-sample check test test-asan format-check golden docs clean \
        web web-serve web-test web-bench

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRILU_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	cd data && ../$(BUILD)/trilumod

demo-sample: build
	cd data && ../$(BUILD)/triluxor

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(ASAN_CMAKE) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) -E '^e2e_'

check: WERROR = ON
check: format-check test test-asan web-test

# clang-format on the lines the change touches (scripts/check-format.sh says which).
format-check: deps
	@bash scripts/check-format.sh

# The web site (both programs in WebAssembly) in build-web/site, and its browser test.
WEB_PORT ?= 8070
web: deps
	@JOBS=$(JOBS) bash scripts/build-web.sh

web-serve: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web/site

web-test: build web
	bash tests/web/run.sh build-web/site $(BUILD)/triluxor-capture

web-bench: web
	cd tests/web && npm ci --no-audit --no-fund --silent
	node bench/web_figures.mjs build-web/site

# Records the golden runs' digests anew, on purpose; the diff names the frames and the
# stretches of sound that changed.
golden: build
	python3 tests/golden/golden.py record --capture $(BUILD)/triluxor-capture --data data
	@git diff --stat -- tests/golden

# libFuzzer with clang: every reader's fuzzer for FUZZ_SECONDS.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRILU_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh $(FUZZ_BUILD)

# SOAK_FRAMES frames of each program under the sanitizers, both at once.
soak: deps
	@cmake -S . -B $(ASAN_BUILD) $(ASAN_CMAKE) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target soak
	cd $(ASAN_BUILD) && export TRILU_SOURCE=$(CURDIR) && \
	  { ./tests/soak/soak --frames $(SOAK_FRAMES) --build trilumod & \
	    ./tests/soak/soak --frames $(SOAK_FRAMES) --build triluxor & \
	    wait -n && wait -n; }

docs: build
	CAPTURE=$(BUILD)/triluxor-capture bash scripts/make-docs.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-web
