#!/usr/bin/env bash
# The panel started for real on a virtual display in a copy of the sample game folder and used as a
# player would: every tool button of the Utilities tab is clicked (a program this build makes must
# open its window, one it does not make is reported as not found), then "Play WinKFTRV" must start
# the game in the game folder, show its window and close the panel. Screenshots of each step go to
# the frames folder.
#
#   xvfb_launch_session.sh PANEL SAMPLE_GAME_FOLDER FRAMES_FOLDER
set -euo pipefail
panel=$(realpath "$1") sample=$2 frames=$3
if [ -z "${VASK_XVFB_INNER:-}" ]; then
  export VASK_XVFB_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
work=$(mktemp -d)
pid=""
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$sample" "$work/game"
mkdir -p "$frames"
build=$(cd "$(dirname "$panel")/../.." && pwd)

shot() { sleep 0.8; import -window root "$frames/ControlPanel.Session.$1.png"; }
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

# Each tool button: caption, program, its place in the build tree, the button's centre on the tab.
# A program this build makes must open a window of its own; one it does not make must be reported.
fail=0
while IFS='|' read -r caption program place x y; do
  before=$(xdotool search --onlyvisible --name '.' 2>/dev/null || true)
  click "$x" "$y"
  w=$(new_window "$before" 300)
  if [ -z "$w" ]; then echo "$caption: no window" >&2; fail=1; continue; fi
  wpid=$(xdotool getwindowpid "$w" 2>/dev/null || true)
  if [ -x "$build/$place/$program" ]; then
    if [ "$wpid" = "$pid" ]; then echo "$caption: the panel reported $program" >&2; fail=1; fi
    shot "$program"
    echo "$caption: $program started ($(xdotool getwindowname "$w"))"
    if [ -n "$wpid" ] && [ "$wpid" != "$pid" ]; then kill "$wpid"; else xdotool windowclose "$w"; fi
  else
    if [ "$wpid" != "$pid" ]; then echo "$caption: $program is not built, yet a window came" >&2; fail=1; fi
    shot "Missing$program"
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    echo "$caption: $program not built here, reported"
  fi
  sleep 0.5
done <<'TABLE'
Oobsmith OOB Editor|OobsmithTRV|tools/oobeditor|145|56
OOB Cost Calculator Utility|unitcoster|tools/unitcost|145|92
Extended Map Editor|VaskMapEdit|tools/mapeditor|145|128
Missionwright Scenario Utility|MissionwrightTRV|tools/scenutil|145|164
Marchwright Campaign Utility|MarchwrightTRV|tools/camputil|145|200
TABLE

click 26 13   # the Main tab
click 125 345 # Play WinKFTRV
game=$(find_title "The Vask VaroZuvo's WinKFTRV" 300)
[ -n "$game" ] || { echo "the game's window did not appear" >&2; exit 1; }
shot Game
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the panel stayed open after Play" >&2; fail=1; fi
kill "$(xdotool getwindowpid "$game")" 2>/dev/null || true
exit $fail
