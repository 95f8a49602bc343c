#!/usr/bin/env bash
# Installs the build into a fresh prefix, as a player would with `cmake --install`, and runs every
# installed program for real on one virtual display, in a copy of the installed sample game folder,
# doing each one's main task from its windows through its real message boxes and dialogs: the OOB
# editor edits and saves a unit and opens its help page, the scenario utility copies over a slot
# and deletes one, the campaign utility renumbers the sample campaign, the shape editor converts a
# bitmap and replaces an image, the cost calculator prices and saves a nation with its debug log,
# the map editor quick-saves a map, and the control panel restores its factory settings, opens its
# folders, pages and web links and starts the game and each tool. The programs must find the
# screen-size library in the prefix, keep their settings and work files in the user's folders (a
# home of the test's own), and change no file under the prefix, which the test also makes
# unwritable: every file's path, size, time, mode and hash is compared before and after, since
# root may write anyway.
#
#   installed_programs.sh BUILD_DIR SOURCE_DIR FRAMES_FOLDER
set -euo pipefail
build=$1 source=$2 frames=$3
if [ -z "${VASK_XVFB_INNER:-}" ]; then
  export VASK_XVFB_INNER=1
  exec bash "$source/scripts/with-display" -- bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  exit 1
}
fail() {
  echo "installed_programs: $*" >&2
  exit 1
}
programs=(winKFTRV VaskMapEdit OobsmithTRV MissionwrightTRV MarchwrightTRV spritewright unitcoster TRV_VORuzo gamepanel)
ls "$prefix"/lib*/libscreenkit.so >/dev/null 2>&1 || fail "the screen-size library is not installed"
library=$(realpath "$prefix"/lib*/libscreenkit.so)
# The screen-size library a program loads, or nothing when it does not link it.
screenkit_of() {
  local line
  line=$(ldd "$1" | grep libscreenkit || true)
  [ -z "$line" ] || realpath "$(echo "$line" | awk '{print $3}')"
}
for p in "${programs[@]}"; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not installed"
  found=$(screenkit_of "$prefix/bin/$p")
  [ -z "$found" ] || [ "$found" = "$library" ] || fail "bin/$p loads $found, not the prefix's library"
done
[ "$(screenkit_of "$prefix/bin/winKFTRV")" = "$library" ] || fail "the game does not link the screen-size library"
sample=$prefix/share/vasktrv/gamefolder
[ -f "$sample/game data/VASKGAME.INI" ] || fail "the sample game folder is not installed"

game=$work/game
cp -r "$sample" "$game"
mkdir -p "$frames"

