// The OOB editor's settings file "oobsmith/OSTRV.ini": its display options, and the nation and unit
// class names it shows (the control panel reads the nation names of the same file); and its help
// page "oobsmith/ostrvhelp.htm", which the editor's Help and the control panel's button open.
#include <string>

#include "game/common/nations.h"
#include "game/forces/unitclass.h"
#include "sampledata/generator.h"

namespace {

void WriteOobEditorSettings(const sample::Context& ctx) {
    std::string ini =
        "[Oobsmith]\r\nTransparentColour=240\r\nHints=1\r\nHintDelay=1\r\n\r\n[NationNames]\r\n";
    for (int n = 1; n <= 99; ++n)
        ini += "obat" + std::to_string(n) + "=" + gNationName[n] + "\r\n";
    ini += "\r\n[UnitClassNames]\r\n";
    for (int c = 0; c < kUnitClasses; ++c)
        ini += "UnitClass" + std::to_string(c) + "=" + kUnitClassNames[c] + "\r\n";
    ctx.WriteText("oobsmith/OSTRV.ini", ini);
    static const char kHelpPage[] =
#include "help_page.inc"
        ;
    ctx.WriteText("oobsmith/ostrvhelp.htm", kHelpPage);
}

} // namespace

SAMPLE_STEP(oobsmith, 40, WriteOobEditorSettings);
