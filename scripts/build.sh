#!/usr/bin/env bash
# cmake --build without the lines it prints for every target even when there
# is nothing to do ("Automatic MOC and UIC for target ...", "Built target
# ..."): what is compiled and linked still shows, and so do warnings and
# errors, but a build with nothing to do prints nothing.
# Exits with cmake's status.
# Usage: build.sh BUILD_DIR [cmake --build arguments...]
set -uo pipefail
build=$1
shift

# Filtered, the progress no longer goes to a terminal: keep its colours.
[ -t 1 ] && export CLICOLOR_FORCE=1
cmake --build "$build" "$@" |
  grep --line-buffered -Ev $'^\\[ *[0-9]+%\\] (\e\\[[0-9;]*m)*(Automatic [A-Za-z ]+ for target|Built target) '
exit "${PIPESTATUS[0]}"
