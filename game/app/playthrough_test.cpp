// Whole single battles from the opening menu on the sample game folder, played through the real
// screens by script as a player would: the setup screen, the purchase screens, the deployment map,
// the orders map, the computer's turns, the battle report and back to the opening menu's EXIT.
// No screen on the way is replaced by a double. The frames of every screen are saved to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/ai/computerturn.h"
#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/app/menuitems_fixture.h"
#include "game/battleui/deploymap.h"
#include "game/battleui/deployplace.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/unitorder.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/setup/newbattle.h"
#include "game/setup/purchase.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "game/turn/movecost.h"
#include "game/turn/pathfind.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/calllog.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;
using menuitems::Click;
using menuitems::Item;
using menuitems::Labelled;

// Clicks the map hex, which must be in view on the map pane.
bool ClickHex(int16_t x, int16_t y, int button = 0) {
    int16_t px = 0, py = 0;
    HexToPixelCentre(int16_t(x - gViewX), int16_t(y - gViewY), px, py);
    const int sx = gPaneRects[0][0] + px, sy = gPaneRects[0][1] + py;
    int16_t hx = -1, hy = -1, pct = 0;
    if (!PixelToHex(0, sx, sy, hx, hy, pct) || hx != x || hy != y) return false;
    sc::Click(sx, sy, button);
    return true;
}

// A player scrolls the map to the hex before clicking on it.
void BringIntoView(int16_t x, int16_t y, int16_t side) {
    CentreViewOnHex(x, y, false, side);
    DrawMapView(false, side);
}

bool OnOpeningMenu() {
    return Labelled("BATTLE") && Labelled("EXIT");
}
// The preferences screen's step buttons: decrease is the item's number plus 101, a switch plus 1.
constexpr int16_t kMapWidthDown = 33 + 101, kMapHeightDown = 41 + 101, kPointsDown = 36 + 101,
                  kAnimationSwitch = 6 + 1;
bool OnPreferences() {
    return Labelled("EXIT") && Item(kMapWidthDown) && Item(kPointsDown);
}
bool OnSetupScreen() {
    return Labelled("CONTINUE") && Labelled("PREFERENCES");
}
bool OnPurchaseScreen() {
    return Labelled("DONE") && Labelled("ARMOUR");
}
bool OnFormationPurchase() {
    return Labelled("BUY") && Labelled("EXIT") && !Labelled("DONE");
}
bool OnDeployPhaseMenu() {
    return Labelled("HUMAN DEPLOY") && Labelled("QUIT DEPLOY");
}
bool OnDeployMap() {
    return Item(810) && Item(215) && Item(21);
}
bool OnOrdersPhaseMenu() {
    return Labelled("START TURN");
}
bool OnOrdersMap() {
    return Item(219) && Item(26) && Item(786);
}
bool OnReport() {
    return Labelled("View Map") && Labelled("Continue") && Labelled("Player 1");
}

bool OnMap(int16_t u) {
    return gLoc[u].x >= 0 && gLoc[u].x < gMaxX && gLoc[u].y >= 0 && gLoc[u].y < gMaxY;
}
bool Live(int16_t u, int16_t side) {
    return gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].status <= kStatusRouted;
}
int ShotsOf(int16_t u) {
    int n = 0;
    for (int s = 0; s < 4; ++s)
        n += gUnit[u].shots[s];
    return n;
}

