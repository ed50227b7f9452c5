#!/usr/bin/env bash
# Runs the CTest suite of a build folder and ends with one line saying how
# many test cases Qt Test skipped and why, grouped by the skip message: CTest
# counts a test that skipped cases as passed and shows none of its output.
# Exits with CTest's status, so a failed test still fails the run.
# Usage: run-tests.sh BUILD_DIR [ctest arguments...]
set -uo pipefail
cd "$1" || exit
shift

# CTest keeps every test's whole output, passed or not, in this log.
log=Testing/Temporary/LastTest.log
rm -f "$log"
ctest --output-on-failure "$@"
status=$?

# A skip reads "SKIP   : Class::function(data row) message"; a data row's name
# rarely holds ") ", the message's start.
[ -f "$log" ] || exit $status
grep -a '^SKIP   : ' "$log" |
  awk '{ line = substr($0, 10); at = index(line, ") "); print at ? substr(line, at + 2) : "(no message)" }' |
  sort | uniq -c | sort -k1,1nr -k2 |
  awk '{ count = $1; sub(/^ *[0-9]+ /, ""); total += count
         reasons = reasons (reasons == "" ? "" : ", ") count " because " $0 }
       END { if (total == 0) print "No test case was skipped."
             else printf "%d test case%s skipped: %s\n", total, total == 1 ? "" : "s", reasons }'
exit $status
