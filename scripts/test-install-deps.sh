#!/usr/bin/env bash
# What the set-up tells a newcomer, without installing anything:
# - a user who is not root and cannot use sudo gets the missing packages and
#   the command to run as root on separate lines, a non-zero exit and no build;
# - each make goal asks only for its own packages: make run and make install
#   for the editor's, make test for the tests' too, make fuzz for clang;
# - make run without a display or with a wrong GAME says so in one line before
#   anything happens, and so does make install into a folder this user cannot
#   write;
# - what stops make is the project's message alone, without make's own lines
#   around it, and make exits non-zero;
# - as root, installing shows one line per phase and the progress of apt-get,
#   in place on a terminal and a line a quarter elsewhere, and keeps apt-get's
#   output in a log, whose path and last lines a failure shows;
# - make run with nothing to build shows no build progress before the editor.
# Needs root to create that user; skipped otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps without root: skipped (creating a throwaway user needs root)"
  exit 0
fi

user=tomewick-nosudo-$$
work=$(mktemp -d)
cleanup() {
  userdel "$user" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
useradd --no-create-home --home-dir "$work" --shell /usr/sbin/nologin "$user"
chmod 755 "$work"

# The user's own copy of what `make` runs before building.
mkdir "$work/repo"
cp -r Makefile CMakeLists.txt scripts examples "$work/repo/"
chown -R "$user" "$work/repo"

fail() { echo "FAIL: $*" >&2; exit 1; }

# One package of each set is missing, as on a machine that lacks them all.
editor_pkg=cmake test_pkg=clang-format fuzz_pkg=clang

# Every command of the machine except sudo and dpkg-query, and a dpkg-query
# that has never heard of the packages named in HIDDEN.
# ln makes the first link of each name and refuses the later ones.
mkdir "$work/bin"
ln -s -t "$work/bin" /usr/local/bin/* /usr/bin/* /usr/sbin/* /bin/* /sbin/* 2>/dev/null || true
rm -f "$work/bin/sudo" "$work/bin/dpkg-query"
dpkg_query() { # folder, hidden packages...
  local dir=$1
  shift
  cat >"$dir/dpkg-query" <<STUB
#!/bin/sh
# Answers as dpkg-query -W -f='\${db:Status-Status} \${Package}\n' PACKAGES...
shift 2
status=0
for p in "\$@"; do
  case " $* " in
    *" \$p "*) echo "dpkg-query: no packages found matching \$p" >&2; status=1 ;;
    *) echo "installed \$p" ;;
  esac
done
exit \$status
STUB
  chmod 755 "$dir/dpkg-query"
}
dpkg_query "$work/bin" "$editor_pkg" "$test_pkg" "$fuzz_pkg"
# The same, plus a sudo that refuses this user as sudo does for one not in sudoers.
cp -a "$work/bin" "$work/bin-refused"
cat >"$work/bin-refused/sudo" <<'STUB'
#!/bin/sh
echo "Sorry, user $(id -un) may not run sudo on $(hostname)." >&2
exit 1
STUB
chmod 755 "$work/bin-refused/sudo"

as_user() { # PATH, command... (with the environment in USER_ENV)
  local path=$1
  shift
  (cd "$work/repo" && setsid runuser -u "$user" -- env -i PATH="$path" HOME="$work" ${USER_ENV:-} "$@" </dev/null 2>&1)
}

# "Missing packages for PURPOSE:" / "  P..." / "As root, run:" / "  apt-get ... P..."
check_missing() { # case, output, purpose, packages...
  local case=$1 output=$2 purpose=$3
  shift 3
  local expected="Missing packages for $purpose:
  $*
As root, run:
  apt-get update && apt-get install --no-install-recommends $*"
  [ "$output" = "$expected" ] || fail "$case: expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$output"
}

# A make goal stopped before configuring: its whole output, a non-zero exit
# and no build folder.
make_stops() { # case, goal and variables...
  local case=$1
  shift
  status=0
  output=$(as_user "${USER_BIN:-$work/bin}" make "$@") || status=$?
  [ "$status" -ne 0 ] || fail "$case: make exited 0"
  [ ! -e "$work/repo/build" ] || fail "$case: make configured or built despite stopping"
}

for path in "$work/bin" "$work/bin-refused"; do
  case=$([ "$path" = "$work/bin" ] && echo "no sudo" || echo "sudo refused")
  status=0
  output=$(as_user "$path" bash scripts/install-deps.sh) || status=$?
  [ "$status" -ne 0 ] || fail "$case: install-deps exited 0"
  check_missing "$case" "$output" "the editor, the tests and the fuzzers" "$editor_pkg" "$test_pkg" "$fuzz_pkg"
  echo "install-deps, $case: exit $status"
done
printf '%s\n' "$output" | sed 's/^/  | /'

# Through make, each goal with its own packages, stopping before the build.
USER_ENV="DISPLAY=:99"
make_stops "make run" run
check_missing "make run" "$output" "the editor" "$editor_pkg"
make_stops "make install" install PREFIX="$work/repo/prefix"
check_missing "make install" "$output" "the editor" "$editor_pkg"
make_stops "make test" test
check_missing "make test" "$output" "the editor and the tests" "$editor_pkg" "$test_pkg"
make_stops "make fuzz" fuzz
check_missing "make fuzz" "$output" "the editor and the fuzzers" "$editor_pkg" "$fuzz_pkg"
# Where the editor's packages are there, only the tests' are asked for.
cp -a "$work/bin" "$work/bin-tests"
dpkg_query "$work/bin-tests" "$test_pkg"
USER_BIN="$work/bin-tests" make_stops "make test after make run" test
check_missing "make test after make run" "$output" "the tests" "$test_pkg"
echo "make run and make install ask for the editor's packages only, make test and make fuzz for theirs too"

# No display at all stops make run in one line; Wayland alone is a display.
USER_ENV=""
make_stops "make run without a display" run
expected="The editor needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set (over ssh, use ssh -X)"
[ "$output" = "$expected" ] ||
  fail "make run without a display: expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$output"
echo "make run without a display: exit $status, $output"
USER_ENV="DISPLAY=:99"
make_stops "make run with a wrong GAME" run GAME=no/such/game
[ "$output" = "GAME=no/such/game is not a folder" ] ||
  fail "make run with a wrong GAME: expected one line naming GAME, got:"$'\n'"$output"
echo "make run with a wrong GAME: exit $status, $output"
USER_ENV="WAYLAND_DISPLAY=wayland-0"
make_stops "make run on Wayland" run
check_missing "make run on Wayland" "$output" "the editor" "$editor_pkg"

# The default prefix belongs to root: one line saying what to do instead.
USER_ENV=""
make_stops "make install to /usr/local" install
expected="/usr/local is not writable for you: run make install as root, or install for yourself with make install PREFIX=\$HOME/.local"
[ "$output" = "$expected" ] ||
  fail "make install to /usr/local: expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$output"
echo "make install to /usr/local: exit $status, $output"

# As root, with an apt-get as talkative as the real one, which reports its
# progress where it is asked to, fails when asked to, and a machine that
# lacks only the editor's package.
mkdir "$work/bin-root"
cp -a "$work/bin/." "$work/bin-root/"
dpkg_query "$work/bin-root" "$editor_pkg"
rm "$work/bin-root/apt-get"
cat >"$work/bin-root/apt-get" <<'STUB'
#!/bin/bash
case " $* " in
  *" --print-uris "*)
    echo "'http://deb.example/cmake.deb' cmake_3.25.1-1_amd64.deb 8000000 SHA256:00"
    echo "'http://deb.example/cmake-data.deb' cmake-data_3.25.1-1_all.deb 2000000 SHA256:00" ;;
  *" update "*)
    for i in $(seq 1 20); do echo "Get:$i http://deb.example bookworm/main Packages"; done ;;
  *" install "*)
    fd=$(printf '%s\n' "$@" | sed -n 's/^APT::Status-Fd=//p')
    if [ -n "$fd" ]; then
      for p in 0.0000 12.5000 30.0000 55.5000 80.0000 100.0000; do
        echo "dlstatus:1:$p:Retrieving file 1 of 2" >&"$fd"
      done
      echo "pmstatus:dpkg-exec:0.0000:Running dpkg" >&"$fd"
      for p in 10 20 40 60 75 90; do echo "pmstatus:cmake:$p.0000:Unpacking cmake: step $p" >&"$fd"; done
    fi
    for i in $(seq 1 400); do echo "Setting up package-$i ..."; done
    printf '(Reading database ... 5%%\r(Reading database ... 50%%\r(Reading database ... 100%%\n'
    if [ -n "${STUB_FAIL:-}" ]; then
      echo "E: Sub-process /usr/bin/dpkg returned an error code (1)"
      exit 100
    fi ;;
esac
STUB
chmod 755 "$work/bin-root/apt-get"
as_root() { # log, extra environment..., command...
  local log=$1
  shift
  env -i PATH="$work/bin-root" HOME="$work" INSTALL_DEPS_LOG="$log" "$@" 2>&1 </dev/null
}

# Not on a terminal, as in a CI log: a line as each quarter of a phase is
# reached, apt-get's own output in the log.
status=0
output=$(as_root "$work/logs/ok/install-deps.log" bash scripts/install-deps.sh editor) || status=$?
installing="Installing 1 package for the editor (2 with their dependencies, 10 MB to download): $editor_pkg"
expected="Updating package lists...
$installing
  downloading: 0%
  downloading: 30%
  downloading: 55%
  downloading: 80%
  downloading: 100%
  unpacking and setting up: 0%
  unpacking and setting up: 40%
  unpacking and setting up: 60%
  unpacking and setting up: 75%"
[ "$status" -eq 0 ] && [ "$output" = "$expected" ] ||
  fail "quiet install: exit $status, expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$output"
[ "$(grep -c '^Setting up ' "$work/logs/ok/install-deps.log")" -eq 400 ] || fail "quiet install: the log lacks apt-get's output"
! grep -q 'status:' "$work/logs/ok/install-deps.log" || fail "quiet install: the log holds apt-get's status lines"
echo "quiet install: exit 0, a line per phase and per quarter, apt-get's output in the log:"
printf '%s\n' "$output" | sed 's/^/  | /'

# On a terminal: one line rewritten in place as the progress changes, and
# cleared at the end. The terminal turns each newline into CR LF.
status=0
output=$(as_root "$work/logs/tty/install-deps.log" script -qec "bash scripts/install-deps.sh editor" /dev/null) ||
  status=$?
expected="Updating package lists..."$'\r\n'"$installing"$'\r\n'
for p in 0 12 30 55 80 100; do expected+=$'\r'"  downloading: $p%"; done
for p in 0 10 20 40 60 75 90; do expected+=$'\r'"  unpacking and setting up: $p%"; done
last="  unpacking and setting up: 90%"
expected+=$'\r'"$(printf '%*s' ${#last} '')"$'\r'
[ "$status" -eq 0 ] && [ "$output" = "$expected" ] ||
  fail "install on a terminal: exit $status, expected:"$'\n'"$(printf '%s' "$expected" | cat -A)"$'\n'"got:"$'\n'"$(printf '%s' "$output" | cat -A)"
echo "install on a terminal: exit 0, the progress rewritten in place on one line and cleared:"
printf '%s\n' "$output" | tr '\r' '\n' | grep -v '^ *$' | sed 's/^/  | /'

status=0
output=$(as_root "$work/logs/failed.log" STUB_FAIL=1 bash scripts/install-deps.sh editor) || status=$?
[ "$status" -ne 0 ] || fail "failed install: exit 0"
[[ "$output" == *"apt-get install failed; the end of its log, $work/logs/failed.log:"* ]] &&
  [[ "$output" == *"  E: Sub-process /usr/bin/dpkg returned an error code (1)" ]] &&
  [ "$(printf '%s\n' "$output" | sed -n '/^apt-get install failed/,$p' | wc -l)" -le 13 ] ||
  fail "failed install: expected the log's path and its last lines, got:"$'\n'"$output"
echo "failed install: exit $status, the log named with its last lines"

# Through make, the same words and nothing of make's own.
mkdir "$work/root-repo"
cp -r Makefile CMakeLists.txt scripts examples "$work/root-repo/"
status=0
output_make=$(cd "$work/root-repo" && as_root "" STUB_FAIL=1 make deps BUILD="$work/logs/make") || status=$?
[ "$status" -ne 0 ] || fail "failed install through make: exit 0"
status=0
output=$(as_root "$work/logs/make/install-deps.log" STUB_FAIL=1 bash scripts/install-deps.sh editor) || status=$?
[ "$output_make" = "$output" ] ||
  fail "failed install through make: expected install-deps's own words:"$'\n'"$output"$'\n'"got:"$'\n'"$output_make"
echo "failed install through make: exit non-zero, install-deps's words alone"

# Nothing missing: not a word, not a call to apt-get.
dpkg_query "$work/bin-root"
output=$(as_root "$work/logs/none.log" STUB_FAIL=1 bash scripts/install-deps.sh) ||
  fail "nothing missing: install-deps failed: $output"
[ -z "$output" ] && [ ! -e "$work/logs/none.log" ] || fail "nothing missing: install-deps said or logged something: $output"
echo "nothing missing: silent, nothing run"

# make run with everything built shows no build progress before the editor;
# one that builds shows what it compiles. A small project stands in for the
# editor, with a target that Qt's moc looks at as the editor's do.
tiny=$work/tiny
mkdir -p "$tiny/examples/sample"
cp -r Makefile scripts "$tiny/"
cat >"$tiny/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Tiny LANGUAGES CXX)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Core)
add_executable(tomewick main.cpp)
target_link_libraries(tomewick PRIVATE Qt6::Core)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tomewick-executable CONTENT "$<TARGET_FILE:tomewick>\n")
EOF
echo 'int main() { return 0; }' >"$tiny/main.cpp"
make_run() { (cd "$tiny" && as_root "" QT_QPA_PLATFORM=offscreen "$@"); }
output=$(make_run make run) || fail "make run of a small project failed:"$'\n'"$output"
[[ "$output" == *"Linking CXX executable tomewick"* ]] ||
  fail "a make run that builds does not show it:"$'\n'"$output"
expected="cd 'examples/sample' && '$tiny/build/tomewick'"
output=$(make_run make run) || fail "make run of a small project, built, failed:"$'\n'"$output"
[ "$output" = "$expected" ] ||
  fail "make run with nothing to build: expected only:"$'\n'"$expected"$'\n'"got:"$'\n'"$output"
# On a terminal, where the build's lines come in colour.
output=$(make_run script -qec "make run" /dev/null) || fail "make run on a terminal failed:"$'\n'"$output"
[ "$output" = "$expected"$'\r' ] ||
  fail "make run on a terminal with nothing to build: expected only:"$'\n'"$expected"$'\n'"got:"$'\n'"$output"
echo "make run with nothing to build: $expected"
