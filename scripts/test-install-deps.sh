#!/usr/bin/env bash
# What the set-up tells a newcomer, without installing anything:
# - a user who is not root and cannot use sudo gets the missing packages and
#   the command to run as root on separate lines, a non-zero exit and no build;
# - each make goal asks only for its own packages: make run and make install
#   for the editor's, make test for the tests' too, make fuzz for clang;
# - make run without a display says so in one line before anything happens,
#   and so does make install into a folder this user cannot write;
# - as root, installing shows one line per phase and keeps apt-get's output in
#   a log, whose path and last lines a failure shows.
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

# A make goal stopped before configuring: its output without make's own
# closing line, a non-zero exit and no build folder.
make_stops() { # case, goal and variables...
  local case=$1
  shift
  status=0
  output=$(as_user "${USER_BIN:-$work/bin}" make "$@") || status=$?
  [ "$status" -ne 0 ] || fail "$case: make exited 0"
  [ ! -e "$work/repo/build" ] || fail "$case: make configured or built despite stopping"
  output=$(printf '%s\n' "$output" | grep -v '^make: \*\*\* ' || true)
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
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] &&
  [[ "$output" == *"The editor needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set"* ]] ||
  fail "make run without a display: expected one line on the graphical session, got:"$'\n'"$output"
echo "make run without a display: exit $status, $output"
USER_ENV="WAYLAND_DISPLAY=wayland-0"
make_stops "make run on Wayland" run
check_missing "make run on Wayland" "$output" "the editor" "$editor_pkg"

# The default prefix belongs to root: one line saying what to do instead.
USER_ENV=""
make_stops "make install to /usr/local" install
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] &&
  [[ "$output" == *"/usr/local is not writable for you: "*"make install PREFIX=\$HOME/.local"* ]] ||
  fail "make install to /usr/local: expected one line naming PREFIX=\$HOME/.local, got:"$'\n'"$output"
echo "make install to /usr/local: exit $status, $output"

# As root, with an apt-get as talkative as the real one, which fails when
# asked to, and a machine that lacks only the editor's package.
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

status=0
output=$(as_root "$work/logs/ok/install-deps.log" bash scripts/install-deps.sh editor) || status=$?
expected="Updating package lists...
Installing 1 package for the editor (2 with their dependencies, 10 MB to download): $editor_pkg"
[ "$status" -eq 0 ] && [ "$output" = "$expected" ] ||
  fail "quiet install: exit $status, expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$output"
[ "$(grep -c '^Setting up ' "$work/logs/ok/install-deps.log")" -eq 400 ] || fail "quiet install: the log lacks apt-get's output"
echo "quiet install: exit 0, two lines, apt-get's output in the log:"
printf '%s\n' "$output" | sed 's/^/  | /'

status=0
output=$(as_root "$work/logs/failed.log" STUB_FAIL=1 bash scripts/install-deps.sh editor) || status=$?
[ "$status" -ne 0 ] || fail "failed install: exit 0"
[[ "$output" == *"apt-get install failed; the end of its log, $work/logs/failed.log:"* ]] &&
  [[ "$output" == *"  E: Sub-process /usr/bin/dpkg returned an error code (1)" ]] &&
  [ "$(printf '%s\n' "$output" | wc -l)" -le 16 ] ||
  fail "failed install: expected the log's path and its last lines, got:"$'\n'"$output"
echo "failed install: exit $status, the log named with its last lines"

# Nothing missing: not a word, not a call to apt-get.
dpkg_query "$work/bin-root"
output=$(as_root "$work/logs/none.log" STUB_FAIL=1 bash scripts/install-deps.sh) ||
  fail "nothing missing: install-deps failed: $output"
[ -z "$output" ] && [ ! -e "$work/logs/none.log" ] || fail "nothing missing: install-deps said or logged something: $output"
echo "nothing missing: silent, nothing run"
