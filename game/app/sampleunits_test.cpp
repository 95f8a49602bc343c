// The sample units in the encyclopaedia as a player opens it from the opening menu: every nation of
// the sample folder, picked with the flag, page by page, the mouse resting on each row. The type panel
// of each vehicle shows the unit's own picture (its icon for the season and region of the game in
// memory), never the placeholder of icon 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/app/menuitems_fixture.h"
#include "game/common/iconshapes.h"
#include "game/common/scenario.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/shell/text.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/samplerun_fixture.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;
using menuitems::Click;
using menuitems::Item;
using menuitems::Labelled;

// The sample nations and their flag buttons on the nation picker.
struct Nation {
    uint8_t code;
    int16_t flag;
};
constexpr Nation kNations[] = {{12, 14}, {7, 9}, {11, 13}, {44, 2}, {4, 6}, {17, 19}, {30, 32}, {29, 31}};

struct Road {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool opened = false, done = false, exited = false;
    size_t nation = 0;    // index into kNations of the nation listed
    bool picking = false; // the nation picker is to be used
    int row = 0;          // the next row to rest the mouse on
    int16_t hovered = -1; // the row under the mouse, waiting for its panel
    int pagesSaved = 0;
    std::map<int, int> vehicles;    // by nation: vehicle rows looked at
    std::vector<std::string> wrong; // rows whose panel showed another icon
};
Road gRoad;
std::string gDrawn;
void CatchText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    if (gDrawn.size() > 8192) gDrawn.erase(0, 4096);
    gDrawn += text ? text : "";
    gDrawn += '\n';
}

// The icon the season and region of the game show for the entry (winter outside region 3, desert in
// a desert battle and in a summer battle of region 0), its own when that seasonal icon is none.
int ExpectedIcon(int entry) {
    const OobUnitEntry u = GetOobUnit(gOobImage, entry);
    const ScenarioRecord& s = gScenario;
    int icon = u.iconId;
    if (s.season == kSeasonWinter && s.region != 3)
        icon = u.winterIconId;
    else if (s.season == kSeasonDesert || (s.season == kSeasonSummer && s.region == 0))
        icon = u.desertIconId;
    return icon != 0 ? icon : u.iconId;
}

int EntryNamed(const char* label) {
    for (int e = 1; e < kOobUnitEntries; ++e) {
        const OobUnitEntry u = GetOobUnit(gOobImage, e);
        if (u.name[0] && std::strncmp(u.name, label, 15) == 0 && u.unitNation == gOobNation) return e;
    }
    return -1;
}

void Next(uint32_t ms);

void Poll() {
    Road& r = gRoad;
    if (std::chrono::steady_clock::now() - r.start > std::chrono::seconds(240)) {
        ADD_FAILURE() << "the encyclopaedia walk never ended; nation " << r.nation << " row " << r.row;
        testkit::AbandonRun("the encyclopaedia walk never ended");
    }
    if (!gTextDrawHook) gTextDrawHook = CatchText;
    if (Labelled("BATTLE") && Labelled("EXIT") && Labelled("ENCYCLOPAEDIA")) {
        if (r.done) {
            r.exited = true;
            Click(Labelled("EXIT"));
            return;
        }
        if (!r.opened) {
            r.opened = true;
            Click(Labelled("ENCYCLOPAEDIA"));
        }
    } else if (Labelled("SORT") && Item(55)) {
        if (r.picking) {
            Click(Item(55));
        } else if (r.hovered >= 0) {
            // The panel of the row under the mouse has been drawn by the help line.
            const MenuItem* row = Item(r.hovered);
            const int entry = row ? EntryNamed(row->label) : -1;
            if (entry > 0) {
                const int cls = GetOobUnit(gOobImage, entry).unitClass;
                if (classMoveClass[cls] != kMoveFoot || cls == 0) {
                    ++r.vehicles[kNations[r.nation].code];
                    const std::string want = "Icon " + std::to_string(ExpectedIcon(entry)) + " ";
                    if (gDrawn.find(want) == std::string::npos || gDrawn.find("Icon 0 ") != std::string::npos)
                        r.wrong.push_back(std::string(row->label) + " of nation " +
                                          std::to_string(kNations[r.nation].code));
                    if (r.pagesSaved < 3 && ExpectedIcon(entry) > 0) {
                        ++r.pagesSaved;
                        EXPECT_FALSE(
                            testkit::SaveLastFrame("encyclopaedia_unit_" + std::to_string(r.pagesSaved))
                                .empty());
                    }
                }
            }
            r.hovered = -1;
        } else if (const MenuItem* row = Item(int16_t(102 + r.row))) {
            gDrawn.clear();
            r.hovered = row->id;
            ++r.row;
            const int16_t* rect = gPaneRects[gScreenMenu.pane];
            sc::MouseMove(rect[0] + (row->x0 + row->x1) / 2, rect[1] + (row->y0 + row->y1) / 2);
        } else if (Labelled("NEXT") && r.row > 0) {
            r.row = 0;
            Click(Labelled("NEXT"));
        } else if (++r.nation < std::size(kNations)) {
            r.row = 0;
            r.picking = true;
        } else {
            r.done = true;
            Click(Labelled("EXIT"));
        }
    } else if (r.picking && Item(kNations[r.nation].flag) && Labelled("CONTINUE")) {
        // The nation picker: the nation's flag, then CONTINUE.
        if (gScenario.nation[0] != kNations[r.nation].code) {
            Click(Item(kNations[r.nation].flag));
        } else {
            r.picking = false;
            Click(Labelled("CONTINUE"));
        }
    }
    Next(40);
}

