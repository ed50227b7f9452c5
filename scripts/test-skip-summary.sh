#!/usr/bin/env bash
# The runner behind `make test` ends with one line counting the skipped test
# cases by reason, and still fails when a test fails. Checked on small suites
# of a program with known skips, each in a throwaway folder.
# Usage: test-skip-summary.sh FIXTURE_PROGRAM
set -euo pipefail
fixture=$(realpath "$1")
runner=$(cd "$(dirname "$0")" && pwd)/run-tests.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

run_suite() { # name, lines of its CTestTestfile.cmake...; sets output and status
  local dir=$work/$1
  shift
  mkdir "$dir"
  printf '%s\n' "$@" >"$dir/CTestTestfile.cmake"
  status=0
  output=$(bash "$runner" "$dir" 2>&1) || status=$?
}

expect_last_line() { # case, line
  local last
  last=$(printf '%s\n' "$output" | tail -n 1)
  [ "$last" = "$2" ] || fail "$1: the last line is '$last', not '$2'; the whole output:"$'\n'"$output"
}

skipped="3 test cases skipped: 2 because the fixture lacks a resource, 1 because the fixture lacks another resource"

# One reason on two data rows, one on a whole function; a second test that
# skips nothing adds nothing.
run_suite skips "add_test(fixture \"$fixture\")" "add_test(fixture_passes \"$fixture\" passes)"
[ "$status" -eq 0 ] || fail "a suite that passes exited $status:"$'\n'"$output"
expect_last_line "skips" "$skipped"

# A failure keeps its output and the failing status; the skips are still told.
run_suite failing "add_test(fixture \"$fixture\")" \
  "set_tests_properties(fixture PROPERTIES ENVIRONMENT TOMEWICK_FIXTURE_FAIL=1)"
[ "$status" -ne 0 ] || fail "a suite with a failing test exited 0:"$'\n'"$output"
[[ "$output" == *"asked to fail"* ]] || fail "the failing test's output is not shown:"$'\n'"$output"
expect_last_line "failing" "$skipped"

run_suite none "add_test(fixture_passes \"$fixture\" passes)"
[ "$status" -eq 0 ] || fail "a suite without skips exited $status:"$'\n'"$output"
expect_last_line "none" "No test case was skipped."

echo "skip summary: grouped by reason, also after a failure, and without skips"
