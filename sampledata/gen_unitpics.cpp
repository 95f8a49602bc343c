// The unit pictures ("game data/pictures/pm%5.5d.lbm") of every unit class the sample orders of
// battle use, each drawn as its class's kind, and a formation text
// ("game data/text/ft%3.3d%3.3d.txt") for every sample formation. Runs after the OOB files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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
#include "sampledata/unitpics.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Inks of the pictures: the sky, the ground, water, the dark outline and the skin of the men.
constexpr uint8_t kSky = 104, kGround = 49, kWater = 94, kDark = 2, kSkin = 100, kRim = 9;

// A man standing at (x, y), his head's top, with a rifle held forward.
void Man(sample::Canvas& c, int x, int y, uint8_t body, bool rifle = true) {
    c.Disc(x + 8, y, 5, kSkin);
    c.Rect(x + 3, y + 5, x + 13, y + 24, body);
    c.Rect(x + 3, y + 24, x + 7, y + 38, kDark);
    c.Rect(x + 9, y + 24, x + 13, y + 38, kDark);
    if (rifle) c.Line(x + 13, y + 10, x + 28, y + 6, kDark);
}

// A man kneeling at (x, y), his head's top.
void Kneeler(sample::Canvas& c, int x, int y, uint8_t body) {
    c.Disc(x + 8, y, 5, kSkin);
    c.Rect(x + 3, y + 5, x + 13, y + 20, body);
    c.Rect(x + 3, y + 20, x + 17, y + 25, kDark);
}

// Tracks: a dark band with road wheels along it.
void Tracks(sample::Canvas& c, int x0, int x1, int y) {
    c.Rect(x0, y - 7, x1, y + 7, kDark);
    for (int x = x0 + 8; x <= x1 - 8; x += 16)
        c.Disc(x, y, 5, 8);
}

void Wheels(sample::Canvas& c, std::initializer_list<int> xs, int y, double r) {
    for (int x : xs) {
        c.Disc(x, y, r, kDark);
        c.Disc(x, y, r / 3, 7);
    }
}

// A gun on its carriage at (x, y), the axle, with the barrel raised by rise over its length.
void Gun(sample::Canvas& c, int x, int y, int length, int rise, uint8_t body) {
    c.Line(double(x), double(y - 6), double(x + length), double(y - 6 - rise), 3.0, kDark);
    c.Rect(x - 6, y - 16, x + 8, y - 2, body);
    c.Line(double(x), double(y), double(x - 40), double(y + 6), 3.0, kDark);
    Wheels(c, {x}, y, 8);
}

// A 160 by 80 picture of the class's kind, tinted by the class number.
std::vector<uint8_t> UnitPicture(uint8_t unitClass, const uint8_t* palette) {
    using sample::PictureKind;
    sample::Canvas c(160, 80, kSky);
    const PictureKind kind = sample::PictureKindOfClass(unitClass);
    const bool afloat = kind == PictureKind::Boat || kind == PictureKind::AssaultBoat;
    const bool aloft = kind == PictureKind::Helicopter || kind == PictureKind::Aircraft;
    c.Rect(0, aloft ? 70 : 52, 160, 80, afloat ? kWater : kGround);
    const uint8_t body = uint8_t(96 + unitClass % 6);
    switch (kind) {
    case PictureKind::Men:
        for (int m = 0; m < 4; ++m)
            Man(c, 28 + m * 28, 24 + (m % 2) * 4, body);
        break;
    case PictureKind::Headquarters:
        c.Line(100, 8, 100, 62, kDark);
        c.Rect(101, 8, 126, 20, 95); // the pennant
        Man(c, 44, 24, body);
        Man(c, 72, 26, body, false);
        break;
    case PictureKind::WeaponTeam:
        Kneeler(c, 30, 34, body);
        Kneeler(c, 100, 34, body);
        c.Line(50.0, 46.0, 96.0, 40.0, 4.0, kDark); // the weapon on its mount
        c.Line(70, 44, 62, 60, kDark);
        c.Line(70, 44, 78, 60, kDark);
        break;
    case PictureKind::Mortar:
        c.Rect(62, 56, 90, 60, kDark); // the baseplate
        c.Line(72.0, 57.0, 90.0, 20.0, 5.0, kDark);
        c.Line(82, 40, 96, 58, kDark);
        Kneeler(c, 30, 34, body);
        Kneeler(c, 110, 34, body);
        break;
    case PictureKind::TowedGun:
        Gun(c, 80, 58, 60, 18, body);
        Kneeler(c, 20, 34, body);
        break;
    case PictureKind::Battery:
        for (int g = 0; g < 3; ++g) {
            const int x = 30 + g * 48, y = 62 - g % 2 * 4;
            c.Line(double(x), double(y - 4), double(x + 26), double(y - 26), 2.0, kDark);
            c.Rect(x - 4, y - 10, x + 5, y - 1, body);
            c.Disc(x, y, 4, kDark);
            c.Disc(x + 29, y - 29, 4, 40); // the muzzle flash
        }
        break;
    case PictureKind::Tank:
        Tracks(c, 26, 134, 56);
        c.Box(30, 38, 130, 50, body, kDark);
        c.Box(60, 26, 100, 38, body, kDark);
        c.Line(100.0, 31.0, 148.0, 28.0, 3.0, kDark);
        break;
    case PictureKind::ArmouredCar:
        c.Box(30, 34, 130, 54, body, kDark);
        c.Box(66, 24, 94, 34, body, kDark);
        c.Line(94, 28, 124, 27, kDark);
        Wheels(c, {44, 80, 116}, 58, 9);
        break;
    case PictureKind::TrackedCarrier:
        Tracks(c, 30, 130, 56);
        c.Box(32, 30, 128, 49, body, kDark); // open-topped, no turret
        c.Line(112, 30, 122, 22, kDark);     // a pintle gun
        break;
    case PictureKind::WheeledCarrier:
        c.Box(26, 26, 134, 52, body, kDark);
        c.Rect(110, 30, 126, 38, 7); // vision blocks
        Wheels(c, {42, 68, 94, 120}, 58, 8);
        break;
    case PictureKind::Truck:
        c.Box(30, 30, 100, 54, body, kDark);
        c.Box(100, 38, 132, 54, body, kDark);
        c.Rect(112, 41, 128, 48, 7); // the windscreen
        Wheels(c, {48, 84, 118}, 58, 7);
        break;
    case PictureKind::LightVehicle:
        c.Box(44, 42, 116, 54, body, kDark);
        c.Line(90, 42, 98, 30, kDark); // the windscreen
        Man(c, 66, 24, body, false);
        Wheels(c, {58, 104}, 58, 7);
        break;
    case PictureKind::Boat:
        c.Box(14, 40, 146, 56, body, kDark);
        c.Line(14, 40, 4, 52, kDark); // the ramp
        c.Box(112, 22, 136, 40, body, kDark);
        c.Rect(116, 26, 132, 31, 7);
        break;
    case PictureKind::AssaultBoat:
        c.Box(30, 48, 130, 58, 82, kDark);
        for (int m = 0; m < 4; ++m)
            c.Disc(48 + m * 22, 42, 5, kSkin);
        c.Line(120, 44, 138, 64, kDark); // the paddle
        break;
    case PictureKind::Helicopter:
        c.Box(50, 30, 110, 50, body, kDark);
        c.Rect(110, 36, 150, 41, body);
        c.Rect(146, 28, 150, 41, kDark);
        c.Line(20, 24, 140, 24, kDark); // the rotor
        c.Rect(78, 24, 82, 30, kDark);
        c.Rect(56, 56, 104, 58, kDark); // the skids
        break;
    case PictureKind::Aircraft:
        c.Box(20, 34, 140, 44, body, kDark);
        c.Rect(60, 44, 100, 48, kDark); // the wing seen edge-on
        c.Box(20, 20, 34, 34, body, kDark);
        c.Rect(124, 36, 134, 40, 7);
        break;
    case PictureKind::Fortification:
        c.Disc(80, 60, 40, 72);
        c.Rect(0, 60, 160, 80, kGround);
        c.Rect(58, 38, 102, 44, kDark); // the firing slit
        break;
    }
    c.Frame(0, 0, 160, 80, kRim);
    return gfx::WriteIlbm(c.px.data(), 160, 80, 160, palette);
}

