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

# The package sets that scripts/install-deps.sh brings for the goals asked
# for: what builds and runs the editor always, the tests' tools for the
# suites, clang for the fuzzers.
DEPS := editor $(if $(filter test asan,$(MAKECMDGOALS)),test) $(if $(filter fuzz,$(MAKECMDGOALS)),fuzz)

# What cannot work stops here, before anything is installed or built: a
# wrong GAME, no display to show the editor on (Qt would abort after the
# build; a platform chosen in QT_QPA_PLATFORM needs none), an install
# folder this user cannot write.
ifneq ($(filter run,$(MAKECMDGOALS)),)
  ifneq ($(shell test -d '$(GAME)' && echo yes),yes)
    $(error GAME=$(GAME) is not a folder)
  endif
  ifeq ($(DISPLAY)$(WAYLAND_DISPLAY)$(QT_QPA_PLATFORM),)
    $(error The editor needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set (over ssh, use ssh -X))
  endif
endif
ifneq ($(filter install,$(MAKECMDGOALS)),)
  # The nearest existing folder of each one the install writes into.
  ifneq ($(shell for d in bin share/applications share/icons/hicolor/96x96/apps; do \
      d='$(DESTDIR)$(PREFIX)'/$$d; while [ ! -e "$$d" ]; do d=$$(dirname "$$d"); done; \
      [ -w "$$d" ] || exit; done; echo yes),yes)
    $(error $(DESTDIR)$(PREFIX) is not writable for you: run make install as root, or install for yourself with make install PREFIX=$$HOME/.local)
  endif
endif

.PHONY: all deps configure build editor run install test asan fuzz bench clean

all: build

deps:
	@INSTALL_DEPS_LOG=$(BUILD)/install-deps.log bash scripts/install-deps.sh $(DEPS)

configure: deps
	@$(call CMAKE_CONFIGURE,$(BUILD),Release,)

# Everything: the editor, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The editor and what it links, nothing more.
editor: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tomewick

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
	@cmake --build $(ASAN) -j $(JOBS)
	@QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash scripts/run-tests.sh $(ASAN) -j $(JOBS)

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
