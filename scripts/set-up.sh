#!/usr/bin/env bash
# What the Makefile does before the goals it was given: what cannot work
# stops here, before anything is installed or built (a wrong GAME, no display
# to show the editor on, an install folder this user cannot write), then the
# packages those goals need are installed. Whatever stops it is told on
# stderr in one message of its own, and the exit status is not 0.
# Usage: set-up.sh GOAL...
# with GAME, PREFIX, DESTDIR and BUILD, and DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM as make sees them, in the environment.
set -euo pipefail

goals=" $* "
stop() {
  echo "$*" >&2
  exit 1
}

if [[ $goals == *" run "* ]]; then
  [ -d "$GAME" ] || stop "GAME=$GAME is not a folder"
  # Qt would abort after the build; a platform chosen in QT_QPA_PLATFORM
  # needs no display.
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ] ||
    stop "The editor needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set (over ssh, use ssh -X)"
fi

if [[ $goals == *" install "* ]]; then
  # The nearest existing folder of each one the install writes into.
  for d in bin share/applications share/icons/hicolor/96x96/apps; do
    d=$DESTDIR$PREFIX/$d
    while [ ! -e "$d" ]; do d=$(dirname "$d"); done
    [ -w "$d" ] || stop "$DESTDIR$PREFIX is not writable for you: run make install as root," \
      "or install for yourself with make install PREFIX=\$HOME/.local"
  done
fi

# What builds and runs the editor always, the tests' tools for the suites,
# clang for the fuzzers.
sets=(editor)
[[ $goals == *" test "* || $goals == *" asan "* ]] && sets+=(test)
[[ $goals == *" fuzz "* ]] && sets+=(fuzz)
INSTALL_DEPS_LOG=$BUILD/install-deps.log exec bash "$(dirname "$0")/install-deps.sh" "${sets[@]}"