// What a run met on its way, and the script's place in it.
struct Road {
    std::string tag;
    bool human = false;            // player 1 is played by the script
    bool endFromOrdersMap = false; // the human ends the game after three turns of orders
    int menuPolls = 0;
    int outcomePolls = 0; // passes that saw the outcome text after the report
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool battleClicked = false, setupSeen = false, summarySaved = false, purchaseSeen = false,
         formationSeen = false, deployPhaseSeen = false, deployMapSeen = false, ordersPhaseSeen = false,
         reportSeen = false, backAtMenu = false;
    bool battleOver = false;         // the report was left, or the game ended without one
    std::vector<int16_t> prefClicks; // the preferences screen's clicks, -1 its EXIT
    size_t prefStep = 0;
    int formationsBought = 0;
    int unitsBought = 0;     // units of side 0 after the purchase, the force HQ included
    int unitsBefore = 0;     // on the formation purchase screen, before BUY
    bool boughtHere = false; // BUY clicked on the open formation purchase screen
    int pagesVisited = 0;    // purchase pages the script has bought on
    int deployed = 0;        // units placed by hand
    int deployTries = 0;
    int16_t inHand = -1;
    int16_t placeX = -1, placeY = -1;
    // The orders map, per human turn.
    int turnsGiven = 0; // turns with a move ordered
    bool movingTurn = false;
    bool lookFirst = false; // a turn without moves begins with a click on a unit
    int lastTurn = -1;
    int step = 0;
    int tries = 0;
    int16_t mover = -1, moveX = -1, moveY = -1, fromX = -1, fromY = -1;
    int16_t shooter = -1, target = -1;
    int shotsBefore = 0;
    int moves = 0, fired = 0;
    std::string enemyPlaces; // side 1's unit places at the last human turn
    int computerMoved = 0;   // human turns that found side 1's units moved since the last
    int turnAtReport = 0;
    int noReportAtMenu = -1;
    int turnsEnded = 0; // human turns ended on the orders map
    int mapWidth = 0, mapHeight = 0;
    int unitsAtReport[2] = {0, 0};
    int32_t computerTurnsAtReport = 0;
    std::set<int> orderTurns; // turns the human gave orders in
    std::set<int> barTurns;   // turn numbers the bottom bar's header showed
};
Road gRoad;
std::function<void()> gPoll;

void Next(uint32_t ms) {
    sc::Wait(ms);
    sc::Call([] {
        if (gPoll) gPoll();
    });
}

// The texts drawn lately, caught by a hook that hands every text on to the hook it found (the
// recorder keeps the texts of a turn for its replay).
std::string gDrawn;
TextDrawHook gFoundHook = nullptr;
void CatchText(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* map, const char* text) {
    int turn = 0;
    if (text && pane == gPanes[3] && std::sscanf(text, " Turn %d ", &turn) == 1) gRoad.barTurns.insert(turn);
    if (gDrawn.size() > 4096) gDrawn.erase(0, 2048);
    gDrawn += text ? text : "";
    gDrawn += '\n';
    if (gFoundHook) gFoundHook(pane, x, y, map, text);
}
void CatchTexts() {
    if (gTextDrawHook == CatchText) return;
    gFoundHook = gTextDrawHook;
    gTextDrawHook = CatchText;
}

// A side-0 unit the script can order about: on the map, ready, not carried, able to move.
int16_t PickMover(int skip) {
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        if (!Live(u, 0) || !OnMap(u) || gUnit[u].carriedBy >= 0 || gUnit[u].speed == 0) continue;
        if (gUnit[u].status != kStatusReady || gUnit[u].finished) continue;
        if (skip-- > 0) continue;
        return u;
    }
    return -1;
}

// An empty hex one or two steps from the unit that the unit may enter.
bool PickFreeHexNear(int16_t u, int16_t& x, int16_t& y) {
    BuildOccupancyMap(0);
    for (int16_t count : {2, 1})
        for (int16_t d = 0; d < 6; ++d) {
            int16_t cx = -1, cy = -1;
            HexStep(d, count, gLoc[u].x, gLoc[u].y, cx, cy);
            if (cx < 1 || cy < 1 || cx >= gMaxX - 1 || cy >= gMaxY - 1) continue;
            if (CountAllUnitsAtHex(cx, cy) != 0 || IsImpassableCost(MoveCost(cx, cy, u, 0))) continue;
            x = cx;
            y = cy;
            return true;
        }
    return false;
}

// A seen enemy of a side-0 unit that has shots, as the fire order by a click wants.
bool PickShot(int16_t& shooter, int16_t& target) {
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        if (!Live(u, 0) || !OnMap(u) || gUnit[u].carriedBy >= 0) continue;
        for (int16_t e = 0; e < gUnitCount && e < kUnitSlots; ++e) {
            if (!Live(e, 1) || !OnMap(e) || gUnit[e].carriedBy >= 0 || gLoc[e].hidden) continue;
            if (gLosList[u][e] != 1) continue;
            shooter = u;
            target = e;
            return true;
        }
    }
    return false;
}

