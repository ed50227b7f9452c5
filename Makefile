# The two commands a fresh Debian 12 machine needs: `make run` and `make test`.
# Each installs what is missing, configures and builds before doing its job.

JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 30
# The game folder `make run` starts the editor in: its art tree, its
# Tomewick.ini and its base directory "." are those of this folder.
GAME   ?= examples/sample
PREFIX ?= /usr/local

# The editor, wherever the build keeps it: CMake writes its path when it
# configures. Read only once the editor is built.
APP = $(shell cat $(BUILD)/tomewick-executable)

# Progress and errors from the build, not every directory its makes enter.
MAKEFLAGS += --no-print-directory

CMAKE_CONFIGURE = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=$(2) $(3) >/dev/null
# The progress of what is compiled and linked, nothing when all is built.
CMAKE_BUILD = bash scripts/build.sh

# Before any goal that builds, while make reads this file: what cannot work
# (a wrong GAME, no display for the editor, an install folder this user
# cannot write) stops before anything is installed or built, then the
# packages the goals need are installed; see scripts/set-up.sh. What stops
# it is told by the script alone: make is then put in question mode (-q),
# which runs no recipe and ends make with status 1 and no words of its own,
# where $(error) or a failed recipe would frame the message in make's
# "*** ... Stop." and "make: *** [...] Error 1". A dry run sets up nothing.
SETUP_GOALS := all deps configure build editor run install test asan fuzz bench
SHORT_FLAGS := $(filter-out -%,$(firstword $(MAKEFLAGS)))
sh_quote = '$(subst ','\'',$(1))'
ifneq ($(filter $(SETUP_GOALS),$(or $(MAKECMDGOALS),all)),)
  ifeq ($(findstring n,$(SHORT_FLAGS))$(findstring q,$(SHORT_FLAGS)),)
    SETUP_STATUS := $(shell GAME=$(call sh_quote,$(GAME)) PREFIX=$(call sh_quote,$(PREFIX)) \
      DESTDIR=$(call sh_quote,$(DESTDIR)) BUILD=$(call sh_quote,$(BUILD)) \
      DISPLAY=$(call sh_quote,$(DISPLAY)) WAYLAND_DISPLAY=$(call sh_quote,$(WAYLAND_DISPLAY)) \
      QT_QPA_PLATFORM=$(call sh_quote,$(QT_QPA_PLATFORM)) \
      bash scripts/set-up.sh $(or $(MAKECMDGOALS),all) >&2; echo $$?)
    ifneq ($(SETUP_STATUS),0)
      MAKEFLAGS += -q
    endif
  endif
endif

.PHONY: all deps configure build editor run install test asan fuzz bench clean

all: build

# The packages are installed while make reads this file, above.
deps:
	@:

configure: deps
	@$(call CMAKE_CONFIGURE,$(BUILD),Release,)

# Everything: the editor, the tests and the benchmarks.
build: configure
	@$(CMAKE_BUILD) $(BUILD) -j $(JOBS)

# The editor and what it links, nothing more.
editor: configure
	@$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target tomewick

run: editor
	cd '$(GAME)' && '$(APP)'

# The CMake install, into PREFIX below DESTDIR.
install: editor
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix '$(PREFIX)'

test: build
	@QT_QPA_PLATFORM=offscreen bash scripts/run-tests.sh $(BUILD) -j $(JOBS)

# The same suite with AddressSanitizer and UndefinedBehaviorSanitizer. Leaks
# inside the system's font and display libraries are theirs, not ours.
asan: deps
	@$(call CMAKE_CONFIGURE,$(ASAN),Debug,-DTOMEWICK_SANITIZE=ON)
	@$(CMAKE_BUILD) $(ASAN) -j $(JOBS)
	@QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash scripts/run-tests.sh $(ASAN) -j $(JOBS)

# Every libFuzzer target for a fixed time; any crash or sanitizer report fails.
fuzz: deps
	@CC=clang CXX=clang++ $(call CMAKE_CONFIGURE,$(FUZZ),RelWithDebInfo,-DTOMEWICK_FUZZ=ON)
	@$(CMAKE_BUILD) $(FUZZ) -j $(JOBS)
	@bash scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

bench: build
	@set -e; for target in $(BUILD)/bench/bench_*; do \
	  [ -f "$$target" ] && [ -x "$$target" ] || continue; \
	  QT_QPA_PLATFORM=offscreen $$target; \
	done; true

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
