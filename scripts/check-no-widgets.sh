#!/usr/bin/env bash
# Fails when any of the given programs (the tests of the game-file models)
# loads Qt Widgets: the models must build and run without it.
set -euo pipefail
status=0
for program in "$@"; do
  if ldd "$program" | grep -q 'libQt6Widgets'; then
    echo "links Qt Widgets: $program"
    status=1
  fi
done
[ $status -eq 0 ] && echo "None of the $# programs links Qt Widgets."
exit $status
