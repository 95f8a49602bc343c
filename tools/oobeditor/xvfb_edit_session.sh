#!/usr/bin/env bash
# The editor started for real on a virtual display over a copy of the sample game folder, driven by
# keys as a user would: load the first nation, save it, rename unit 11 and change its cost, commit
# (F12), save (Ctrl+S), reload from the Load/Save page, screenshot every page, open the database
# checking window from the File menu, leave with Alt+X and answer the close question.
# Then the file saved after the edit must differ from the one saved before it in exactly the edited
# fields: unit 11's name (15 bytes at 10080 + 15 x 11) and cost (2 bytes at 72080 + 2 x 11).
#
# Screenshots go to the frames folder, named after the session (OobEditor.Session unless given).
#
#   xvfb_edit_session.sh PROGRAM SAMPLE_GAME_FOLDER FRAMES_FOLDER [SESSION_NAME]
set -euo pipefail
program=$1 sample=$2 frames=$3 session=${4:-OobEditor.Session}
if [ -z "${VASK_XVFB_INNER:-}" ]; then
  export VASK_XVFB_INNER=1
  exec bash "$(dirname "$0")/../../scripts/with-display" -- bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""
cp -r "$sample" "$work/game"
chmod -R u+w "$work/game"
# The programs keep their user settings and work files here, not in the home of whoever runs this.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
oob="$work/game/game data/oobs/obat004.obf"
mkdir -p "$frames"

shot() { sleep 0.7; import -window root "$frames/$session.$1.png"; }
wait_title() {
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the editor ended before \"$1\"" >&2; exit 1; }
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  exit 1
}
# A save replaces the file through a rename, so its inode changes.
wait_saved() {
  local before=$1
  for _ in $(seq 100); do
    [ "$(stat -c %i "$oob")" != "$before" ] && return 0
    sleep 0.1
  done
  echo "the file was not saved" >&2
  exit 1
}
keys() { xdotool key --clearmodifiers --delay 60 "$@"; }

(cd "$work/game/oobsmith" && exec "$program") &
pid=$!
wait_title "Oobsmith for winTRV : No File Loaded "
xdotool windowfocus --sync "$window" 2>/dev/null || true
shot LoadPage
keys Return # Open the selected nation: the first one present
wait_title "Oobsmith for WinTRV : - obat04 - Israel"
shot UnitsPage
inode=$(stat -c %i "$oob")
keys ctrl+s
wait_saved "$inode"
cp "$oob" "$work/before.obf"
# Down the unit list to unit 11, a tank; Tab to its name, then eight boxes on to its cost.
keys Down Down Down Down Down Down Down Down Down Down
keys Tab
xdotool type --delay 40 "Recce Squad"
keys Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 40 "321"
keys F12
inode=$(stat -c %i "$oob")
keys ctrl+s
wait_saved "$inode"
cp "$oob" "$work/after.obf"
keys ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab # to the Load/Save page
sleep 0.5
keys Return
sleep 1.5
keys Down Down Down Down Down Down Down Down Down Down # unit 11 again, as reloaded
shot UnitsReloaded
for page in WeaponsPage FormationsPage InfoPage LoadPageLoaded; do
  keys ctrl+Tab
  shot "$page"
done
main=$window
keys alt+f Down Down Down Down Down Down Down Return # "Database Check Utilities"
wait_title "Database Checking Utilities"
shot CheckingWindow
xdotool windowfocus --sync "$main" 2>/dev/null || true
keys alt+x
wait_title "Program Exit"
shot CloseQuestion
keys Return # Yes
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
set +e
wait "$pid"
code=$?
set -e
pid=""
[ "$code" -eq 0 ] || { echo "the editor ended with exit code $code" >&2; exit 1; }
cmp -s "$oob" "$work/after.obf" || { echo "reloading changed the file" >&2; exit 1; }

python3 - "$work/before.obf" "$work/after.obf" <<'PY'
import sys
before = open(sys.argv[1], "rb").read()
after = open(sys.argv[2], "rb").read()
assert len(before) == len(after) == 191080, (len(before), len(after))
edited = set(range(10080 + 15 * 11, 10080 + 15 * 12)) | {72080 + 22, 72080 + 23}
changed = {i for i in range(len(after)) if before[i] != after[i]}
assert changed and changed <= edited, sorted(changed - edited)[:20]
name = after[10080 + 165:10080 + 180]
assert name == b"Recce Squad" + bytes(4), name
assert after[72102] | after[72103] << 8 == 321
print("the save changed bytes", sorted(changed))
PY
