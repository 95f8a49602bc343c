// Scenario data and briefing text.
#include "tools/scenutil/scenariodata.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/common/scenario.h"
#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/scenutil/grid.h"
#include "tools/scenutil/slots.h"
#include "tools/scenutil/startup.h"

namespace scenutil {

YearRange ScenarioYearRange(int year) {
    // The range only ever widens: 76 gives 46 to 120, 140 gives 46 to 140, and 20 gives 20 to 120.
    return {std::min(46, year), std::max(120, year)};
}

std::string BriefingFile(int slot) {
    return SlotFileNames(slot).briefing;
}

ScenarioData ReadScenarioData(int loadedSlot) {
    ScenarioData d;
    // The zeroed buffer ends the name even when the record's field is filled to its last byte, as
    // long as that field is at most 30 bytes.
    char name[31] = {};
    std::memcpy(name, gScenario.locationName, sizeof gScenario.locationName);
    d.locationName = name;
    d.endTurn = std::to_string(gScenario.length);
    d.mapSide[0] = gScenario.mapSide[0];
    d.mapSide[1] = gScenario.mapSide[1];
    d.month = gScenario.month;
    d.year = gScenario.year;
    d.visibility = gScenario.visibility;
    if (loadedSlot < 0) return d;
    std::ifstream in(BriefingFile(loadedSlot), std::ios::binary);
    if (!in) return d;
    std::stringstream text;
    text << in.rdbuf();
    // The memo holds lines; a file's carriage returns end them as its line feeds do.
    std::string lines = text.str();
    lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
    // One final line feed goes, the one SaveBriefing adds: "a\r\nb\r\n" is shown as "a\nb".
    if (!lines.empty() && lines.back() == '\n') lines.pop_back();
    d.briefing = lines;
    return d;
}

bool CloseScenarioDataWithOk(const ScenarioData& d) {
    // Tested before the first write, so a refused OK leaves the whole record untouched.
    if (d.mapSide[0] == d.mapSide[1]) {
        forms::ShowMessageBox("Map sides are the same - cannot close!", "Error");
        return false;
    }
    // Cleared first so that a shorter name leaves no tail of the old one; names are cut after 15
    // bytes.
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    std::memcpy(gScenario.locationName, d.locationName.data(), std::min<size_t>(15, d.locationName.size()));
    int32_t length;
    // "0" is stored as 1 and "120" as 90; text that is no whole number keeps the stored length.
    if (ParseWholeNumber(d.endTurn, length)) gScenario.length = uint8_t(std::clamp<int32_t>(length, 1, 90));
    gScenario.mapSide[0] = uint8_t(std::clamp(d.mapSide[0], 0, 1));
    gScenario.mapSide[1] = uint8_t(std::clamp(d.mapSide[1], 0, 1));
    gScenario.month = uint8_t(std::clamp(d.month, 1, 12));
    gScenario.year = uint8_t(std::clamp(d.year, 0, 255));
    gScenario.visibility = uint8_t(std::clamp(d.visibility, 0, 255));
    return true;
}

bool SaveBriefing(int slot, const std::string& text) {
    std::string out;
    if (!text.empty()) {
        std::stringstream in(text);
        std::string line;
        while (std::getline(in, line))
            out += line + "\r\n";
        // getline reports no empty line after a final line feed, so it is added here: "a\n" is
        // written as "a\r\n\r\n" and read back as "a\n".
        if (text.back() == '\n') out += "\r\n";
    }
    const std::string path = BriefingFile(slot);
    // Cleared so that the reason in the box belongs to this write. A negative slot skips the write
    // and goes to the same box.
    errno = 0;
    if (slot >= 0 && winsys::WriteFileAtomic(path, out.data(), out.size())) return true;
    forms::ErrorBox(forms::WithReason("Cannot create file \"" + path + "\".", errno), kAppTitle);
    return false;
}

} // namespace scenutil
