// The sample folder's unit pictures and flags as the game finds them: every unit of every sample
// nation carries the picture of its own kind, and every nation with an order of battle flies a
// flag of its own, the plain three bands being left to the nations without one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/common/scenario.h"
#include "game/forces/nationcodes.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/ilbm.h"
#include "platform/gfx/shape.h"
#include "sampledata/flags.h"
#include "sampledata/unitpics.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using sample::PictureKind;

// Reads the generated sample folder back through the game's own OOB, picture and shape decoders
// and checks what comes out. SampleUnits scans the order of battle files and feeds both tests, the
// second through OobNations. Picture and ShapeFlag return raw palette indices, with an empty
// vector standing for failure, so looks are compared as plain vectors; the PNGs they write are a
// by-product. The flag test also sets the global scenario date while it asks for flag frames, and
// puts the record back at its end.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct SampleUnit {
    int nation, entry;
    std::string name;
    uint8_t cls;
    int picture;
};

// The folder is fixed at compile time by the macro, and the generator must have filled it before
// these tests run.
const fs::path kGameData = fs::path(VASK_SAMPLE_FOLDER) / "game data";

std::vector<SampleUnit> SampleUnits() {
    std::vector<SampleUnit> units;
    for (int nation = 0; nation < 100; ++nation) {
        char name[32];
        std::snprintf(name, sizeof name, "obat%.3d.obf", nation);
        const std::vector<uint8_t> img = ReadAll(kGameData / "oobs" / name);
        // ReadAll gives an empty vector for a file that can't be opened, so this one size check
        // skips nations without a file as well as truncated files, and keeps the entry reads below
        // inside the image.
        if (img.size() < kOobFileSize) continue;
        // Entry 0 is passed over, just as the generator's own loops over the units start at 1.
        for (int e = 1; e < kOobUnitEntries; ++e) {
            if (!IsOobEntryUsed(img.data(), kOobUnitName, e)) continue;
            const char* n = OobName(img.data(), kOobUnitName, e);
            // The name field may be full with no terminating zero, so its length is bounded by the
            // field size.
            units.push_back({nation, e, std::string(n, strnlen(n, kOobNameLength)),
                             OobByte(img.data(), kOobUnitClass, e), OobWord(img.data(), kOobPictureId, e)});
        }
    }
    return units;
}

// Built from used unit entries, so a nation whose file holds none is not counted.
std::set<int> OobNations() {
    std::set<int> nations;
    for (const SampleUnit& u : SampleUnits())
        nations.insert(u.nation);
    return nations;
}

// The picture's pixels, written as a PNG to look at.
std::vector<uint8_t> Picture(int number, bool savePng) {
    char name[32];
    std::snprintf(name, sizeof name, "pm%5.5d.lbm", number);
    const std::vector<uint8_t> file = ReadAll(kGameData / "pictures" / name);
    std::vector<uint8_t> pixels, mask;
    int w = 0, h = 0;
    // Rejecting other sizes here lets the caller compare two pictures index by index without
    // checking their lengths.
    if (file.empty() || !gfx::DecodeIlbm(file.data(), file.size(), pixels, mask, w, h) || w != 160 || h != 80)
        return {};
    if (savePng) {
        winsys::scripted::Frame f;
        f.width = w;
        f.height = h;
        // The pixels are copied rather than moved because they are still returned below.
        f.pixels = pixels;
        f.palette.resize(768);
        gfx::IlbmPalette(file.data(), file.size(), f.palette.data());
        fs::create_directories(testkit::FramesDir());
        testkit::WritePng(f, testkit::FramesDir() + "/unitpicture_" + std::to_string(number) + ".png");
    }
    return pixels;
}

