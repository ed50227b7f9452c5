#!/usr/bin/env bash
# A build folder never builds fewer subsystems than the source tree holds
# without saying so. In a copy of the tree, one build folder is configured
# again after each change, as a developer's would be:
# - a subsystem added to the tree (its folders under src/models, src/editors
#   and tests) is built with its tests, and nothing built before is lost,
#   also in a folder whose cache holds the list of subsystems of old;
# - building without a subsystem is said at every configure, and a subsystem
#   added meanwhile is built all the same;
# - a name that is no subsystem, a folder without a CMakeLists.txt or a model
#   without its editor stops the configure with a message naming it.
# Usage: test-subsystems.sh SOURCE_DIR CMAKE CTEST
set -euo pipefail
source=$1 cmake=$2 ctest=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree build=$work/build

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$tree"
cp -r "$source"/CMakeLists.txt "$source"/src "$source"/tests "$source"/bench "$source"/packaging "$tree"/

configure() { # cmake arguments...; sets output and status
  status=0
  output=$("$cmake" -S "$tree" -B "$build" "$@" 2>&1 >/dev/null) || status=$?
}
configured() { # case, cmake arguments...
  local case=$1
  shift
  configure "$@"
  [ "$status" -eq 0 ] || fail "$case: configure failed:"$'\n'"$output"
}
tests() { "$ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort; }
lacking() { comm -23 <(printf '%s\n' "$1") <(printf '%s\n' "$2"); }

add_subsystem() { # name: a model, an editor and a test of each, as a new kind would come
  local name=$1
  mkdir -p "$tree/src/models/$name" "$tree/src/editors/$name" "$tree/tests/models/$name" "$tree/tests/editors/$name"
  echo "add_library(tomewick_${name}_model INTERFACE)" >"$tree/src/models/$name/CMakeLists.txt"
  echo "add_library(tomewick_${name}_editor INTERFACE)" >"$tree/src/editors/$name/CMakeLists.txt"
  echo "add_test(NAME test_${name}_model COMMAND true)" >"$tree/tests/models/$name/CMakeLists.txt"
  echo "add_test(NAME test_${name}_editor COMMAND true)" >"$tree/tests/editors/$name/CMakeLists.txt"
}

# A build folder as they were made before: the subsystems of the day cached.
kinds=$(cd "$tree/src/models" && ls -d */ | tr -d / | paste -sd ';')
configured "first configure" -DCMAKE_BUILD_TYPE=Release "-DTOMEWICK_SUBSYSTEMS=$kinds"
before=$(tests)
[[ "$before" == *test_mainwindow* ]] || fail "first configure: no test of the main window:"$'\n'"$before"

add_subsystem sketch
configured "a subsystem added"
after=$(tests)
[ -z "$(lacking "$before" "$after")" ] ||
  fail "a subsystem added: these tests are gone:"$'\n'"$(lacking "$before" "$after")"$'\n'"configure said:"$'\n'"$output"
expected=$(printf '%s\n' "$before" test_sketch_model test_sketch_editor | sort)
[ "$after" = "$expected" ] || fail "a subsystem added: expected the tests of before and sketch's, got:"$'\n'"$after"
echo "a subsystem added: built with its tests, the $(wc -l <<<"$before") tests of before kept"

# Built without one: said, and the main window goes with it.
configured "without sketch" -DTOMEWICK_WITHOUT=sketch
[[ "$output" == *"Built without sketch, as TOMEWICK_WITHOUT asks"* ]] ||
  fail "without sketch: configure does not say so:"$'\n'"$output"
! grep -Eq '^(test_sketch_|test_mainwindow)' <<<"$(tests)" ||
  fail "without sketch: sketch's or the main window's tests are still there"
echo "without sketch: said at configure"

# The next configure says it again, and a kind added since is built.
add_subsystem doodle
configured "doodle added, without sketch"
[[ "$output" == *"Built without sketch, as TOMEWICK_WITHOUT asks"* ]] ||
  fail "doodle added, without sketch: configure no longer says sketch is left out:"$'\n'"$output"
grep -qx test_doodle_model <<<"$(tests)" && grep -qx test_doodle_editor <<<"$(tests)" ||
  fail "doodle added, without sketch: doodle is not built:"$'\n'"$(tests)"
echo "doodle added, without sketch: doodle built, sketch still named"

configure -DTOMEWICK_WITHOUT=nosuch
[ "$status" -ne 0 ] && [[ "$output" == *"TOMEWICK_WITHOUT names nosuch, which is no subsystem of this tree"* ]] ||
  fail "without a name that is no subsystem: expected a stop naming it, got status $status:"$'\n'"$output"
echo "without a name that is no subsystem: stopped, naming it"

configured "every subsystem again" -DTOMEWICK_WITHOUT=
expected=$(printf '%s\n' "$before" test_sketch_model test_sketch_editor test_doodle_model test_doodle_editor | sort)
[ "$(tests)" = "$expected" ] || fail "every subsystem again: expected every test, got:"$'\n'"$(tests)"
[[ "$output" != *"Built without"* ]] || fail "every subsystem again: configure still says some are left out:"$'\n'"$output"
echo "every subsystem again: every test back, nothing said to be left out"

# A folder that cannot be built stops the configure, naming it.
mkdir "$tree/src/editors/unready"
configure
[ "$status" -ne 0 ] && [[ "$output" == *"src/editors/unready has no CMakeLists.txt"* ]] ||
  fail "a folder without CMakeLists.txt: expected a stop naming it, got status $status:"$'\n'"$output"
rmdir "$tree/src/editors/unready"
echo "a folder without CMakeLists.txt: stopped, naming it"

# So does a model whose editor is not there yet.
mkdir "$tree/src/models/halfway"
echo "add_library(tomewick_halfway_model INTERFACE)" >"$tree/src/models/halfway/CMakeLists.txt"
configure
[ "$status" -ne 0 ] && [[ "$output" == *"src/models/halfway has no editor"* ]] ||
  fail "a model without its editor: expected a stop naming it, got status $status:"$'\n'"$output"
echo "a model without its editor: stopped, naming it"
