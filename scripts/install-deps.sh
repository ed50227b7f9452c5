#!/usr/bin/env bash
# Installs the Debian 12 packages a task needs, in sets:
#   editor  building and running the editor (every other set builds it too)
#   test    the test suite, also under the sanitizers: the format check and
#           the desktop entry's validator
#   fuzz    the fuzzers: clang and its libFuzzer runtime
# Usage: install-deps.sh [SET...]   (no set: all of them)
# Safe to run again: when nothing is missing it costs one dpkg-query, as
# `make run` passes through here every time. The console shows each phase and
# how far the install has come; apt-get's own output goes to a log,
# INSTALL_DEPS_LOG (default build/install-deps.log), named on failure.
set -euo pipefail

declare -A set_packages=(
  [editor]="build-essential cmake qt6-base-dev qt6-5compat-dev qt6-image-formats-plugins qt6-wayland fonts-dejavu-core"
  [test]="clang-format desktop-file-utils"
  [fuzz]="clang libclang-rt-14-dev"
)
declare -A set_purpose=([editor]="the editor" [test]="the tests" [fuzz]="the fuzzers")
all_sets=(editor test fuzz)

sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=("${all_sets[@]}")
[[ " ${sets[*]} " == *" editor "* ]] || sets=(editor "${sets[@]}")
packages=()
for set in "${sets[@]}"; do
  [ -n "${set_packages[$set]:-}" ] || { echo "install-deps: no package set '$set' (sets: ${all_sets[*]})" >&2; exit 2; }
  read -r -a more <<<"${set_packages[$set]}"
  packages+=("${more[@]}")
done

# dpkg-query fails for names it has never seen; those are missing too.
installed=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/^installed //p' | tr '\n' ' ' || true)"
# What is missing, told by the purposes of the sets that lack something.
missing=()
purposes=()
for set in "${sets[@]}"; do
  read -r -a more <<<"${set_packages[$set]}"
  lacking=0
  for p in "${more[@]}"; do
    [[ "$installed" == *" $p "* ]] || { missing+=("$p"); lacking=1; }
  done
  [ $lacking -eq 0 ] || purposes+=("${set_purpose[$set]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0
purpose=${purposes[0]}
for ((i = 1; i < ${#purposes[@]}; i++)); do
  purpose+=$([ $i -eq $((${#purposes[@]} - 1)) ] && echo " and " || echo ", ")${purposes[i]}
done

# Without root, sudo must be there and allowed to this user; otherwise say
# what to run as root rather than fail half-way with the shell's error.
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1 || ! sudo -v 2>/dev/null; then
    {
      echo "Missing packages for $purpose:"
      echo "  ${missing[*]}"
      echo "As root, run:"
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    } >&2
    exit 1
  fi
  sudo=(sudo)
fi

# The log lives beside the build it serves, belongs to whoever ran make
# (sudo runs apt-get, not the redirection) and outlasts a reboot; a
# repository that cannot take it writes to the temporary folder instead.
log=${INSTALL_DEPS_LOG:-build/install-deps.log}
if ! { mkdir -p "$(dirname "$log")" && : >"$log"; } 2>/dev/null; then
  log=$(mktemp "${TMPDIR:-/tmp}/tomewick-install-deps.XXXXXX")
fi
log=$(realpath "$log")

apt() { # apt-get arguments...; its output is appended to the log
  echo "\$ apt-get $*" >>"$log"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 "$@" >>"$log" 2>&1
}

# apt-get's progress, read from the status lines it writes on request
# ("dlstatus:ITEM:PERCENT:TEXT" while downloading, "pmstatus:PACKAGE:PERCENT:TEXT"
# while dpkg unpacks and sets up; TEXT is in the user's language, so only the
# percent is read), shown on a short line of its own below the one naming the
# packages, which can be wider than the terminal: a carriage return only goes
# back to the start of the last row. On a terminal the line is rewritten in
# place and cleared at the end; elsewhere, as in a CI log, a line is added as
# each quarter of a phase is reached.
progress() {
  local kind item percent text phase line shown="" last_phase="" quarter=0 terminal=0
  [ -t 1 ] && terminal=1
  while IFS=: read -r kind item percent text; do
    case $kind in
      dlstatus) phase="downloading" ;;
      pmstatus) phase="unpacking and setting up" ;;
      *) continue ;;
    esac
    percent=${percent%%.*}
    [[ $percent =~ ^[0-9]+$ ]] || continue
    line="  $phase: $percent%"
    if [ $terminal -eq 1 ]; then
      [ "$line" != "$shown" ] || continue
      printf '\r%-*s' "${#shown}" "$line"
      shown=$line
    elif [ "$phase" != "$last_phase" ] || [ $((percent / 25)) -gt $quarter ]; then
      echo "$line"
      last_phase=$phase quarter=$((percent / 25))
    fi
  done
  [ -z "$shown" ] || printf '\r%*s\r' "${#shown}" ""
}

apt_showing_progress() { # apt-get arguments...; its output is appended to the log
  echo "\$ apt-get $*" >>"$log"
  # sudo closes every descriptor above stderr, so the status goes to the
  # pipe through apt-get's stdout, and its output to the log through stderr.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    sh -c 'exec apt-get -o DPkg::Lock::Timeout=120 -o APT::Status-Fd=3 "$@" 3>&1 1>&2' apt-get "$@" \
    2>>"$log" | progress
}

failed() { # what
  echo "$1 failed; the end of its log, $log:" >&2
  tr '\r' '\n' <"$log" | grep -v '^[[:space:]]*$' | tail -n 12 | sed 's/^/  /' >&2
  exit 1
}

echo "Updating package lists..."
apt update || failed "apt-get update"

# What the download will be, with every package the missing ones pull in.
size=""
if uris=$("${sudo[@]}" apt-get install --no-install-recommends --print-uris -qq "${missing[@]}" 2>/dev/null); then
  size=$(printf '%s\n' "$uris" | awk -v asked=${#missing[@]} '/^'"'"'/ { n++; bytes += $3 }
    END { if (n) printf " (%s%s to download)", (n > asked ? n " with their dependencies, " : ""),
            (bytes < 1e6 ? sprintf("%.0f kB", bytes / 1e3) : sprintf("%.0f MB", bytes / 1e6)) }')
fi
noun=$([ ${#missing[@]} -eq 1 ] && echo package || echo packages)
echo "Installing ${#missing[@]} $noun for $purpose$size: ${missing[*]}"
apt_showing_progress install -y --no-install-recommends "${missing[@]}" || failed "apt-get install"