void Next(uint32_t ms) {
    sc::Wait(ms);
    sc::Call(Poll);
}

class SampleUnits : public testkit::SampleFolderRun {
  protected:
    SampleUnits() : SampleFolderRun("sampleunits_test", 60000) {}
};

TEST_F(SampleUnits, TheEncyclopaediaFromTheOpeningMenuShowsEveryVehiclesOwnPicture) {
    gRoad = Road{};
    Next(100);
    EXPECT_EQ(WinMain(), 0);
    const Road& r = gRoad;
    EXPECT_TRUE(r.exited);
    for (const Nation& n : kNations)
        EXPECT_GT(r.vehicles.count(n.code) ? r.vehicles.at(n.code) : 0, 5) << "nation " << int(n.code);
    for (const std::string& w : r.wrong)
        ADD_FAILURE() << w << " shows another icon than its own";
}

// Every icon a sample unit names (its own, winter and desert icon) has its shapes where the shared icon
// table puts them, in the sets as the map reads them (shape s is frame (s + 1) % 100 of set
// (s + 1) / 100): a drawn hull, and a turret frame unless the table gives the icon none.
TEST_F(SampleUnits, EveryIconOfTheSampleUnitsHasItsShapesWhereTheIconTablePutsThem) {
    std::map<int, std::vector<uint8_t>> sets;
    // The frame's size, or 0 x 0 when its set or frame is missing.
    auto frameSize = [&](int shape) -> std::pair<int, int> {
        const int set = (shape + 1) / 100, frame = (shape + 1) % 100;
        if (!sets.count(set)) {
            char name[64];
            std::snprintf(name, sizeof name, "game data/graphics/icon%4.4d.shp", set);
            std::ifstream in(name, std::ios::binary);
            sets[set] = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
        }
        const std::vector<uint8_t>& file = sets[set];
        gfx::ShapeFrame f;
        if (file.empty() || !gfx::LocateShapeFrame(file.data(), file.size(), frame, f)) return {0, 0};
        return {f.width, f.height};
    };
    std::set<int> checked;
    for (const Nation& n : kNations) {
        ASSERT_NE(LoadOobFile(n.code), nullptr) << int(n.code);
        for (int e = 1; e < kOobUnitEntries; ++e) {
            const OobUnitEntry u = GetOobUnit(gOobImage, e);
            if (u.name[0] == 0) continue;
            for (int icon : {int(u.iconId), int(u.winterIconId), int(u.desertIconId)}) {
                if (icon <= 0 || !checked.insert(icon).second) continue;
                ASSERT_LT(icon, kIconCount);
                const IconShapePair shapes = kUnitIconShapes[size_t(icon)];
                const auto hull = frameSize(shapes.hull);
                EXPECT_GT(hull.first * hull.second, 1) << "icon " << icon << " hull shape " << shapes.hull;
                if (shapes.turret >= 0) {
                    EXPECT_GT(frameSize(shapes.turret).first, 0)
                        << "icon " << icon << " turret shape " << shapes.turret;
                }
            }
        }
    }
    // Icon 23 has a hull of its own in set 7 and no turret; its seasonal icons have the usual pairs.
    for (int icon : {23, 123, 223})
        EXPECT_EQ(checked.count(icon), 1u) << "icon " << icon << " is a sample unit's";
    EXPECT_GT(checked.size(), 60u);
}

} // namespace