const char* const kTypeNames[6] = {"section",      "platoon",     "company",
                                   "combat group", "naval group", "battalion headquarters"};

std::string Name(const char* p) {
    return std::string(p, strnlen(p, kOobNameLength));
}

void WriteUnitPictures(const sample::Context& ctx) {
    uint8_t palette[768] = {};
    const std::vector<uint8_t> lbm = ReadAll(ctx.Path("game data/pictures/interface/palette.lbm"));
    if (lbm.empty() || !gfx::IlbmPalette(lbm.data(), lbm.size(), palette))
        for (int i = 0; i < 768; ++i)
            palette[i] = uint8_t(i / 3);
    // Every class that a sample unit has gets its picture, under the number its units carry.
    std::set<uint8_t> classes;
    std::vector<std::pair<int, std::vector<uint8_t>>> images;
    for (int nation = 0; nation < 100; ++nation) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "game data/oobs/obat%.3d.obf", nation);
        const std::string path = ctx.root + "/" + rel;
        if (!std::filesystem::exists(path)) continue;
        std::vector<uint8_t> image = ReadAll(path);
        if (image.size() < kOobFileSize) continue;
        const uint8_t* img = image.data();
        for (int e = 1; e < kOobUnitEntries; ++e)
            if (IsOobEntryUsed(img, kOobUnitName, e)) classes.insert(OobByte(img, kOobUnitClass, e));
        images.emplace_back(nation, std::move(image));
    }
    for (uint8_t cls : classes) {
        char name[64];
        std::snprintf(name, sizeof name, "game data/pictures/pm%5.5d.lbm",
                      int(sample::UnitPictureOfClass(cls)));
        ctx.Write(name, UnitPicture(cls, palette));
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
            text += "A " + std::string(form.formType < 6 ? kTypeNames[form.formType] : "formation") +
                    " in service from " + std::to_string(1900 + form.fromYear) + " to " +
                    std::to_string(1900 + form.toYear) + ".**";
            text += "It is made up of:*";
            for (int k = 0; k < kOobFormationMembers; ++k) {
                const uint16_t m = form.members[k];
                if (m >= 1 && m < kOobUnitEntries)
                    text += "__" + unbroken(Name(OobName(img, kOobUnitName, m))) + "*";
                else if (m >= kOobSubFormation && m < kOobSubFormation + kOobFormationEntries)
                    text +=
                        "__" + unbroken(Name(OobName(img, kOobFormationName, m - kOobSubFormation))) + "*";
            }
            char file[64];
            std::snprintf(file, sizeof file, "game data/text/ft%-.3d%-.3d.txt", nation, f);
            if (!std::filesystem::exists(ctx.root + "/" + file)) ctx.WriteText(file, text);
        }
    }
}

} // namespace

SAMPLE_STEP(unitpics, 35, WriteUnitPictures);
