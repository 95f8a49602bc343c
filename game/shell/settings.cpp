// The game's settings file, read key by key with built-in defaults. A missing file or key is no
// error: the default stands.
#include "game/shell/settings.h"

#include <string>

#include "game/common/appstate.h"
#include "game/common/scenario.h"
#include "platform/winsys/files.h"

// Loads the game's tunable values from an INI file into globals that start out with the same
// defaults the reads fall back on. The display read fills the graphics, screen and debug values
// and then calls through a replaceable pointer, which by default reads the game section and copies
// its nations and date into the scenario record. Both reads rebuild the file path first, so the
// game folder must be set before either runs. A default changed here must be changed in its read
// as well.
uint16_t gUnitMoveDelay = 50;
int32_t gGraphDelay = 20;
int16_t gShellExpDelayMulti = 3;
int16_t gDefaultSpeed = 30;
int16_t gDefaultShotDelay = 5;
int16_t gMissilesSpeed = 7;
int16_t gMgSpeed = 45;
int16_t gMgShotDelay = 2;
int32_t gBattleSoundsLevel = -600;
uint8_t gUseWindowsCrossHairIcon = 0;
int32_t gScreenWidthSetting = 640;
int16_t gDesktopMode = 0;
uint8_t gUseDXInWindows = 0;
uint8_t gLaunchInFullScreen = 0;
uint8_t gShowIntro = 0;
uint8_t gBuildAllTerrain = 0;
uint8_t gDebugFileOn = 0;
uint8_t FLAGCheatOn = 0;
uint16_t gAIAdjustPercent = 0;
uint8_t gShowBlastCircles = 0;
int32_t gScrollSensitivity = 12;
int32_t gScrollSpeed = 500;
int16_t gShotgunPercent = 50;
int16_t gShowIdNumbers = 0;
int16_t gInterfaceClick = 1;
int32_t gDelayAdjust = 0;
int16_t gRangeCode = 0;
uint8_t gSettingsPlayer0 = 7;
uint8_t gSettingsPlayer1 = 11;
uint8_t gSettingsMonth = 5;
uint8_t gSettingsYear = 70;

namespace {

// Kept at file level because GameSettingsIni hands out a pointer into it; that pointer holds only
// until the next call rebuilds the string.
std::string gIniPath;

int32_t Read(const char* section, const char* key, int32_t defaultValue) {
    return winsys::GetPrivateProfileInt(section, key, defaultValue, gIniPath);
}

// On only at exactly 1.
uint8_t Flag(const char* section, const char* key) {
    // Any other number, such as 2 or -1, counts as off, and so does a missing key.
    return Read(section, key, 0) == 1 ? 1 : 0;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

const char* GameSettingsIni() {
    gIniPath = std::string(gGameFolder) + "\\game data\\VASKGAME.INI";
    return gIniPath.c_str();
}

void ReadDisplaySettings() {
    GameSettingsIni();
    // Stored in 16 bits first, so a negative value wraps to a large delay and stays.
    gUnitMoveDelay = uint16_t(Read("graphics", "UnitMoveDelay", 50));
    // The floor is applied after narrowing: 3 becomes 5, while -1 has already become 65535 and
    // passes.
    if (gUnitMoveDelay < 5) gUnitMoveDelay = 5;
    gGraphDelay = Read("graphics", "Graphdelay", 20);
    gShellExpDelayMulti = int16_t(Read("graphics", "ShellExpDelayMulti", 3));
    gDefaultSpeed = int16_t(Read("graphics", "Defaultspeed", 30));
    gDefaultShotDelay = int16_t(Read("graphics", "DefaultshotDelay", 5));
    gMissilesSpeed = int16_t(Read("graphics", "MissilesSpeed", 7));
    gMgSpeed = int16_t(Read("graphics", "MGspeed", 45));
    gMgShotDelay = int16_t(Read("graphics", "MGshotDelay", 2));
    gBattleSoundsLevel = Read("graphics", "BattleSoundsLevel", -600);

    gScreenWidthSetting = Read("screen", "ScreenWidth", 640);
    // A width above 9000 selects desktop mode 2; 9000 itself and the usual 640 give 0. The width
    // setting keeps the number as read.
    gDesktopMode = gScreenWidthSetting > 9000 ? 2 : 0;
    gUseWindowsCrossHairIcon = Flag("graphics", "UseWindowsCrossHairIcon");
    gUseDXInWindows = Flag("screen", "UseDXInWindows");
    gLaunchInFullScreen = Flag("screen", "LaunchInFullScreen");
    gShowIntro = Flag("screen", "ShowIntro");

    gBuildAllTerrain = Flag("debug", "FLAGBuildAllTer");
    gDebugFileOn = Flag("debug", "FLAGDebugFileOn");
    FLAGCheatOn = Flag("debug", "FLAGCheatOn");

    // Runs last, and a null pointer skips the game section altogether, which also leaves the
    // scenario record untouched.
    if (gGameSectionReader) gGameSectionReader();
}

void (*gGameSectionReader)() = ReadGameSettings;

void ReadGameSettings() {
    GameSettingsIni();
    int32_t ai = Read("game", "AIAdjustPercent", 0);
    // Negative values are raised to 0 before the cast, which would otherwise turn -1 into 65535.
    // There is no upper limit, so 65536 wraps to 0.
    gAIAdjustPercent = uint16_t(ai < 0 ? 0 : ai);
    gShowBlastCircles = Flag("game", "ShowBlastCircles");
    gScrollSensitivity = Read("game", "ScrollSensitivity", 12);
    gScrollSpeed = Read("game", "ScrollSpeed", 500);
    gShotgunPercent = int16_t(Read("game", "KFVShotgunpercent", 50));
    gShowIdNumbers = Flag("game", "KFVShowIDNos");
    gInterfaceClick = int16_t(Read("game", "KFVInterfaceClick", 1));
    gDelayAdjust = Read("game", "DelayAdjust", 0);
    gRangeCode = int16_t(Read("game", "KFVRangeCode", 0));
    // The setup screens offer nations 1..92 only; any other value is the default pairing's.
    const int32_t player0 = Read("game", "KFVPlayer0", 7);
    const int32_t player1 = Read("game", "KFVPlayer1", 11);
    // The range is checked on the full 32-bit value before narrowing; 257 is refused and gives 7,
    // where a cast first would have let it through as nation 1.
    gSettingsPlayer0 = uint8_t(player0 >= 1 && player0 <= 92 ? player0 : 7);
    gSettingsPlayer1 = uint8_t(player1 >= 1 && player1 <= 92 ? player1 : 11);
    // Dates go to the nearest bound instead of back to the default: month 0 becomes 1 and month 13
    // becomes 12.
    gSettingsMonth = uint8_t(Clamp(Read("game", "KFVScenarioMonth", 5), 1, 12));
    // Both bounds fit in a byte, so the cast loses nothing; a four-digit 1970 ends up as 120, not
    // 70.
    gSettingsYear = uint8_t(Clamp(Read("game", "KFVScenarioYear", 70), 46, 120));
    // The battle's nations and date live in the scenario record; the settings give its start values.
    gScenario.nation[0] = gSettingsPlayer0;
    // Each call overwrites the scenario's nations and date, so anything chosen there earlier is
    // lost when the settings are read again.
    gScenario.nation[1] = gSettingsPlayer1;
    gScenario.month = gSettingsMonth;
    gScenario.year = gSettingsYear;
}