// One human turn on the orders map, a step per poll: in the first three turns select a unit and
// move it, in every turn fire at a seen enemy when there is one, then end the turn (or, after the
// third, the game when the script is told to).
void PlayOrdersTurn() {
    Road& r = gRoad;
    if (gScenario.turn != r.lastTurn) {
        r.lastTurn = gScenario.turn;
        r.orderTurns.insert(gScenario.turn);
        // Where the computer's units stand now, against where they stood at the last human turn.
        std::string places;
        for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].side == 1)
                places += std::to_string(gLoc[u].x) + "," + std::to_string(gLoc[u].y) + " ";
        if (!r.enemyPlaces.empty() && places != r.enemyPlaces) ++r.computerMoved;
        r.enemyPlaces = places;
        r.tries = 0;
        // Moves for three turns; after them the script only fires when it sees a target.
        r.movingTurn = r.turnsGiven < 3;
        r.step = r.movingTurn ? 0 : 4;
        r.lookFirst = !r.movingTurn;
        if (r.movingTurn) {
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_orders_turn" + std::to_string(gScenario.turn) +
                                                "_" + r.tag)
                             .empty());
        }
    }
    if (r.step >= 9) {
        // The end of the turn (or of the game): the button, then y at its question; again when the
        // question or the end never came.
        const int16_t end = r.endFromOrdersMap && r.turnsGiven >= 3 ? 219 : 26;
        const char* question =
            end == 26 ? "Do you want to end your turn now? Y/N" : "Do you really want to end the game  Y/N ";
        if (r.step == 9) {
            if (r.tries == 0) ++r.turnsEnded;
            gDrawn.clear();
            Click(Item(end));
            r.step = 10;
            r.tries = 0;
        } else if (r.step == 10 && gDrawn.find(question) != std::string::npos) {
            sc::Char('y');
            r.step = 11;
            r.tries = 0;
        } else if (++r.tries > 100) {
            r.step = 9;
        }
        return;
    }
    switch (r.step) {
    case 0: { // pick a unit and bring it into view
        r.mover = PickMover(r.tries);
        if (r.mover < 0) {
            r.step = 4;
            break;
        }
        BringIntoView(gLoc[r.mover].x, gLoc[r.mover].y, 0);
        r.step = 1;
        break;
    }
    case 1: // select it with a click
        if (gOrdersUnit != r.mover) ClickHex(gLoc[r.mover].x, gLoc[r.mover].y);
        r.step = 2;
        break;
    case 2: // click an empty hex beside it
        EXPECT_EQ(gOrdersUnit, r.mover) << "a click on an own unit selects it";
        if (gOrdersUnit != r.mover || !PickFreeHexNear(r.mover, r.moveX, r.moveY)) {
            ++r.tries;
            r.step = r.tries < 6 ? 0 : 4;
            break;
        }
        r.fromX = gLoc[r.mover].x;
        r.fromY = gLoc[r.mover].y;
        BringIntoView(r.fromX, r.fromY, 0);
        if (!ClickHex(r.moveX, r.moveY)) {
            ++r.tries;
            r.step = 0;
            break;
        }
        r.step = 3;
        break;
    case 3: // the move happened (or the unit was stopped on the way, or lost)
        if (gLoc[r.mover].x != r.fromX || gLoc[r.mover].y != r.fromY) {
            ++r.moves;
            r.step = 4;
        } else if (++r.tries < 6) {
            r.step = 0;
        } else {
            r.step = 4;
        }
        break;
    case 4: // fire when an enemy is seen
        if (r.lookFirst) {
            // In a turn without moves, first a look at a unit: the click redraws the map and its bar.
            r.lookFirst = false;
            int16_t u = PickMover(0);
            if (u >= 0 && u == gOrdersUnit) u = PickMover(1);
            if (u >= 0) {
                BringIntoView(gLoc[u].x, gLoc[u].y, 0);
                ClickHex(gLoc[u].x, gLoc[u].y);
            }
            break;
        }
        if (!PickShot(r.shooter, r.target)) {
            r.step = 8;
            break;
        }
        BringIntoView(gLoc[r.shooter].x, gLoc[r.shooter].y, 0);
        r.step = 5;
        break;
    case 5:
        if (gOrdersUnit != r.shooter) ClickHex(gLoc[r.shooter].x, gLoc[r.shooter].y);
        r.step = 6;
        break;
    case 6:
        r.shotsBefore = ShotsOf(r.shooter);
        BringIntoView(gLoc[r.target].x, gLoc[r.target].y, 0);
        if (gOrdersUnit != r.shooter || !ClickHex(gLoc[r.target].x, gLoc[r.target].y)) {
            r.step = 8;
            break;
        }
        r.step = 7;
        break;
    case 7:
        if (ShotsOf(r.shooter) > r.shotsBefore || gUnit[r.shooter].fireOrder == uint16_t(r.target)) {
            if (r.fired++ == 0) {
                EXPECT_FALSE(testkit::SaveLastFrame("playthrough_orders_fire_" + r.tag).empty());
            }
        }
        r.step = 8;
        break;
    case 8:
        if (r.movingTurn) {
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_orders_given" + std::to_string(gScenario.turn) +
                                                "_" + r.tag)
                             .empty());
            ++r.turnsGiven;
        }
        // The end of the turn, or after the third the end of the game, each confirmed with y.
        r.step = 9;
        r.tries = 0;
        r.battleOver = r.endFromOrdersMap && r.turnsGiven >= 3;
        break;
    default:
        break;
    }
}

