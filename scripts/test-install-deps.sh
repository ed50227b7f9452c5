#!/usr/bin/env bash
# A user who is not root and cannot use sudo gets one line from install-deps
# naming the missing packages and the command to run as root, a non-zero exit,
# and no build. Needs root to create that user; skipped otherwise.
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
cp -r Makefile CMakeLists.txt scripts "$work/repo/"
chown -R "$user" "$work/repo"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every command of the machine except sudo, and a dpkg-query that has never
# heard of xvfb, as on a fresh machine, so that there is something to install.
mkdir "$work/bin"
for tool in /usr/local/bin/* /usr/bin/* /usr/sbin/* /bin/* /sbin/*; do
  name=${tool##*/}
  [ "$name" = sudo ] || [ "$name" = dpkg-query ] || [ -e "$work/bin/$name" ] || ln -s "$tool" "$work/bin/$name"
done
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
/usr/bin/dpkg-query "$@" | grep -v ' xvfb$'
echo "dpkg-query: no packages found matching xvfb" >&2
exit 1
STUB
chmod 755 "$work/bin/dpkg-query"
# The same, plus a sudo that refuses this user as sudo does for one not in sudoers.
cp -a "$work/bin" "$work/bin-refused"
cat >"$work/bin-refused/sudo" <<'STUB'
#!/bin/sh
echo "Sorry, user $(id -un) may not run sudo on $(hostname)." >&2
exit 1
STUB
chmod 755 "$work/bin-refused/sudo"

as_user() { # PATH, command...
  local path=$1
  shift
  (cd "$work/repo" && setsid runuser -u "$user" -- env -i PATH="$path" HOME="$work" "$@" </dev/null 2>&1)
}

# One line: "Missing packages: P...; as root, run: apt-get update && apt-get install --no-install-recommends P..."
check_line() { # case, output
  local lines packages
  lines=$(printf '%s\n' "$2" | wc -l)
  [ "$lines" -eq 1 ] || fail "$1: expected one line, got:"$'\n'"$2"
  packages=$(printf '%s' "$2" | sed -n 's/^Missing packages: \(.*\); as root, run: apt-get update && apt-get install --no-install-recommends \(.*\)$/\1|\2/p')
  [ -n "$packages" ] && [ "${packages%%|*}" = "${packages#*|}" ] || fail "$1: unexpected line: $2"
  [[ " ${packages%%|*} " == *" xvfb "* ]] || fail "$1: xvfb is not named: $2"
}

for path in "$work/bin" "$work/bin-refused"; do
  case=$([ "$path" = "$work/bin" ] && echo "no sudo" || echo "sudo refused")
  status=0
  output=$(as_user "$path" bash scripts/install-deps.sh) || status=$?
  [ "$status" -ne 0 ] || fail "$case: install-deps exited 0"
  check_line "$case" "$output"
  echo "install-deps, $case: exit $status, $output"
done

# Through make: it stops at the packages, before configuring or building.
status=0
output=$(as_user "$work/bin" make test) || status=$?
[ "$status" -ne 0 ] || fail "make test exited 0"
[ ! -e "$work/repo/build" ] || fail "make test built despite the missing packages"
check_line "make test" "$(printf '%s\n' "$output" | grep '^Missing packages: ')"
echo "make test without the packages: exit $status, nothing built"
