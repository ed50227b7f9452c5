#!/usr/bin/env bash
# Lists every C++ file that differs from the layout of the committed
# .clang-format and fails when there is one; `clang-format -i <file>` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -d '' files < <(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
drifted=$(clang-format --style=file --dry-run "${files[@]}" 2>&1 \
  | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*clang-format.*/\1/p' | sort -u)

if [ -n "$drifted" ]; then
  echo "These files differ from .clang-format (run clang-format -i on them):"
  printf '  %s\n' $drifted
  exit 1
fi
echo "Every C++ file follows .clang-format."
