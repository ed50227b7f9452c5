# The two commands a fresh Debian 12 machine needs: `make run` and `make test`.
# Each installs what is missing, configures and builds before doing its job.

JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 30
SAMPLE := examples/sample

CMAKE_CONFIGURE = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=$(2) $(3) >/dev/null

.PHONY: all deps build run test asan fuzz bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@$(call CMAKE_CONFIGURE,$(BUILD),Release,)
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(SAMPLE) && $(CURDIR)/$(BUILD)/src/app/tomewick

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same suite with AddressSanitizer and UndefinedBehaviorSanitizer. Leaks
# inside the system's font and display libraries are theirs, not ours.
asan: deps
	@$(call CMAKE_CONFIGURE,$(ASAN),Debug,-DTOMEWICK_SANITIZE=ON)
	@cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target for a fixed time; any crash or sanitizer report fails.
fuzz: deps
	@CC=clang CXX=clang++ $(call CMAKE_CONFIGURE,$(FUZZ),RelWithDebInfo,-DTOMEWICK_FUZZ=ON)
	@cmake --build $(FUZZ) -j $(JOBS)
	@bash scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

bench: build
	@set -e; for target in $(BUILD)/bench/bench_*; do \
	  [ -f "$$target" ] && [ -x "$$target" ] || continue; \
	  QT_QPA_PLATFORM=offscreen $$target; \
	done; true

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