# Every file and folder under the prefix as it was installed; the prefix is then made unwritable.
snapshot() {
  (cd "$prefix" && find . -printf '%p %y %s %T@ %m\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
chmod -R a-w "$prefix"
snapshot >"$work/prefix.before"

# The user: a home of the test's own, with the XDG base directories left to their defaults under it,
# and a desktop opener that notes what it is given.
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME" "$work/opener"
opened=$work/opened.log
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$opened" >"$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
export PATH=$work/opener:$PATH
config=$HOME/.config/vasktrv data=$HOME/.local/share/vasktrv

start() { # NAME TITLE KEYS CLICKS PROGRAM ARGS...
  local name=$1 title=$2 keys=$3 clicks=$4
  shift 4
  (cd "$game" && bash "$source/scripts/xvfb-start" --title "$title" --keys "$keys" --clicks "$clicks" \
    --shot "$frames/Installed.$name.png" -- "$@") || fail "$name did not start and end cleanly"
}

# A program started in the background in a folder; pid, its process.
pid=""
launch() { # FOLDER PROGRAM ARGS...
  local folder=$1
  shift
  (cd "$folder" && exec "$@") &
  pid=$!
}
# The id of the visible window of this exact title, waited for.
window() {
  local w="" title
  title=$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g') # the title as it stands, not a pattern
  for _ in $(seq 300); do
    w=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
    # Given a moment to lay itself out and paint, as a user's eye would.
    [ -n "$w" ] && { sleep 0.5; echo "$w"; return 0; }
    sleep 0.1
  done
  import -window root "$frames/Installed.Missing.png"
  fail "no window \"$1\" (the screen: $frames/Installed.Missing.png)"
}
click() { xdotool mousemove --window "$1" "$2" "$3"; sleep 0.2; xdotool click 1; sleep 0.4; }
keys() { xdotool windowfocus --sync "$1" 2>/dev/null || true; shift; xdotool key --clearmodifiers --delay 80 "$@"; sleep 0.4; }
shot() { sleep 0.6; import -window root "$frames/Installed.$1.png"; }
# Answers the real message box or dialog of this title with keys.
answer() { # TITLE KEYS...
  local box
  box=$(window "$1")
  shift
  keys "$box" "$@"
}
# Types a path into the file dialog of this title and takes it.
choose() { # TITLE PATH
  local d
  d=$(window "$1")
  xdotool windowfocus --sync "$d" 2>/dev/null || true
  xdotool type --delay 15 "$2"
  xdotool key Return
  sleep 1
}
# Waits for the program to end by itself with exit code 0.
finished() { # NAME
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "$1 did not end when closed"; }
  wait "$pid" || fail "$1 ended with exit code $?"
  pid=""
}
trap 'kill "$pid" 2>/dev/null || true; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
dat() { printf '%s/scenarios/kfscn%03d.dat' "$game" "$1"; }

# The game's opening menu has no key that ends it: its EXIT button lies at 454,413 of the 640 by 480
# window the sample settings ask for.
start Game "The Vask VaroZuvo's WinKFTRV" "" "480,420" "$prefix/bin/winKFTRV"
start PenetrationCalculator "WinKFTRV Armour Penetration Calculator" Escape "" "$prefix/bin/TRV_VORuzo"

# The map editor: Edit map, then QuickSave (its key '"') writes map slot 999.
launch "$game" "$prefix/bin/VaskMapEdit"
w=$(window "The Vask Ravizevur Map Editor")
sleep 2 # its menu is drawn after the window shows
click "$w" 317 301
sleep 2
keys "$w" quotedbl
sleep 1
shot MapEditor
[ -f "$game/maps/kfmap999.dat" ] || fail "the map editor's quick-save wrote no map slot 999"
keys "$w" Escape
sleep 1
keys "$w" Escape
finished MapEditor

# The OOB editor: a unit edited, committed and saved, the file reloaded, the close question answered
# (its own session); then its Help (F1) opens the help page.
bash "$source/tools/oobeditor/xvfb_edit_session.sh" "$prefix/bin/OobsmithTRV" "$game" "$frames" Installed.OobEditor ||
  fail "the OOB editor's edit session failed"
# A game folder without the page of its own: the prefix's is opened.
mv "$game/oobsmith/ostrvhelp.htm" "$work/ostrvhelp.htm"
launch "$game/oobsmith" "$prefix/bin/OobsmithTRV"
w=$(window "Oobsmith for winTRV : No File Loaded ")
keys "$w" F1
for _ in $(seq 50); do grep -qi ostrvhelp "$opened" 2>/dev/null && break; sleep 0.1; done
grep -qx "$prefix/share/vasktrv/OSTRVHelp.htm" "$opened" ||
  fail "the OOB editor's Help opened no help page: $(cat "$opened" 2>/dev/null)"
mv "$work/ostrvhelp.htm" "$game/oobsmith/ostrvhelp.htm"
keys "$w" alt+x
answer "Program Exit" Return
finished OobEditor

# The scenario utility, on its Renumber tab: slot 0 copied to the free slot 9, copied again over it
# (the overwrite question answered OK), then slot 9 deleted (OK).
launch "$game" "$prefix/bin/MissionwrightTRV"
w=$(window "Missionwright Scenario Utility for WinKFTRV V1.21")
click "$w" 53 24
click "$w" 74 101
click "$w" 534 227
click "$w" 435 346 # Copy ->
[ -f "$(dat 9)" ] || fail "the scenario utility did not copy slot 0 to slot 9"
printf 'Nine' >"$game/scenarios/kfscn009.cmt"
click "$w" 74 101
click "$w" 534 227
click "$w" 435 346
shot ScenarioUtilityOverwrite
answer "WinKFTRV Missionwright" Return
cmp -s "$game/scenarios/kfscn000.cmt" "$game/scenarios/kfscn009.cmt" || fail "OK on the overwrite question did not copy"
click "$w" 74 227
click "$w" 435 404 # Delete
answer "WinKFTRV Missionwright" Return
[ ! -f "$(dat 9)" ] || fail "OK on the delete question did not delete slot 9"
shot ScenarioUtility
click "$w" 150 24 # the fixer tab, whose Close button ends it
keys "$w" alt+c
finished ScenarioUtility

# The campaign utility: its renumber folder from the user's settings file, the sample campaign
# renumbered from slot 0 to slot 12 (the question answered OK).
mkdir -p "$config"
printf '[Form]\r\nCampaignsRenumberSourceDir=%s/campaigns/\r\n' "$game" >"$config/MarchwrightTRV.INI"
launch "$game" "$prefix/bin/MarchwrightTRV"
w=$(window "Marchwright (TRV) v1.01")
click "$w" 60 120
click "$w" 400 276
click "$w" 279 207 # Renumber
answer "Proceed?" Return
for _ in $(seq 50); do [ -f "$game/campaigns/ucamp012.dat" ] && break; sleep 0.1; done
[ -f "$game/campaigns/ucamp012.dat" ] || fail "the campaign utility did not renumber the campaign"
shot CampaignUtility
keys "$w" ctrl+q
finished CampaignUtility
grep -q 'CampaignsConvertSourceDir=C:' "$config/MarchwrightTRV.INI" || fail "the campaign utility wrote no settings in $config"

# The shape editor: image 2 shown, saved as a bitmap, loaded again, converted and put in place of
# image 2 in Bignew.shp beside the shape file; its work files go to the user's data folder. Its
# windows open over each other without a window manager, so the picture windows are moved aside.
shp="$game/game data/graphics/icon0000.shp"
launch "$game" "$prefix/bin/spritewright" "$shp"
w=$(window Spritewright)
aside() { xdotool windowmove "$(window "$1")" 0 360; sleep 0.3; }
click "$w" 100 150 # past the intro picture
xdotool mousemove --window "$w" 93 70 click --repeat 3 1
xdotool type 2
xdotool key Tab
click "$w" 70 27 # Show
aside "Shp Image"
click "$w" 112 27 # Save as BMP
choose "Save Windows Bitmap" "$game/picture.bmp"
click "$w" 154 27 # Load BMP
choose "Load BMP from disk" "$game/picture.bmp"
aside "Bmp Image"
click "$w" 196 27 # Convert
aside "Shp Image"
click "$w" 238 27 # Replace
shot ShapeEditor
keys "$w" ctrl+q
finished ShapeEditor
[ -f "$game/game data/graphics/Bignew.shp" ] || fail "the shape editor wrote no Bignew.shp"
for f in New_shp.sdf "~temp.shp"; do
  [ -f "$data/spritewright/$f" ] || fail "the shape editor's $f is not in $data/spritewright"
done

# The cost calculator, with the user's settings asking for the debug log: a nation loaded, priced
# and saved (the question answered Yes).
printf '[Options]\r\nDebugText=1\r\nFileMode=1\r\n' >"$config/unitcoster.INI"
oob="$game/game data/oobs/obat012.obf"
sum=$(sha256sum "$oob")
launch "$game" "$prefix/bin/unitcoster"
w=$(window "The Vask Ravizevur OOB Cost Calculator V8.00")
click "$w" 793 33 # Load OB
choose "Select an OB File:" "$oob"
click "$w" 621 33 # SAVE OOB
answer Confirm Return
shot CostCalculator
keys "$w" Escape
finished CostCalculator
[ "$(sha256sum "$oob")" != "$sum" ] || fail "the cost calculator did not save the nation's costs"
[ -s "$data/unitcoster/KFVDebug.txt" ] || fail "the cost calculator's debug log is not in $data/unitcoster"

# The control panel: the factory reset (OK), then its folders, pages and web links opened with the
# desktop opener; without an opener a page says so.
launch "$game" "$prefix/bin/gamepanel"
w=$(window "WinKFTRV Game Options")
click "$w" 78 13 # Misc
click "$w" 121 342
answer Reset Return
grep -q '^ScreenWidth=800' "$game/game data/Vaskgame.ini" "$game/game data/VASKGAME.INI" 2>/dev/null ||
  fail "OK on the factory reset did not write the defaults"
: >"$opened"
click "$w" 139 13 # Utilities
click "$w" 411 56
click "$w" 411 92
click "$w" 200 13 # Help
for y in 80 116 192 228 264; do click "$w" 146 "$y"; done
sleep 1
shot ControlPanelHelp
printf '%s\n' "$game/PBEM Games" "$game/Tournaments" "$game/game notes/kftrvguide.htm" "$game/oobsmith/ostrvhelp.htm" \
  https://www.vaskvarozuvo.example/ https://www.dravikgames.example/ https://forum.dravikgames.example/ >"$work/expected"
diff -u "$work/expected" "$opened" >&2 || fail "the panel's folder, page and web buttons opened other targets"
click "$w" 26 13
click "$w" 475 345 # Exit
finished ControlPanel
launch "$game" env PATH=/nonexistent "$prefix/bin/gamepanel"
w=$(window "WinKFTRV Game Options")
click "$w" 200 13
click "$w" 146 80 # Game Manual
shot ControlPanelNoOpener
answer "Game Manual" Return
click "$w" 26 13
click "$w" 475 345
finished ControlPanelWithoutOpener

# The installed panel starts the game and every tool from its buttons, each from the prefix.
bash "$source/tools/controlpanel/xvfb_launch_session.sh" "$prefix/bin/gamepanel" "$sample" "$frames" \
  Installed.ControlPanel || fail "the installed control panel did not start and close every program"

# Nothing under the prefix changed, and nothing was written beside the programs.
snapshot >"$work/prefix.after"
diff -u "$work/prefix.before" "$work/prefix.after" >&2 || fail "files under the prefix changed"
echo "installed_programs: ${#programs[@]} programs run from $prefix, and from its control panel; the prefix is unchanged"
