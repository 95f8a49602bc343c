// The game's settings file with every key at its built-in value: a 640 by 480 window, no intro.
#include "sampledata/generator.h"

namespace {

// Writes one constant INI text through the step's context. Nothing is computed or read, so each
// run hands over the same bytes. The adjacent literals join into a single string at compile time,
// which leaves their order as the only structure: a key belongs to the last bracketed section
// above it.
void WriteSettings(const sample::Context& ctx) {
    // A new key has to go under its own section header and end with its own \r\n; without that
    // ending the next literal would run on in the same line. The lone \r\n literals are the blank
    // lines between sections. KFVPlayer0 and KFVPlayer1 hold 7 and 11, the numbers the Elmsford
    // and Varn crossroads battles in gen_saves.cpp give their British and Soviet forces, so a
    // renumbering there concerns these values too.
    ctx.WriteText("game data/VASKGAME.INI", "[graphics]\r\n"
                                            "UnitMoveDelay=50\r\n"
                                            "Graphdelay=20\r\n"
                                            "ShellExpDelayMulti=3\r\n"
                                            "Defaultspeed=30\r\n"
                                            "DefaultshotDelay=5\r\n"
                                            "MissilesSpeed=7\r\n"
                                            "MGspeed=45\r\n"
                                            "MGshotDelay=2\r\n"
                                            "BattleSoundsLevel=-600\r\n"
                                            "UseWindowsCrossHairIcon=0\r\n"
                                            "\r\n"
                                            "[screen]\r\n"
                                            "ScreenWidth=640\r\n"
                                            "UseDXInWindows=0\r\n"
                                            "LaunchInFullScreen=0\r\n"
                                            "ShowIntro=0\r\n"
                                            "\r\n"
                                            "[debug]\r\n"
                                            "FLAGBuildAllTer=0\r\n"
                                            "FLAGDebugFileOn=0\r\n"
                                            "FLAGCheatOn=0\r\n"
                                            "\r\n"
                                            "[game]\r\n"
                                            "AIAdjustPercent=0\r\n"
                                            "ShowBlastCircles=0\r\n"
                                            "ScrollSensitivity=12\r\n"
                                            "ScrollSpeed=500\r\n"
                                            "KFVShotgunpercent=50\r\n"
                                            "KFVShowIDNos=0\r\n"
                                            "KFVInterfaceClick=1\r\n"
                                            "DelayAdjust=0\r\n"
                                            "KFVRangeCode=0\r\n"
                                            "KFVPlayer0=7\r\n"
                                            "KFVPlayer1=11\r\n"
                                            "KFVScenarioMonth=5\r\n"
                                            "KFVScenarioYear=70\r\n");
}

} // namespace

SAMPLE_STEP(settings, 10, WriteSettings);
