# Front door: `make demo`, `make demo-sample`, `make check`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DEB_BUILD ?= build-deb
FUZZ_SECONDS ?= 60
SOAK_FRAMES ?= 1000000
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The builds below are quiet when there is nothing to do.
MAKEFLAGS += --no-print-directory
# Warnings are errors in the builds `make check` makes; other targets keep the folder's
# setting, so a build after a check does not recompile everything.
WERROR ?=
WERROR_FLAG = $(if $(WERROR),-DTRILU_WERROR=$(WERROR))
# The sanitizer build uses clang, so that the checks build with both compilers.
ASAN_CMAKE = -DCMAKE_BUILD_TYPE=Debug -DTRILU_SANITIZE=ON -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ $(WERROR_FLAG) -DBUILD_TESTING=ON
# A sanitizer folder configured with another compiler would lose its options when CMake
# starts its cache anew, and would run the tests without the sanitizers: start it afresh.
ASAN_FRESH = grep -qs '^CMAKE_CXX_COMPILER:.*clang++$$' $(ASAN_BUILD)/CMakeCache.txt || \
  rm -rf $(ASAN_BUILD)

.PHONY: all deps deps-test build libretro demo demo-sample check test test-asan format-check golden fuzz \
        soak deb docs clean web web-serve web-test web-bench bench

all: build

# The packages for building and running the programs; deps-test adds the tests' own.
deps:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh test

# The programs alone; `make test` builds the same tree with the tests.
build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF $(WERROR_FLAG) \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The libretro core, build/triluxor_libretro.so (`make build` makes it too where the
# libretro API's header is installed).
libretro:
	@bash scripts/install-deps.sh libretro
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target triluxor_libretro

demo: build
	cd data && ../$(BUILD)/trilumod

demo-sample: build
	cd data && ../$(BUILD)/triluxor

test: deps-test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON $(WERROR_FLAG) \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps-test
	@$(ASAN_FRESH)
	@cmake -S . -B $(ASAN_BUILD) $(ASAN_CMAKE) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) -E '^e2e_'

check: WERROR = ON
check: format-check test test-asan web-test

# clang-format on the lines the change touches (scripts/check-format.sh says which).
format-check: deps-test
	@bash scripts/check-format.sh

# The web site (both programs in WebAssembly) in build-web/site, and its browser test.
WEB_PORT ?= 8070
web: deps-test
	@JOBS=$(JOBS) bash scripts/build-web.sh

web-serve: web
	python3 scripts/web-serve.py build-web/site $(WEB_PORT)

web-test: build web
	bash tests/web/run.sh build-web/site $(BUILD)/triluxor-capture

web-bench: web
	cd tests/web && npm ci --no-audit --no-fund --silent
	node bench/web_figures.mjs build-web/site
	node bench/web_page_cost.mjs build-web/site

# Every benchmark, the desktop program's CPU time under Xvfb among them, and the figures of
# docs/performance.md as tables (the browser's too once `make web` has built the site).
bench: deps-test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON $(WERROR_FLAG) \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd tests/web && [ ! -d ../../build-web/site ] || npm ci --no-audit --no-fund --silent
	python3 bench/figures.py $(BUILD)

# Records the golden runs' digests anew, on purpose; the diff names the frames and the
# stretches of sound that changed.
golden: deps-test build
	python3 tests/golden/golden.py record --capture $(BUILD)/triluxor-capture --data data
	@git diff --stat -- tests/golden

# libFuzzer with clang: every reader's fuzzer for FUZZ_SECONDS.
fuzz: deps-test
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRILU_FUZZ=ON -DBUILD_TESTING=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh $(FUZZ_BUILD)

# SOAK_FRAMES frames of each program under the sanitizers, both at once.
soak: deps-test
	@$(ASAN_FRESH)
	@cmake -S . -B $(ASAN_BUILD) $(ASAN_CMAKE) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target soak
	cd $(ASAN_BUILD) && export TRILU_SOURCE=$(CURDIR) && \
	  { ./tests/soak/soak --frames $(SOAK_FRAMES) --build trilumod & \
	    ./tests/soak/soak --frames $(SOAK_FRAMES) --build triluxor & \
	    wait -n && wait -n; }

# The Debian package, built for /usr with Debian's hardening flags, the binaries stripped.
buildflags = $$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
deb: deps-test
	@cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr -DTRILU_INSTALL_GAMESDIR=games \
	  -DCMAKE_C_FLAGS="$(call buildflags,CPPFLAGS) $(call buildflags,CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$(call buildflags,CPPFLAGS) $(call buildflags,CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(call buildflags,LDFLAGS)" >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS)
	@rm -f $(DEB_BUILD)/triluxor_*.deb
	@cd $(DEB_BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
	@ls $(DEB_BUILD)/triluxor_*.deb

docs: build
	CAPTURE=$(BUILD)/triluxor-capture bash scripts/make-docs.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_BUILD) build-web
