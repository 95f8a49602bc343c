// The unit displays' files: the encyclopaedia's screen "BIGLCD3.shp" and a description text
// ("game data/text/et%3.3d%3.3d.txt", nation and unit entry) for every unit of the sample orders of
// battle, which the unit data sheet shows beside the unit's values. Runs after the OOB files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "platform/gfx/shape.h"
#include "sampledata/canvas.h"
#include "sampledata/generator.h"

namespace {

using sample::Canvas;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The encyclopaedia's console: the help line, the type panel on the left, the picture box and the
// flag in the middle, the column of list rows on the right and the strip of commands below.
std::vector<uint8_t> EncyclopaediaBackground() {
    Canvas c(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            c.Set(x, y, uint8_t(80 + (y * 6 / 480) + ((x + y) % 17 == 0 ? 1 : 0)));
    c.Bevel(4, 0, 636, 476, 3, false, 3);
    c.Bevel(62, 2, 576, 22, 1, true);    // help line
    c.Bevel(40, 66, 270, 395, 5, true);  // type panel
    c.Bevel(272, 84, 438, 206, 5, true); // flag and picture box
    c.Bevel(440, 34, 570, 450, 5, true); // list rows
    c.Bevel(36, 400, 436, 456, 4, true); // commands and the file's title
    c.Rect(275, 121, 435, 201, 0);       // the picture box itself
    return gfx::WriteShapeFile({{c.Encode(), -1}});
}

std::string Name(const char* p) {
    return std::string(p, strnlen(p, kOobNameLength));
}

std::string Year(int y) {
    return std::to_string(1900 + y);
}

// The pagers' markup: a star ends a line, an underscore is a blank that never breaks.
std::string Unbroken(std::string t) {
    for (char& c : t)
        if (c == ' ') c = '_';
    return t;
}

std::string Description(const uint8_t* img, int e) {
    const OobUnitEntry u = GetOobUnit(img, e);
    const int cls = u.unitClass;
    const int move = classMoveClass[cls];
    std::string t;
    // The sheet's armour block reaches into the first lines of the description box: the texts of
    // the types that show it begin below it.
    if ((move >= kMoveWheeledArmoured && move != kMoveAir) || cls == kClassFortifications) t += "****";
    t += Unbroken(Name(u.name)) + "*";
    t += std::string(kUnitClassNames[cls]) + ", in service from " + Year(u.firstYear) + " to " +
         Year(u.lastYear) + ".**";
    std::vector<std::string> arms;
    for (int s = 0; s < 4; ++s)
        if (u.weapons[s] > 0 && u.weapons[s] < kOobWeaponEntries)
            arms.push_back(Unbroken(Name(GetOobWeapon(img, u.weapons[s]).name)));
    if (arms.empty()) {
        t += "It carries no weapons of its own. ";
    } else {
        t += "Armament: ";
        for (size_t i = 0; i < arms.size(); ++i)
            t += arms[i] + (i + 2 < arms.size() ? ", " : i + 2 == arms.size() ? " and " : ". ");
    }
    if (classCategory[cls] == kCategoryInfantry || classCategory[cls] == kCategoryTeam)
        t += "A team of " + std::to_string(u.crew) + " men";
    else
        t += "A crew of " + std::to_string(u.crew);
    t += move == kMoveAir ? ", over the battlefield for its mission."
                          : ", moving " + std::to_string(u.speed) + " hexes a turn on open ground.";
    if (u.liftCapacity > 0) t += " It can carry a load of " + std::to_string(u.liftCapacity) + ".";
    if (u.armour[0] > 0 && move != kMoveAir)
        t += " Its front is proof against " + std::to_string(u.armour[0]) + " cm of plain steel penetration.";
    t += "**Point cost " + std::to_string(u.cost) + " at the standard experience.";
    return t;
}

void WriteUnitDisplayFiles(const sample::Context& ctx) {
    ctx.Write("game data/graphics/BIGLCD3.shp", EncyclopaediaBackground());
    for (int nation = 0; nation < 100; ++nation) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "game data/oobs/obat%.3d.obf", nation);
        const std::vector<uint8_t> image = ReadAll(ctx.root + "/" + rel);
        if (image.size() < kOobFileSize) continue;
        for (int e = 1; e < kOobUnitEntries; ++e) {
            if (!IsOobEntryUsed(image.data(), kOobUnitName, e)) continue;
            char file[64];
            std::snprintf(file, sizeof file, "game data/text/et%-.3d%-.3d.txt", nation, e);
            ctx.WriteText(file, Description(image.data(), e));
        }
    }
}

} // namespace

SAMPLE_STEP(unitinfo, 36, WriteUnitDisplayFiles);