// One poll of the script: looks at the screen that is up and does what the player would there.
void Poll() {
    Road& r = gRoad;
    // Combat's display pauses run the virtual clock fast: the limit is the real time taken.
    if (std::chrono::steady_clock::now() - r.start > std::chrono::seconds(240)) {
        std::string items;
        if (gScreenMenu.slot >= 0)
            for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
                items += std::to_string(i->id) + ":" + i->label + " ";
        ADD_FAILURE() << "the run never came back to the opening menu; turn " << int(gScenario.turn)
                      << ", phase " << int(gScenario.phase) << ", menu " << items;
        testkit::SaveLastFrame("playthrough_stuck_" + r.tag);
        testkit::AbandonRun("the run never came back to the opening menu");
    }
    uint32_t wait = 20;
    CatchTexts();
    if (OnOpeningMenu()) {
        // BATTLE again when the click came before the menu was up (the last run's menu looks alike).
        if (!r.setupSeen && !r.battleOver && r.menuPolls++ % 50 == 0) {
            if (!r.battleClicked) {
                EXPECT_FALSE(testkit::SaveLastFrame("playthrough_menu_" + r.tag).empty());
            }
            r.battleClicked = true;
            Click(Labelled("BATTLE"));
        } else if (r.battleOver) {
            r.backAtMenu = true;
            r.noReportAtMenu = gNoBattleReport;
            Click(Labelled("EXIT"));
            return;
        }
    } else if (OnPreferences()) {
        // A smaller map, fewer points for player 1 and no animation, to keep the battle short.
        if (r.prefClicks.empty()) {
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_preferences_" + r.tag).empty());
            for (int i = 0; i < 6; ++i)
                r.prefClicks.push_back(kMapWidthDown);
            for (int i = 0; i < 4; ++i)
                r.prefClicks.push_back(kMapHeightDown);
            for (int i = 0; i < 34; ++i)
                r.prefClicks.push_back(kPointsDown);
            r.prefClicks.push_back(kAnimationSwitch);
            r.prefClicks.push_back(-1);
        }
        if (r.prefStep < r.prefClicks.size()) {
            const int16_t id = r.prefClicks[r.prefStep++];
            Click(id < 0 ? Labelled("EXIT") : Item(id));
        }
    } else if (OnSetupScreen() && r.prefStep == 0) {
        Click(Item(209)); // MAP SIZE opens the preferences
        wait = 100;
    } else if (OnSetupScreen()) {
        if (!r.setupSeen) {
            r.setupSeen = true;
            if (!r.human) {
                // Player 1 played, bought and deployed by the computer too.
                Click(Item(180));
                sc::Wait(50);
                Click(Item(380));
                sc::Wait(50);
                Click(Item(480));
                wait = 300;
            }
        } else {
            EXPECT_EQ(gCompSide, r.human ? 1 : 3);
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_setup_" + r.tag).empty());
            Click(Labelled("CONTINUE"));
            // The battle's summary shows for three seconds after the location is chosen.
            wait = 1500;
            r.summarySaved = false;
        }
    } else if (r.setupSeen && !r.summarySaved && !r.purchaseSeen) {
        r.summarySaved = true;
        EXPECT_FALSE(testkit::SaveLastFrame("playthrough_summary_" + r.tag).empty());
        wait = 20;
    } else if (OnFormationPurchase()) {
        if (!r.boughtHere) {
            if (!r.formationSeen) {
                r.formationSeen = true;
                EXPECT_FALSE(testkit::SaveLastFrame("playthrough_formation_purchase_" + r.tag).empty());
            }
            r.unitsBefore = CountUnits(0);
            r.boughtHere = true;
            Click(Labelled("BUY"));
        } else {
            EXPECT_GT(CountUnits(0), r.unitsBefore) << "BUY bought the formation's units";
            if (CountUnits(0) > r.unitsBefore) ++r.formationsBought;
            r.boughtHere = false;
            Click(Labelled("EXIT"));
        }
    } else if (OnPurchaseScreen()) {
        if (!r.purchaseSeen) {
            r.purchaseSeen = true;
            EXPECT_TRUE(r.human) << "only a human side buys on the purchase screen";
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_purchase_" + r.tag).empty());
        }
        // A formation of the ARMOUR page, then one of the INFANTRY page, then DONE.
        static const char* const kPages[] = {"ARMOUR", "INFANTRY"};
        if (r.pagesVisited < 2) {
            const MenuItem* page = Labelled(kPages[r.pagesVisited]);
            if (page && !(page->state & kItemPressed)) {
                Click(page);
            } else if (const MenuItem* row = Item(2)) {
                ++r.pagesVisited;
                Click(row);
            } else {
                ++r.pagesVisited; // nothing on this page at the battle date
            }
            wait = 30;
        } else {
            r.unitsBought = CountUnits(0);
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_purchase_done_" + r.tag).empty());
            Click(Labelled("DONE"));
            wait = 30;
        }
    } else if (OnDeployPhaseMenu()) {
        if (!r.deployPhaseSeen) {
            r.deployPhaseSeen = true;
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_deployphase_" + r.tag).empty());
            Click(Labelled("HUMAN DEPLOY"));
        } else {
            Click(Labelled("QUIT DEPLOY"));
        }
        wait = 30;
    } else if (OnDeployMap()) {
        if (!r.deployMapSeen) {
            r.deployMapSeen = true;
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_deploymap_" + r.tag).empty());
        }
        if (r.inHand >= 0) {
            if (gLoc[r.inHand].x == r.placeX && gLoc[r.inHand].y == r.placeY) ++r.deployed;
            r.inHand = -1;
        }
        // Two units placed by hand in the zone; the rest stay where they were lined up.
        const int16_t u = DeploymentScreenUnit();
        if (r.deployed >= 2 || u < 0 || ++r.deployTries > 40) {
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_deployed_" + r.tag).empty());
            Click(Item(21)); // back to the deploy phase menu
            wait = 30;
        } else {
            // A free hex of the zone a few columns inside the line, a row per try.
            const int16_t line = DeploymentLineColumn(0);
            const int16_t step = InDeploymentZone(0, int16_t(line - 1)) ? -1 : 1;
            const int16_t x = int16_t(line + step * (3 + r.deployTries % 4));
            const int16_t y = int16_t(gMaxY / 2 - 6 + 3 * r.deployTries % 12);
            BuildOccupancyMap(0);
            if (x > 0 && x < gMaxX - 1 && MayPlaceOnColumn(0, u, x) && CountAllUnitsAtHex(x, y) == 0 &&
                !IsImpassableCost(MoveCost(x, y, u, 0))) {
                BringIntoView(x, y, 0);
                if (ClickHex(x, y)) {
                    r.inHand = u;
                    r.placeX = x;
                    r.placeY = y;
                }
            }
        }
    } else if (OnOrdersPhaseMenu()) {
        if (!r.ordersPhaseSeen) {
            r.ordersPhaseSeen = true;
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_ordersphase_" + r.tag).empty());
        }
        Click(Labelled("START TURN"));
        wait = 30;
    } else if (OnOrdersMap()) {
        PlayOrdersTurn();
        wait = 20;
    } else if (OnReport()) {
        if (!r.reportSeen) {
            r.reportSeen = true;
            r.turnAtReport = gScenario.turn;
            r.mapWidth = gMaxX;
            for (int u = 0; u < gUnitCount && u < kUnitSlots; ++u)
                if (gUnit[u].inUse == 1 && gUnit[u].side < 2) ++r.unitsAtReport[gUnit[u].side];
            r.mapHeight = gMaxY;
            r.computerTurnsAtReport = gComputerTurnCalls;
        } else if (!r.battleOver) {
            // A pass later, when the report has been presented.
            EXPECT_FALSE(testkit::SaveLastFrame("playthrough_report_" + r.tag).empty());
            r.battleOver = true;
            Click(Labelled("Continue"));
        }
        wait = 30;
    } else if (r.reportSeen) {
        // The outcome text after the report, or the way back to the menu.
        for (const char* b : {"Go On", "Go on", "Continue"})
            if (const MenuItem* i = Labelled(b)) {
                if (r.outcomePolls++ == 1) {
                    EXPECT_FALSE(testkit::SaveLastFrame("playthrough_outcome_" + r.tag).empty());
                    Click(i);
                } else if (r.outcomePolls > 1) {
                    Click(i);
                }
                break;
            }
    }
    Next(wait);
}

