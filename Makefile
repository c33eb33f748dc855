# Front door: `make` builds the six programs into build/bin, `make test` builds
# and runs every test, `make demo` starts KORVINEX in demo/, a copy of examples/.
# The programs need a compiler, CMake and ncurses; only the tests and the
# benchmarks need GoogleTest, Google Benchmark, Python 3, clang and tmux.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DEMO       ?= demo
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 20
WERROR     := $(if $(CI),ON,OFF)

# Debian packages, and one header or tool per package to tell what is missing:
# what building the programs needs, and what the tests and benchmarks add.
PROGRAM_PACKAGES := cmake g++ make libncurses-dev pkg-config
PROGRAM_PROBES := /usr/bin/cmake /usr/bin/g++ /usr/include/ncursesw/ncurses.h /usr/bin/pkg-config
TEST_PACKAGES := $(PROGRAM_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev \
                 tmux python3 clang libclang-rt-14-dev
TEST_PROBES := $(PROGRAM_PROBES) /usr/include/gtest/gtest.h /usr/include/gmock/gmock.h \
               /usr/include/benchmark/benchmark.h /usr/bin/tmux /usr/bin/python3 /usr/bin/clang++

CONFIGURE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVINEX_WERROR=$(WERROR)

.PHONY: all build build-all test unit-asan fuzz demo install deps deps-test clean

all: build

# $(call install-missing,PROBES,PACKAGES): installs the packages when a probe
# is missing (as root), or prints the one command that would.
install-missing = missing=0; for f in $(1); do [ -e $$f ] || missing=1; done; \
	if [ $$missing = 1 ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(2); \
	  else \
	    echo "Missing build packages. Run:"; \
	    echo "  sudo apt-get install -y $(2)"; exit 1; \
	  fi; \
	fi

deps:
	@$(call install-missing,$(PROGRAM_PROBES),$(PROGRAM_PACKAGES))

deps-test:
	@$(call install-missing,$(TEST_PROBES),$(TEST_PACKAGES))

$(BUILD)/CMakeCache.txt: | deps
	$(CONFIGURE)

# The programs only: the tests are built by `make test`.
build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target programs

# Everything, the tests and benchmarks too. Configured again, so that a build
# folder made before GoogleTest was installed finds it now.
build-all: deps-test
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

test: build-all unit-asan fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
unit-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVINEX_SANITIZE=ON \
	  -DKORVINEX_BENCH=OFF -DKORVINEX_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -L unit

# Short bounded libFuzzer runs, side by side (JOBS at once), when clang is
# there. Each writes its log, and any input that breaks it, beside it; a
# failing one shows the end of its log.
fuzz: deps-test
	@if command -v clang++ >/dev/null; then \
	  CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVINEX_FUZZ=ON \
	    -DKORVINEX_BENCH=OFF && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers && \
	  ls $(abspath $(FUZZ_BUILD))/fuzz/*_fuzz | xargs -P $(JOBS) -I{} sh -c \
	    'echo "fuzz: {}"; tmp=$$(mktemp -d) || exit 255; \
	     TMPDIR=$$tmp "{}" -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -artifact_prefix="{}-" \
	       -print_final_stats=0 >/dev/null 2>"{}.log" || { tail -n 40 "{}.log"; rm -rf "$$tmp"; exit 255; }; \
	     left=$$(ls -A "$$tmp"); rm -rf "$$tmp"; \
	     [ -z "$$left" ] || { echo "fuzz: {} left in the temporary directory: $$left"; exit 255; }'; \
	else echo "clang++ not found: fuzz runs skipped"; fi

# The demo folder holds what the user entered there: it is used as it is, and
# a fresh copy of examples/ is made only when there is none.
demo: build
	@if [ -d "$(DEMO)" ]; then \
	  echo "Using $(DEMO)/ as it is (remove it for a fresh copy of examples/)"; \
	else cp -r examples "$(DEMO)"; fi
	cd "$(DEMO)" && COMSPEC=$${COMSPEC:-$${SHELL:-/bin/sh}} "$(abspath $(BUILD))/bin/korvinex"

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