TEST(SampleUnitPictures, EveryUnitShowsAPictureOfItsOwnKind) {
    const std::vector<SampleUnit> units = SampleUnits();
    // With the folder missing the list would be empty and the loop below would pass without
    // checking a unit; this stops that.
    ASSERT_GT(units.size(), 200u);
    // The units a player met with a picture of another kind, and one of each other kind.
    const std::map<std::string, PictureKind> kNamed = {
        {"Sherman M50", PictureKind::Tank},
        {"155mm Battery", PictureKind::Battery},
        {"LCT Landing", PictureKind::Boat},
        {"LCT Mk8", PictureKind::Boat},
        {"LCT Mk4", PictureKind::Boat},
        {"Assault Boat", PictureKind::AssaultBoat},
        {"Universal Carr", PictureKind::TrackedCarrier},
        {"M3 Halftrack", PictureKind::TrackedCarrier},
        {"BTR-152", PictureKind::WheeledCarrier},
        {"Daimler AC", PictureKind::ArmouredCar},
        {"Truck", PictureKind::Truck},
        {"Jeep", PictureKind::LightVehicle},
        {"Rifle Squad 48", PictureKind::Men},
        {"Platoon HQ", PictureKind::Headquarters},
        {"MG Team", PictureKind::WeaponTeam},
        {"81mm Mortar", PictureKind::Mortar},
        {"57mm ZiS-2 Gun", PictureKind::TowedGun},
        {"Typhoon FB", PictureKind::Aircraft},
        {"Lynx AH7", PictureKind::Helicopter},
        {"Mi-8 Hip", PictureKind::Helicopter},
    };
    std::set<std::string> named;
    std::map<int, PictureKind> kindOfPicture;
    std::map<PictureKind, std::vector<uint8_t>> lookOfKind;
    for (const SampleUnit& u : units) {
        SCOPED_TRACE(u.name + " of nation " + std::to_string(u.nation));
        // A class picture's number is the base plus the class number, so subtracting the base
        // tells which class the picture was drawn for.
        const int cls = u.picture - sample::kUnitPictureBase;
        // Must come before the cast to uint8_t below, which would wrap an out-of-range number into
        // some valid-looking class.
        ASSERT_TRUE(cls >= 0 && cls < kUnitClasses) << "picture " << u.picture << " is no class picture";
        const PictureKind kind = sample::PictureKindOfClass(uint8_t(cls));
        // Kinds are compared, not class numbers: a unit may carry the picture of another class as
        // long as both classes are of one kind.
        EXPECT_EQ(kind, sample::PictureKindOfClass(u.cls))
            << "the picture of class " << cls << " for class " << int(u.cls);
        if (auto it = kNamed.find(u.name); it != kNamed.end()) {
            EXPECT_EQ(kind, it->second);
            // A set, so a name used by several nations counts once and the size can be matched
            // against kNamed at the end.
            named.insert(u.name);
        }
        // A picture number shows one kind, whichever nation's unit carries it.
        auto [at, fresh] = kindOfPicture.emplace(u.picture, kind);
        EXPECT_EQ(at->second, kind);
        // Each picture number is decoded and saved once, at the first unit that carries it; later
        // units only have their kind checked.
        if (!fresh) continue;
        const std::vector<uint8_t> pixels = Picture(u.picture, true);
        ASSERT_FALSE(pixels.empty()) << "picture " << u.picture << " is missing or not 160 by 80";
        // emplace keeps the first picture found for a kind, so other classes of that kind do not
        // replace it as the sample compared below.
        lookOfKind.emplace(kind, pixels);
    }
    EXPECT_EQ(named.size(), kNamed.size()) << "a named unit is gone from the sample folder";
    // Each kind is drawn its own way.
    for (auto a = lookOfKind.begin(); a != lookOfKind.end(); ++a)
        for (auto b = std::next(a); b != lookOfKind.end(); ++b) {
            int differ = 0;
            for (size_t i = 0; i < a->second.size(); ++i)
                differ += a->second[i] != b->second[i];
            // A picture has 160 x 80 = 12800 pixels, so two kinds must differ in more than about 3
            // per cent of them.
            EXPECT_GT(differ, 400) << "kinds " << int(a->first) << " and " << int(b->first) << " look alike";
        }
}

