#!/usr/bin/env bash
# Runs every built libFuzzer target for a fixed time; any crash, sanitizer
# report or failed check stops with the end of its log.
#   run-fuzz.sh <fuzz build folder> <seconds>
# A target may have, next to its source:
#   fuzz/<target>.options  further libFuzzer flags, e.g. -max_len=4096
#   fuzz/<target>.seeds    file patterns whose files seed the run, one a line,
#                          relative to the repository; a pattern starting with
#                          "real:" is relative to TOMEWICK_REAL_DATA and skipped
#                          when that is unset
# besides the hand-made seeds in fuzz/seeds/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2

shopt -s nullglob
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$build/corpus/$name
  seeds=$build/seeds/$name
  mkdir -p "$corpus"
  rm -rf "$seeds" && mkdir -p "$seeds"
  [ -d "fuzz/seeds/$name" ] && cp fuzz/seeds/"$name"/* "$seeds"/ 2>/dev/null || true
  if [ -f "fuzz/$name.seeds" ]; then
    while IFS= read -r pattern; do
      case "$pattern" in
        ""|"#"*) continue ;;
        real:*) [ -n "${TOMEWICK_REAL_DATA:-}" ] || continue
                pattern=$TOMEWICK_REAL_DATA/${pattern#real:} ;;
      esac
      for file in $pattern; do cp "$file" "$seeds/$(basename "$file" | tr ' ' _)"; done
    done < "fuzz/$name.seeds"
  fi
  options=()
  [ -f "fuzz/$name.options" ] && read -r -a options < "fuzz/$name.options"
  echo "== $name ($seconds s${options[*]:+, ${options[*]}})"
  if ! QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -print_final_stats=1 \
      -rss_limit_mb=4096 -detect_leaks=0 "${options[@]}" "$corpus" "$seeds" 2>"$build/$name.log"; then
    tail -40 "$build/$name.log"
    exit 1
  fi
  grep -E '^#[0-9]+' "$build/$name.log" | tail -1
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$build/$name.log" | tr '\n' ' '
  echo
done
