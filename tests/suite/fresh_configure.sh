#!/usr/bin/env bash
# A first configure of a fresh tree with the options scripts/play gives: its build of the targets it
# names runs no step of the tests, the benchmarks or the Qt companion programs, and the install rules
# point every installed program at the prefix's library folder (the install folders must be known
# before the program folders compute that path, not only once a second configure has cached them).
#
#   fresh_configure.sh SOURCE_DIR
set -euo pipefail
source=$1
play=$source/scripts/play
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "fresh_configure: $*" >&2
  exit 1
}
# The options and targets as scripts/play gives them.
options=$(grep -o -- '-D[A-Z_]*=[A-Za-z]*' "$play" | tr '\n' ' ')
targets=$(sed -n 's/.*--target \([A-Za-z_ ]*\).*/\1/p' "$play")
[ -n "$options" ] && [ -n "$targets" ] || fail "no cmake options or targets found in scripts/play"
# shellcheck disable=SC2086
cmake -S "$source" -B "$work/build" -G Ninja $options >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log" >&2
  fail "the configuration of scripts/play failed"
}
# shellcheck disable=SC2086
ninja -C "$work/build" -t commands $targets >"$work/steps.txt"
grep -q -- "-o game/app/winKFTRV " "$work/steps.txt" || fail "the game is not built"
grep -q "sample_generator .*/gamefolder" "$work/steps.txt" || fail "the sample game folder is not written"
if grep -E -i "gtest|gmock|benchmark|_test\.cpp|/tools/|Qt6|autogen" "$work/steps.txt" >"$work/extra.txt"; then
  head -n 5 "$work/extra.txt" >&2
  fail "scripts/play builds more than the game"
fi
# The runpath an installed program gets, from bin to lib of the prefix.
cache=$work/build/CMakeCache.txt
bindir=$(sed -n 's/^CMAKE_INSTALL_BINDIR:[A-Z]*=//p' "$cache")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$cache")
expected="\$ORIGIN/$(realpath -m --relative-to="/prefix/$bindir" "/prefix/$libdir")"
rpaths=$(find "$work/build" -name cmake_install.cmake -exec sed -n 's/^ *NEW_RPATH "\(.*\)")$/\1/p' {} + | tr -d '\\' | sort -u)
[ -n "$rpaths" ] || fail "no installed program gets a runpath"
[ "$rpaths" = "$expected" ] || fail "installed runpaths $(echo $rpaths), not $expected"
echo "fresh_configure: $(wc -l <"$work/steps.txt") steps, all for the game and its sample folder"
