// The unit pictures ("game data/pictures/pm%5.5d.lbm") of every picture number the sample orders
// of battle use, drawn by the unit's class category, and a formation text
// ("game data/text/ft%3.3d%3.3d.txt") for every sample formation. Runs after the OOB files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/ilbm.h"
#include "sampledata/canvas.h"
#include "sampledata/generator.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 160 by 80 picture: sky, ground and a figure of the category, tinted by the class number.
std::vector<uint8_t> UnitPicture(uint8_t unitClass, const uint8_t* palette) {
    sample::Canvas c(160, 80, 104);
    c.Rect(0, 52, 160, 80, 49);
    const uint8_t body = uint8_t(96 + unitClass % 6);
    switch (classCategory[unitClass]) {
    case kCategoryAfv:
    case kCategoryCarrier:
        c.Box(30, 36, 130, 58, body, 2);
        c.Box(60, 26, 100, 38, body, 2);
        c.Line(100, 31, 145, 27, 2);
        for (int w = 0; w < 5; ++w)
            c.Disc(40 + w * 20, 60, 6, 2);
        break;
    case kCategoryGun:
    case kCategoryOffMapNaval:
        c.Line(40, 54, 130, 30, 2);
        c.Rect(55, 44, 85, 56, body);
        c.Disc(70, 60, 8, 2);
        break;
    case kCategorySoft:
        c.Box(30, 34, 90, 58, body, 2);
        c.Box(90, 42, 130, 58, body, 2);
        c.Disc(50, 60, 7, 2);
        c.Disc(115, 60, 7, 2);
        break;
    default:
        for (int m = 0; m < 4; ++m) {
            const int x = 28 + m * 28, y = 24 + (m % 2) * 4;
            c.Disc(x + 8, y, 5, 100);
            c.Rect(x + 3, y + 5, x + 13, y + 24, body);
            c.Rect(x + 3, y + 24, x + 7, y + 38, 2);
            c.Rect(x + 9, y + 24, x + 13, y + 38, 2);
            c.Line(x + 13, y + 10, x + 28, y + 6, 2);
        }
        break;
    }
    c.Frame(0, 0, 160, 80, 9);
    return gfx::WriteIlbm(c.px.data(), 160, 80, 160, palette);
}

const char* const kTypeNames[6] = {"section", "platoon", "company", "combat group", "naval group",
                                   "battalion headquarters"};

std::string Name(const char* p) {
    return std::string(p, strnlen(p, kOobNameLength));
}

void WriteUnitPictures(const sample::Context& ctx) {
    uint8_t palette[768] = {};
    const std::vector<uint8_t> lbm = ReadAll(ctx.Path("game data/pictures/interface/palette.lbm"));
    if (lbm.empty() || !gfx::IlbmPalette(lbm.data(), lbm.size(), palette))
        for (int i = 0; i < 768; ++i)
            palette[i] = uint8_t(i / 3);
    // Picture numbers are shared between the nations' orders of battle: each picture shows the
    // class category most of its units have (the first such unit's class tints it).
    struct Votes {
        std::map<int, std::pair<int, uint8_t>> byCategory; // category -> count, first class
    };
    std::map<int, Votes> pictures;
    std::vector<std::pair<int, std::vector<uint8_t>>> images;
    for (int nation = 0; nation < 100; ++nation) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "game data/oobs/obat%.3d.obf", nation);
        const std::string path = ctx.root + "/" + rel;
        if (!std::filesystem::exists(path)) continue;
        std::vector<uint8_t> image = ReadAll(path);
        if (image.size() < kOobFileSize) continue;
        const uint8_t* img = image.data();
        for (int e = 1; e < kOobUnitEntries; ++e) {
            if (!IsOobEntryUsed(img, kOobUnitName, e)) continue;
            const int picture = OobWord(img, kOobPictureId, e);
            if (picture <= 0) continue;
            const uint8_t cls = OobByte(img, kOobUnitClass, e);
            auto& vote = pictures[picture].byCategory[classCategory[cls]];
            if (vote.first++ == 0) vote.second = cls;
        }
        images.emplace_back(nation, std::move(image));
    }
    for (const auto& [picture, votes] : pictures) {
        std::pair<int, uint8_t> best{0, 0};
        for (const auto& [category, vote] : votes.byCategory)
            if (vote.first > best.first) best = vote;
        char name[64];
        std::snprintf(name, sizeof name, "game data/pictures/pm%5.5d.lbm", picture);
        // A number the interface step drew as decoration shows its units' class from here on:
        // the purchase screens show it as the unit's picture.
        ctx.Write(name, UnitPicture(best.second, palette));
    }
    for (const auto& [nation, image] : images) {
        const uint8_t* img = image.data();
        for (int f = 1; f < kOobFormationEntries; ++f) {
            if (!IsOobEntryUsed(img, kOobFormationName, f)) continue;
            const OobFormationEntry form = GetOobFormation(img, f);
            // The pagers' markup: a star ends a line, an underscore is a space that never breaks.
            auto unbroken = [](std::string t) {
                for (char& c : t)
                    if (c == ' ') c = '_';
                return t;
            };
            std::string text = Name(form.name) + "**";
            text += "A " + std::string(form.formType < 6 ? kTypeNames[form.formType] : "formation") + " in service from " +
                    std::to_string(1900 + form.fromYear) + " to " + std::to_string(1900 + form.toYear) + ".**";
            text += "It is made up of:*";
            for (int k = 0; k < kOobFormationMembers; ++k) {
                const uint16_t m = form.members[k];
                if (m >= 1 && m < kOobUnitEntries)
                    text += "__" + unbroken(Name(OobName(img, kOobUnitName, m))) + "*";
                else if (m >= kOobSubFormation && m < kOobSubFormation + kOobFormationEntries)
                    text += "__" + unbroken(Name(OobName(img, kOobFormationName, m - kOobSubFormation))) + "*";
            }
            char file[64];
            std::snprintf(file, sizeof file, "game data/text/ft%-.3d%-.3d.txt", nation, f);
            if (!std::filesystem::exists(ctx.root + "/" + file)) ctx.WriteText(file, text);
        }
    }
}

} // namespace

SAMPLE_STEP(unitpics, 35, WriteUnitPictures);
