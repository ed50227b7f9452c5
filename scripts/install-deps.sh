#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests, the sanitizer runs,
# the fuzzers and the benchmarks need. Safe to run again: it only asks apt-get
# for what is missing.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-5compat-dev libgl-dev
  qt6-image-formats-plugins qt6-qpa-plugins
  fonts-dejavu-core
  clang libclang-rt-14-dev clang-format
  xvfb xauth
  desktop-file-utils
)

# One query for all of them, as `make run` passes through here every time.
# dpkg-query fails for names it has never seen; those are missing too.
installed=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/^installed //p' | tr '\n' ' ' || true)"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Without root, sudo must be there and allowed to this user; otherwise say
# what to run as root rather than fail half-way with the shell's error.
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1 || ! sudo -v 2>/dev/null; then
    echo "Missing packages: ${missing[*]}; as root, run: apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