// The names of the stand-ins called during a run.
std::set<std::string> gStandInNames;
void NoteStandIn(const char* name, int) {
    gStandInNames.insert(name);
}

class Playthrough : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testkit::NewScratchFolder("playthrough_test");
        ASSERT_TRUE(testkit::WriteSampleGameFolder(dir_));
        old_ = fs::current_path();
        fs::current_path(dir_);
        winsys::SelectBackend(winsys::Backend::Scripted);
        sc::Reset();
        sc::SetMetrics(1920, 1050, 4, 1920, 1080);
        sc::SetWatchdog(60000);
        sc::KeepFrames(1); // only the last frame is saved
        gStandInCalls.clear();
    }
    void TearDown() override {
        gPoll = nullptr;
        gTextDrawHook = nullptr;
        gFoundHook = nullptr;
        fs::current_path(old_);
        testkit::RemoveScratchFolder(dir_);
        sc::Reset();
    }
    // Runs the game with the script until it exits; true when it came back to the opening menu.
    void Run() {
        gStandInHook = NoteStandIn;
        gStandInNames.clear();
        gPoll = Poll;
        computerTurnsBefore_ = gComputerTurnCalls;
        Next(100);
        EXPECT_EQ(WinMain(), 0);
        EXPECT_EQ(GameExitCode(), 0);
        gPoll = nullptr;
        gStandInHook = nullptr;
        std::string names;
        for (const std::string& n : gStandInNames)
            names += n + " ";
        std::printf("%s: stand-ins called: %s\n", gRoad.tag.c_str(), names.c_str());
        // Every subsystem on the battle's road is built: nothing on it is stood in.
        for (const std::string& n : gStandInNames)
            ADD_FAILURE() << n << " is still stood in on the battle's road";
    }
    fs::path dir_, old_;
    int32_t computerTurnsBefore_ = 0;
};