// A frame of a shape set, decoded, and written as a PNG to look at.
std::vector<uint8_t> ShapeFlag(const char* file, int frame, const std::string& png) {
    const std::vector<uint8_t> shapes = ReadAll(kGameData / "graphics" / file);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (shapes.empty() || !gfx::DecodeShapeFrame(shapes.data(), shapes.size(), frame, pixels, w, h))
        return {};
    const std::vector<uint8_t> lbm = ReadAll(kGameData / "pictures/interface/palette.lbm");
    winsys::scripted::Frame f;
    f.width = w;
    f.height = h;
    f.pixels = pixels;
    f.palette.resize(768);
    // The palette is needed only for the PNG. Without it no image is written, but the indices are
    // still returned and the comparisons go on.
    if (!lbm.empty() && gfx::IlbmPalette(lbm.data(), lbm.size(), f.palette.data())) {
        fs::create_directories(testkit::FramesDir());
        testkit::WritePng(f, testkit::FramesDir() + "/" + png + ".png");
    }
    return pixels;
}

TEST(SampleFlags, EveryNationWithAnOrderOfBattleFliesAFlagOfItsOwn) {
    const std::set<int> oob = OobNations();
    ASSERT_TRUE(oob.count(30)) << "Canada has an order of battle";
    // Paints on a fresh 30 by 20 canvas of colour 0, so two results are equal exactly when the
    // painters left the same pixels.
    auto painted = [](int nation, int variant, bool plain) {
        sample::Canvas c(30, 20, 0);
        if (plain)
            sample::PaintPlainFlag(c, 0, 0, 30, 20, nation);
        else
            sample::PaintFlag(c, 0, 0, 30, 20, nation, variant);
        return c.px;
    };
    // Runs to 100, one past the last nation SampleUnits looks for, so at least that number must
    // come out with the plain flag.
    for (int nation = 0; nation <= 100; ++nation)
        for (int variant : {0, 1}) {
            const bool own = painted(nation, variant, false) != painted(nation, variant, true);
            // Checked in both directions: a nation in the set must differ from its plain flag in
            // both variants, and a nation outside it must match in both.
            EXPECT_EQ(own, oob.count(nation) == 1) << "nation " << nation << ", flag " << variant;
        }
    // The buttons and small flags the screens show at a date: one of its own for each of these.
    const ScenarioRecord saved = gScenario;
    for (int year : {50, 70, 100}) {
        // Keyed by the pixels, so a second nation with an identical flag fails to insert and the
        // entry already there names the first. The maps start afresh for each year, so only flags
        // shown at the same date are compared.
        std::map<std::vector<uint8_t>, int> listFlags, smallFlags;
        // Years count from 1900, so 50, 70 and 100 stand for 1950, 1970 and 2000.
        gScenario.year = uint8_t(year);
        gScenario.month = 6;
        for (int nation : oob) {
            SCOPED_TRACE("nation " + std::to_string(nation) + " in " + std::to_string(1900 + year));
            const std::string at = std::to_string(nation) + "_" + std::to_string(1900 + year);
            const std::vector<uint8_t> list =
                ShapeFlag("battle.shp", NationFlagFrame(uint16_t(nation), 1), "flagbutton_" + at);
            const int small = NationFlagFrame(uint16_t(nation), 3);
            // Small flags are spread over two shape files by hundreds: frame number 23 is frame 23
            // of icon0095.shp, while 123 is frame 23 of icon0096.shp.
            const std::vector<uint8_t> flag =
                ShapeFlag(small < 100 ? "icon0095.shp" : "icon0096.shp", small % 100, "smallflag_" + at);
            ASSERT_FALSE(list.empty());
            ASSERT_FALSE(flag.empty());
            auto l = listFlags.emplace(list, nation);
            EXPECT_TRUE(l.second) << "the same button as nation " << l.first->second;
            auto s = smallFlags.emplace(flag, nation);
            EXPECT_TRUE(s.second) << "the same flag as nation " << s.first->second;
        }
    }
    // gScenario is global, so the date set above would otherwise carry over into later tests in
    // the same process.
    gScenario = saved;
}

} // namespace
