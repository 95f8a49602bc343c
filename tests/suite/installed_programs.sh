#!/usr/bin/env bash
# Installs the build into a fresh prefix, as a player would with `cmake --install`, and starts every
# installed program for real on one virtual display, in a copy of the installed sample game folder:
# each window must appear and each program must end with exit code 0 once closed. The programs must
# find the screen-size library in the prefix, not in the build tree. Then the installed control panel
# starts the game and each tool from its buttons.
#
#   installed_programs.sh BUILD_DIR SOURCE_DIR FRAMES_FOLDER
set -euo pipefail
build=$1 source=$2 frames=$3
if [ -z "${VASK_XVFB_INNER:-}" ]; then
  export VASK_XVFB_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
start() { # NAME TITLE KEYS CLICKS PROGRAM ARGS...
  local name=$1 title=$2 keys=$3 clicks=$4
  shift 4
  (cd "$game" && bash "$source/scripts/xvfb-start" --title "$title" --keys "$keys" --clicks "$clicks" \
    --shot "$frames/Installed.$name.png" -- "$@") || fail "$name did not start and end cleanly"
}
# The game's opening menu has no key that ends it: its EXIT button lies at 454,413 of the 640 by 480
# window the sample settings ask for.
start Game "The Vask VaroZuvo's WinKFTRV" "" "480,420" "$prefix/bin/winKFTRV"
start MapEditor "The Vask Ravizevur Map Editor" Escape "" "$prefix/bin/VaskMapEdit"
start OobEditor "Oobsmith for winTRV : No File Loaded " "alt+x Return" "" "$prefix/bin/OobsmithTRV"
start ScenarioUtility "Missionwright Scenario Utility for WinKFTRV V1.21" alt+c "" "$prefix/bin/MissionwrightTRV"
start CampaignUtility "Marchwright .TRV. v1.01" ctrl+q "" "$prefix/bin/MarchwrightTRV"
start ShapeEditor Spritewright ctrl+q "" "$prefix/bin/spritewright" "$game/game data/graphics/icon0000.shp"
start CostCalculator "The Vask Ravizevur OOB Cost Calculator V8.00" Escape "" "$prefix/bin/unitcoster"
start PenetrationCalculator "WinKFTRV Armour Penetration Calculator" Escape "" "$prefix/bin/TRV_VORuzo"
# The control panel's Exit button, on its Main tab.
start ControlPanel "WinKFTRV Game Options" "" "475,345" "$prefix/bin/gamepanel"
# The installed panel starts the game and every tool from its buttons, each from the prefix.
bash "$source/tools/controlpanel/xvfb_launch_session.sh" "$prefix/bin/gamepanel" "$sample" "$frames" \
  Installed.ControlPanel || fail "the installed control panel did not start and close every program"
echo "installed_programs: ${#programs[@]} programs started from $prefix, and from its control panel"