// Player 1 against the computer: the human buys two formations, deploys two units by hand, gives
// orders for three turns, then ends its turns until the battle is over and the report comes.
TEST_F(Playthrough, HumanAgainstTheComputerFromTheOpeningMenuToTheReport) {
    gRoad = Road{};
    gRoad.tag = "human";
    gRoad.human = true;
    Run();
    const Road& r = gRoad;
    EXPECT_TRUE(r.setupSeen);
    EXPECT_TRUE(r.purchaseSeen);
    EXPECT_TRUE(r.formationSeen);
    EXPECT_EQ(r.formationsBought, 2);
    EXPECT_GT(r.unitsBought, 1) << "the bought formations' units besides the force HQ";
    EXPECT_TRUE(r.deployPhaseSeen);
    EXPECT_TRUE(r.deployMapSeen);
    EXPECT_EQ(r.deployed, 2);
    EXPECT_TRUE(r.ordersPhaseSeen);
    EXPECT_EQ(r.turnsGiven, 3);
    EXPECT_GT(r.turnsEnded, 3) << "the human ended its turns to the battle's end";
    EXPECT_GE(r.moves, 1) << "a human order moved a unit";
    EXPECT_TRUE(r.reportSeen);
    EXPECT_GE(r.computerTurnsAtReport - computerTurnsBefore_, 2 * r.turnsEnded - 1)
        << "the computer played its turns";
    EXPECT_GE(r.computerMoved, 1) << "and moved its units";
    // The bar's header showed the turn of every turn of orders, so the player saw it count on.
    EXPECT_GT(r.orderTurns.size(), 3u);
    for (int turn : r.orderTurns)
        EXPECT_EQ(r.barTurns.count(turn), 1u) << "turn " << turn << " never on the bottom bar";
    EXPECT_TRUE(r.backAtMenu);
    std::printf(
        "human: %d turns of orders, %d ended, %d moves, %d shots ordered, %d computer turns (%d with moves), "
        "%d units bought\n",
        r.turnsGiven, r.turnsEnded, r.moves, r.fired, int(r.computerTurnsAtReport - computerTurnsBefore_),
        r.computerMoved, r.unitsBought);
}

