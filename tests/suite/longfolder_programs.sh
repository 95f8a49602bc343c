#!/usr/bin/env bash
# Starts every companion program that works in a game folder, for real on a virtual display, in a
# game folder whose path is longer than the system opens: each must say so in its box (one text for
# all), end with exit code 6 once the box's OK is pressed, and write nothing into the folder.
#
#   longfolder_programs.sh SAMPLE_FOLDER FRAMES_FOLDER NAME=PROGRAM...
set -euo pipefail
sample=$1 frames=$2
shift 2
if [ -z "${VASK_XVFB_INNER:-}" ]; then
  export VASK_XVFB_INNER=1
  exec bash "$(dirname "$0")/../../scripts/with-display" -- bash "$0" "$sample" "$frames" "$@"
fi
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME" "$frames"
fail() {
  echo "longfolder_programs: $*" >&2
  exit 1
}

# 21 names of 200 characters: 4200 and more, with a game folder's "game data" at the bottom.
deep() {
  local name
  name=$(printf 'd%.0s' $(seq 200))
  mkdir "$work/$1"
  cd "$work/$1"
  for _ in $(seq 21); do
    mkdir "$name"
    cd "$name"
  done
  cp -r "$sample/game data" "game data"
}

run=0
for entry in "$@"; do
  name=${entry%%=*} program=${entry#*=}
  run=$((run + 1))
  (
    deep "run$run"
    before=$(find . | sort | md5sum)
    "$program" >/dev/null 2>"$work/$name.err" &
    pid=$!
    window=""
    for _ in $(seq 300); do
      kill -0 "$pid" 2>/dev/null || break
      window=$(xdotool search --onlyvisible --name . 2>/dev/null | head -n 1 || true)
      [ -n "$window" ] && break
      sleep 0.1
    done
    [ -n "$window" ] || { kill "$pid" 2>/dev/null || true; fail "$name showed no box"; }
    sleep 1
    import -window root "$frames/LongFolder.$name.png"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    code=0
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "$name did not end after its box"; fi
    wait "$pid" || code=$?
    [ "$code" -eq 6 ] || fail "$name ended with exit code $code, not 6: $(cat "$work/$name.err")"
    grep -q "characters long; a game folder's path may have at most 4020" "$work/$name.err" ||
      fail "$name did not tell the path's length: $(cat "$work/$name.err")"
    [ "$(find . | sort | md5sum)" = "$before" ] || fail "$name wrote into the folder"
    echo "longfolder_programs: $name told the path's length"
  ) || exit 1
done
