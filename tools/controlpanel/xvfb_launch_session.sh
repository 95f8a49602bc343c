#!/usr/bin/env bash
# The panel started for real on a virtual display in a copy of the sample game folder and used as a
# player would: every tool button of the Utilities tab is clicked (a program beside the panel or made by
# this build must open its window and end when closed with its own keys, one it does not make is
# reported as not found), then "Play WinKFTRV" must start the game in the game folder, show its window
# and close the panel, and the game must end from its EXIT. Screenshots of each step go to the frames
# folder, named after the session (ControlPanel.Session unless given).
#
#   xvfb_launch_session.sh PANEL SAMPLE_GAME_FOLDER FRAMES_FOLDER [SESSION_NAME]
set -euo pipefail
panel=$(realpath "$1") sample=$2 frames=$3 session=${4:-ControlPanel.Session}
if [ -z "${VASK_XVFB_INNER:-}" ]; then
  export VASK_XVFB_INNER=1
  exec bash "$(dirname "$0")/../../scripts/with-display" -- bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
work=$(mktemp -d)
pid=""
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$sample" "$work/game"
chmod -R u+w "$work/game" # the sample of an installed prefix may be read-only
# The programs keep their user settings and work files here, not in the home of whoever runs this.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$frames"
build=$(cd "$(dirname "$panel")/../.." && pwd)

shot() { sleep 0.8; import -window root "$frames/$session.$1.png"; }
# The id of the visible window with this exact title, waited for; empty after the timeout.
find_title() {
  local w=""
  for _ in $(seq "${2:-100}"); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}
click() { xdotool mousemove --window "$panelwin" "$1" "$2" click 1; sleep 0.3; }

(cd "$work/game" && exec "$panel") &
pid=$!
panelwin=$(find_title "WinKFTRV Game Options" 300)
[ -n "$panelwin" ] || { echo "no panel window" >&2; exit 1; }
shot Panel
click 139 13 # the Utilities tab
shot Utilities

# A visible window that is not in the list given, waited for; empty after the timeout.
new_window() {
  local w=""
  for _ in $(seq "$2"); do
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
      grep -qx "$w" <<<"$1" || { echo "$w"; return 0; }
    done
    sleep 0.1
  done
}

# Whether the process has ended (gone, or a zombie its parent has not reaped yet).
ended() { [ ! -e "/proc/$1" ] || grep -q ') Z ' "/proc/$1/stat" 2>/dev/null; }

# Each tool button: caption, program, its place in the build tree, the button's centre on the tab, the
# keys that close it. A program beside the panel (an installed prefix) or made by this build must open
# a window of its own and end when closed; one it does not make must be reported.
fail=0
while IFS='|' read -r caption program place x y keys; do
  before=$(xdotool search --onlyvisible --name '.' 2>/dev/null || true)
  click "$x" "$y"
  w=$(new_window "$before" 300)
  if [ -z "$w" ]; then echo "$caption: no window" >&2; fail=1; continue; fi
  wpid=$(xdotool getwindowpid "$w" 2>/dev/null || true)
  if [ -x "$(dirname "$panel")/$program" ] || [ -x "$build/$place/$program" ]; then
    if [ "$wpid" = "$pid" ]; then echo "$caption: the panel reported $program" >&2; fail=1; fi
    shot "$program"
    echo "$caption: $program started ($(xdotool getwindowname "$w"))"
    # A program beside the panel is started from there, not from a build tree.
    beside=$(dirname "$panel")/$program
    if [ -x "$beside" ] && [ -n "$wpid" ] && [ "$(realpath "/proc/$wpid/exe" 2>/dev/null)" != "$(realpath "$beside")" ]; then
      echo "$caption: $program was not started from beside the panel" >&2
      fail=1
    fi
    if [ -n "$wpid" ] && [ "$wpid" != "$pid" ]; then
      xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w" 2>/dev/null || true
      for k in $keys; do
        xdotool key --clearmodifiers "$k"
        sleep 1
      done
      for _ in $(seq 100); do ended "$wpid" && break; sleep 0.1; done
      if ! ended "$wpid"; then
        echo "$caption: $program did not end when closed" >&2
        fail=1
        kill "$wpid" 2>/dev/null || true
      fi
    else
      xdotool windowclose "$w"
    fi
  else
    if [ "$wpid" != "$pid" ]; then echo "$caption: $program is not built, yet a window came" >&2; fail=1; fi
    shot "Missing$program"
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    echo "$caption: $program not built here, reported"
  fi
  sleep 0.5
done <<'TABLE'
Oobsmith OOB Editor|OobsmithTRV|tools/oobeditor|145|56|alt+x Return
OOB Cost Calculator Utility|unitcoster|tools/unitcost|145|92|Escape
Extended Map Editor|VaskMapEdit|tools/mapeditor|145|128|Escape
Missionwright Scenario Utility|MissionwrightTRV|tools/scenutil|145|164|alt+c
Marchwright Campaign Utility|MarchwrightTRV|tools/camputil|145|200|ctrl+q
TABLE

click 26 13   # the Main tab
click 125 345 # Play WinKFTRV
game=$(find_title "The Vask VaroZuvo's WinKFTRV" 300)
[ -n "$game" ] || { echo "the game's window did not appear" >&2; exit 1; }
shot Game
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the panel stayed open after Play" >&2; fail=1; fi
# The opening menu's EXIT, at 454,413 of the 640 by 480 window the sample settings ask for.
gpid=$(xdotool getwindowpid "$game" 2>/dev/null || true)
if [ -x "$(dirname "$panel")/winKFTRV" ] && [ -n "$gpid" ] &&
  [ "$(realpath "/proc/$gpid/exe" 2>/dev/null)" != "$(realpath "$(dirname "$panel")/winKFTRV")" ]; then
  echo "the game was not started from beside the panel" >&2
  fail=1
fi
xdotool mousemove --window "$game" 480 420 click 1
for _ in $(seq 100); do [ -z "$gpid" ] || ended "$gpid" && break; sleep 0.1; done
if [ -n "$gpid" ] && ! ended "$gpid"; then
  echo "the game did not end from its EXIT" >&2
  fail=1
  kill "$gpid" 2>/dev/null || true
fi
exit $fail