// Ending the game from the orders map after three turns of orders: it is over at once, without the
// battle report, and the opening menu comes back.
TEST_F(Playthrough, HumanEndsTheGameFromTheOrdersMap) {
    gRoad = Road{};
    gRoad.tag = "human_ends";
    gRoad.human = true;
    gRoad.endFromOrdersMap = true;
    Run();
    const Road& r = gRoad;
    EXPECT_EQ(r.turnsGiven, 3);
    EXPECT_GE(r.moves, 1);
    EXPECT_EQ(r.lastTurn, 3) << "no fourth turn";
    EXPECT_EQ(r.noReportAtMenu, 1) << "the battle was ended by the player";
    EXPECT_FALSE(r.reportSeen) << "a game the player ended shows no report";
    EXPECT_GE(gComputerTurnCalls - computerTurnsBefore_, 2) << "the computer played its turns in between";
    EXPECT_TRUE(r.backAtMenu);
}

// Both players played by the computer: from the opening menu to the report and back.
TEST_F(Playthrough, ComputerAgainstComputerFromTheOpeningMenuToTheReport) {
    gRoad = Road{};
    gRoad.tag = "computer";
    Run();
    const Road& r = gRoad;
    EXPECT_TRUE(r.setupSeen);
    EXPECT_FALSE(r.purchaseSeen);
    EXPECT_FALSE(r.deployPhaseSeen);
    EXPECT_FALSE(r.ordersPhaseSeen);
    EXPECT_EQ(r.turnsGiven, 0);
    EXPECT_TRUE(r.reportSeen);
    EXPECT_GT(r.turnAtReport, 1);
    EXPECT_EQ(r.mapWidth, 40) << "the map size set in the preferences";
    EXPECT_EQ(r.mapHeight, 40);
    // Side 1 has no half of the turn in which side 0's half decided the battle.
    EXPECT_GE(r.computerTurnsAtReport - computerTurnsBefore_, 2 * (r.turnAtReport - 1) - 1)
        << "both sides played every turn";
    EXPECT_TRUE(r.backAtMenu);
    EXPECT_GT(r.unitsAtReport[0], 1) << "the computer bought player 1's force";
    EXPECT_GT(r.unitsAtReport[1], 1) << "and player 2's";
}

} // namespace
