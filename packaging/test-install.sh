#!/usr/bin/env bash
# Installs the build into a throwaway DESTDIR and checks what a desktop needs:
# the executable, the icon, a valid menu entry naming both, and an installed
# editor that starts from a game folder without anything from the build tree.
# Usage: test-install.sh BUILD_DIR SOURCE_ICON SAMPLE_GAME_DIR
set -euo pipefail

build=$1 source_icon=$2 sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root prefix=/usr

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

exe=$root$prefix/bin/tomewick
icon=$root$prefix/share/icons/hicolor/96x96/apps/tomewick.png
entry=$root$prefix/share/applications/tomewick.desktop

# The three files and nothing else: the editor's images are built into it.
expected="$prefix/bin/tomewick
$prefix/share/applications/tomewick.desktop
$prefix/share/icons/hicolor/96x96/apps/tomewick.png"
installed=$(cd "$root" && find . -type f | sed 's/^\.//' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ: $installed"

[ -f "$exe" ] && [ -x "$exe" ] || fail "no executable at $exe"
[ -f "$icon" ] || fail "no icon at $icon"
[ -f "$entry" ] || fail "no desktop entry at $entry"

# The icon theme files it under 96x96, so it must be a PNG of that size.
cmp -s "$source_icon" "$icon" || fail "installed icon differs from $source_icon"
[ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "icon is not a PNG"
[ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //;s/ $//')" = "0 0 0 96 0 0 0 96" ] ||
  fail "icon is not 96x96"

# Hints (such as two main categories) are advice; errors and warnings are not.
desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || { cat "$work/validate.log"; fail "invalid desktop entry"; }
if grep -E ': (error|warning):' "$work/validate.log"; then fail "desktop entry has errors or warnings"; fi

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = Tomewick ] || fail "Name is '$(key Name)'"
[ -n "$(key Comment)" ] || fail "no Comment"
[ "$(key Categories)" = "Development;Game;" ] || fail "Categories is '$(key Categories)'"
[ -x "$root$prefix/bin/$(key Exec)" ] || fail "Exec '$(key Exec)' is not the installed executable"
[ "$root$prefix/share/icons/hicolor/96x96/apps/$(key Icon).png" = "$icon" ] || fail "Icon '$(key Icon)' is not the installed icon"

# Nothing may point back into the build tree.
if ldd "$exe" | grep 'not found'; then fail "installed executable misses a library"; fi
if readelf -d "$exe" | grep -E 'R(UN)?PATH' | grep -F "$(cd "$build" && pwd)"; then
  fail "installed executable keeps a search path into the build tree"
fi

# Started from a game folder, the editor must still be running after a few
# seconds: a crash or an early exit while building the window fails here.
cp -r "$sample" "$work/game"
status=0
(cd "$work/game" && QT_QPA_PLATFORM=offscreen timeout 4 "$exe") >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/run.log"; fail "installed editor exited with status $status within 4 s"; }

echo "installed files, desktop entry and a headless start: all good"
