// Two humans play one battle from the opening menu of the sample game folder, through the real
// screens on the scripted back end: at one machine, handing over through saved games, and by PBEM
// turn files carried between two game folders, each side behind its password. A scripted player
// looks at the screen in front of him and answers it as a person would; the frames of the key
// screens are saved for looking at.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/app/menuitems_fixture.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/files/turnfile_fixture.h"
#include "game/forces/emptybattle.h"
#include "game/forces/formations.h"
#include "game/map/mapview.h"
#include "game/menus/openingmenu.h"
#include "game/menus/savelists.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;
using menuitems::Click;
using menuitems::Item;
using menuitems::Labelled;

// ---- what is on the screen ----

bool IdLabelled(int16_t id, const char* label) {
    const MenuItem* i = Item(id);
    return i && std::strcmp(i->label, label) == 0;
}
// An item of a screen whose menu is built but not taking clicks: a password prompt stands before it.
bool BuiltBehindPrompt(const char* label) {
    if (MenuIsActive(&gScreenMenu)) return false;
    for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
        if (std::strcmp(i->label, label) == 0) return true;
    return false;
}
// A line typed as a person types it, key after key, and Enter; the frame before Enter is saved
// under the name given.
void Frame(const std::string& name);
void Type(const std::string& text, const std::string& frame = "") {
    for (char c : text) {
        sc::TypeText(std::string(1, c));
        sc::Wait(40);
    }
    if (!frame.empty()) sc::Call([frame] { Frame(frame); });
    sc::Key(winsys::VK_RETURN);
}

// ---- the scripted player ----

// What one sitting at the machine does, and what it saw.
struct Sitting {
    std::string tag;                 // frame names
    std::deque<std::string> menu;    // opening menu steps: "BATTLE", "LOAD <comment>", "EXIT"
    std::string password[2];         // typed at each side's security menu and password prompts
    int wrongPasswords = 0;          // typed wrong at the next prompts before the right one
    int saveSlot = 1;                // the row chosen on the save lists
    std::string saveName;            // the name typed there
    int saveAndLeaveSide = -1;       // this side's next orders-phase menu: SAVE GAME, then EXIT GAME
    int battleLength = 0;            // put into the scenario at the first chance (shortens the battle)
    int moveSide = -1;               // this side's next orders map: the current unit is moved first
    int saveAndLeaveDeploySide = -1; // this side's deploy phase menu, once deployed: SAVE GAME, EXIT GAME
    std::string initialPassword;     // the tournament organiser's password for player 2, to prove

    // Seen.
    std::vector<std::string> screens;       // each screen once per visit, in order
    std::vector<std::pair<int, int>> saves; // phase and turn at each save from a save list
    std::vector<std::pair<int, int>> loads; // phase and turn of each game loaded
    int prompts = 0;                        // password prompts answered
    int bought[2] = {0, 0};                 // formations bought per side
    bool reported = false;
    int reportTurn = 0;
    int securityMessages = 0;               // messages of the turn security on loading
    std::vector<std::string> securityTexts; // their texts
    std::string noForces;                   // the notice of a side with no units, while it stands
    int proofs = 0;                         // the organiser's password proved
    bool proofAsked = false;                // the proof's screen is up
    int16_t movedUnit = -1;                 // the unit ordered to move, from where to where
    std::pair<int, int> movedFrom, movedTo;
    bool moveSeen = false;
    std::vector<std::pair<int, int>> side1Saved, side1Loaded; // side 1 deployed, and after the load
    bool exited = false;

    // Per visit.
    bool buying = false, autoDeployed = false, savedHere = false, passwordTyped = false, starting = false;
    int polls = 0, cycles = 0, frames = 0;
};

Sitting* gSitting = nullptr;

// The texts a player reads that the screens' menus do not tell: the turn security's messages and
// the title of the proof of the tournament's initial password. The hook hands every text on to
// the one it found (the recorder puts in its own).
TextDrawHook gFoundHook = nullptr;
void CatchText(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* map, const char* text) {
    if (gSitting && text) {
        const std::string t = text;
        if (t.rfind("Security - ", 0) == 0) gSitting->securityTexts.push_back(t);
        if (t == "PLAYER 2 INITIAL PASSWORD") gSitting->proofAsked = true;
        if (t.find("has no units for this battle:") != std::string::npos) gSitting->noForces = t;
    }
    if (gFoundHook) gFoundHook(pane, x, y, map, text);
}
void CatchTexts() {
    if (gTextDrawHook == CatchText) return;
    gFoundHook = gTextDrawHook;
    gTextDrawHook = CatchText;
}

void Frame(const std::string& name) {
    EXPECT_FALSE(testkit::SaveLastFrame("twoplayer_" + gSitting->tag + "_" + name).empty());
}

void Seen(const std::string& screen) {
    Sitting& s = *gSitting;
    if (s.screens.empty() || s.screens.back() != screen) s.screens.push_back(screen);
}

void Poll();
void Next(uint32_t wait) {
    sc::Wait(wait);
    sc::Call(Poll);
}

void OnOpeningMenu(Sitting& s) {
    Seen("menu");
    if (s.starting) {
        // START did not leave the menu: a message of the turn security waits for a key.
        s.starting = false;
        ++s.securityMessages;
        Frame("security_message");
        sc::Key(winsys::VK_SPACE);
        Next(500);
        return;
    }
    if (s.menu.empty()) {
        ADD_FAILURE() << s.tag << ": back at the opening menu with nothing left to do";
        s.menu.push_back("EXIT");
    }
    const std::string step = s.menu.front();
    if (step == "EXIT") {
        Frame("menu_exit");
        s.menu.pop_front();
        s.exited = true;
        Click(Labelled("EXIT"));
        return; // the game ends: no more polls
    }
    if (step == "BATTLE") {
        s.menu.pop_front();
        Click(Labelled("BATTLE"));
        Next(300);
        return;
    }
    // LOAD: the row that shows the comment, on whichever list holds it.
    const std::string comment = step.substr(5);
    for (int16_t r = 0; r < 25; ++r) {
        if (!IdLabelled(int16_t(kMenuFirstRow + r), comment.c_str())) continue;
        Click(Item(int16_t(kMenuFirstRow + r)));
        sc::Wait(100);
        sc::Call([] { Frame("load_list_" + std::to_string(gSitting->frames++)); });
        Click(Item(kMenuStart));
        s.starting = true;
        s.menu.pop_front();
        s.cycles = 0;
        Next(500);
        return;
    }
    // The first button steps through the saved games, PBEM games and tournaments.
    if (++s.cycles > 6) {
        ADD_FAILURE() << s.tag << ": no list shows \"" << comment << "\"";
        s.menu.assign({"EXIT"});
    } else {
        for (int16_t id : {kMenuSavedGames, kMenuPbemGames, kMenuTournaments})
            if (const MenuItem* i = Item(id)) Click(i);
    }
    Next(200);
}

void OnSetupScreen() {
    Seen("setup");
    // Both players human, both buying and deploying their own forces.
    for (int16_t id : {182, 382, 482}) {
        Click(Item(id));
        sc::Wait(60);
    }
    sc::Call([] {
        EXPECT_EQ(gCompSide, 2);
        EXPECT_EQ(gCompBuy[0] + gCompBuy[1], 0);
        EXPECT_EQ(gCompDeploy[0] + gCompDeploy[1], 0);
        Frame("setup");
    });
    Click(Item(199)); // CONTINUE
    Next(4000);       // the battle summary stands for three seconds
}

// Side 0 buys while the phase is still 0; side 1 at phase 6.
int BuyingSide() {
    return gScenario.phase == 0 ? 0 : 1;
}

void OnPurchase(Sitting& s) {
    Seen("purchase");
    if (s.bought[BuyingSide()] == 0) {
        // The first formation of the list, then back here.
        s.buying = true;
        Click(Item(2));
        Next(200);
        return;
    }
    Frame("purchase_" + std::to_string(BuyingSide()));
    Click(Labelled("DONE"));
    Next(300);
}

void OnFormationBuy(Sitting& s) {
    Seen("formation");
    if (s.buying) {
        s.buying = false;
        ++s.bought[BuyingSide()];
        Click(Labelled("BUY"));
        sc::Wait(100);
    }
    Click(Labelled("EXIT")); // the formation screen's own, back to the purchase screen
    Next(300);
}

void OnSecurityMenu(Sitting& s) {
    Seen("security");
    // Player 1's comes at phase 6, or 222 when a tournament or a two-player scenario starts.
    const int side = gScenario.phase == 6 || gScenario.phase == 222 ? 0 : 1;
    if (side == 0 && s.battleLength > 0) {
        gScenario.length = uint8_t(s.battleLength);
        s.battleLength = 0;
    }
    const std::string& password = s.password[side];
    if (!password.empty() && !s.passwordTyped) {
        s.passwordTyped = true;
        Click(Labelled("Password"));
        sc::Wait(100);
        Type(password);
        Next(300);
        return;
    }
    Frame("security_" + std::to_string(side));
    s.passwordTyped = false;
    Click(Labelled("Continue"));
    Next(300);
}

// Where the side's units stand, unit by unit.
std::vector<std::pair<int, int>> Positions(int side) {
    std::vector<std::pair<int, int>> at;
    for (int u = 0; u < gUnitCount && u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side) at.push_back({int(gLoc[u].x), int(gLoc[u].y)});
    return at;
}

void OnSaveList(Sitting& s) {
    Seen("savelist");
    if (gScenario.phase == 7) s.side1Saved = Positions(1);
    Frame("savelist_" + std::to_string(s.frames++));
    const int16_t row = int16_t(2 + s.saveSlot);
    const bool named = IdLabelled(row, s.saveName.c_str());
    s.saves.push_back({gScenario.phase, gScenario.turn});
    Click(Item(row));
    sc::Wait(100);
    if (!named) {
        // The offered name is the generated one: the player types his own over it.
        for (int k = 0; k < 40; ++k) {
            sc::Key(winsys::VK_BACK);
            sc::Wait(40);
        }
        Type(s.saveName, "savelist_name");
    } else {
        sc::Key(winsys::VK_RETURN);
    }
    Next(500);
}

void OnDeployMenu(Sitting& s) {
    Seen("deploy");
    if (gViewSide == 0 && s.side1Loaded.empty()) s.side1Loaded = Positions(1);
    if (!s.autoDeployed) {
        s.autoDeployed = true;
        Click(Labelled("AUTO DEPLOY"));
        Next(500);
        return;
    }
    if (s.saveAndLeaveDeploySide == gViewSide) {
        if (!s.savedHere) {
            s.savedHere = true;
            Click(Labelled("SAVE GAME"));
            Next(300);
            return;
        }
        s.saveAndLeaveDeploySide = -1;
        s.savedHere = false;
        s.autoDeployed = false;
        Frame("deploy_exit");
        Click(Labelled("EXIT GAME"));
        sc::Wait(100);
        sc::Key('Y');
        Next(500);
        return;
    }
    Frame("deploy_" + std::to_string(gViewSide));
    s.autoDeployed = false;
    Click(Labelled("QUIT DEPLOY"));
    Next(500);
}

void OnDeployMap() {
    Seen("deploymap");
    Frame("deploymap_" + std::to_string(gViewSide));
    sc::Key('Q'); // quit the deployment map
    Next(300);
}

void OnOrdersMenu(Sitting& s) {
    Seen("orders");
    if (s.battleLength > 0) {
        gScenario.length = uint8_t(s.battleLength);
        s.battleLength = 0;
    }
    if (s.saveAndLeaveSide == gViewSide) {
        if (!s.savedHere) {
            s.savedHere = true;
            Click(Labelled("SAVE GAME"));
            Next(300);
            return;
        }
        s.saveAndLeaveSide = -1;
        s.savedHere = false;
        Frame("orders_exit");
        Click(Labelled("EXIT GAME"));
        sc::Wait(100);
        sc::Key('Y');
        Next(500);
        return;
    }
    Frame("orders_" + std::to_string(gViewSide) + "_turn" + std::to_string(gScenario.turn));
    Click(Labelled("START TURN"));
    Next(500);
}

// A move order for the current unit: a click on a free hex in view two rows away (or one).
bool OrderAMove(Sitting& s) {
    const int16_t u = gOrdersUnit;
    if (u < 0 || u >= kUnitSlots || gUnit[u].inUse != 1) return false;
    const int16_t x = gLoc[u].x, y = gLoc[u].y;
    static const int16_t kSteps[][2] = {{0, 2}, {0, -2}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 1}, {0, -1}};
    for (const auto& d : kSteps) {
        const int16_t tx = int16_t(x + d[0]), ty = int16_t(y + d[1]);
        if (tx < 0 || ty < 0 || tx >= gMaxX || ty >= gMaxY) continue;
        int16_t px, py, hx = -1, hy = -1, pct = 0;
        HexToPixelCentre(int16_t(tx - gViewX), int16_t(ty - gViewY), px, py);
        const int sx = gPaneRects[0][0] + px, sy = gPaneRects[0][1] + py;
        if (!PixelToHex(0, sx, sy, hx, hy, pct) || hx != tx || hy != ty) continue;
        s.movedUnit = u;
        s.movedFrom = {x, y};
        sc::Wait(2500); // a PBEM game's map opens with its security report for two seconds
        sc::Click(sx, sy);
        return true;
    }
    return false;
}

void OnOrdersMap(Sitting& s) {
    Seen("ordersmap");
    if (s.moveSide == gViewSide && s.movedUnit < 0) {
        EXPECT_TRUE(OrderAMove(s)) << "no hex in view to move to";
        s.moveSide = -1;
        Next(1500);
        return;
    }
    if (s.movedUnit >= 0 && !s.moveSeen) {
        s.moveSeen = true;
        s.movedTo = {int(gLoc[s.movedUnit].x), int(gLoc[s.movedUnit].y)};
    }
    Frame("ordersmap_" + std::to_string(gViewSide) + "_turn" + std::to_string(gScenario.turn));
    sc::Wait(2500); // the PBEM security report stands two seconds when the map opens
    sc::Key('Q');   // end the turn
    sc::Wait(100);
    sc::Key('Y');
    Next(1000);
}

void OnPasswordPrompt(Sitting& s) {
    Seen("prompt");
    ++s.prompts;
    const int side = gViewSide & 1;
    Frame("prompt_" + std::to_string(side) + "_" + std::to_string(s.frames++));
    if (s.password[side].empty()) ADD_FAILURE() << s.tag << ": asked for side " << side << "'s password";
    if (s.wrongPasswords > 0) {
        --s.wrongPasswords;
        Type("wrong");
        sc::Wait(1000); // the refusal stands two seconds
        sc::Call([] { Frame("prompt_refused"); });
        Next(2000);
        return;
    }
    Type(s.password[side]);
    Next(500);
}

// Player 2 of a tournament proves the organiser's password before he sets his own.
void OnProof(Sitting& s) {
    Seen("proof");
    s.proofAsked = false;
    ++s.proofs;
    Frame("proof");
    if (s.initialPassword.empty()) ADD_FAILURE() << s.tag << ": asked for the tournament's initial password";
    Type(s.initialPassword);
    Next(500);
}

void OnReport(Sitting& s) {
    Seen("report");
    if (!s.reported) {
        Frame("report");
        s.reportTurn = gScenario.turn;
    }
    s.reported = true;
    const MenuItem* c = Item(9999);
    Click(c ? c : Labelled("View Map"));
    Next(300);
}

void Poll() {
    Sitting& s = *gSitting;
    if (++s.polls > 1500) {
        ADD_FAILURE() << s.tag
                      << ": the sitting never ended; screens: " << ::testing::PrintToString(s.screens);
        testkit::AbandonRun(s.tag + " never ended");
    }
    CatchTexts();
    if (!s.noForces.empty()) {
        // The battle is refused for want of units: a fault of the battle played here.
        ADD_FAILURE() << s.tag << ": \"" << s.noForces << "\"";
        Frame("no_forces");
        s.noForces.clear();
        sc::Key(winsys::VK_SPACE);
        return Next(500);
    }
    if (IdLabelled(kMenuStart, "START") && Labelled("BATTLE")) return OnOpeningMenu(s);
    s.starting = false;
    if (Labelled("View Map")) return OnReport(s);
    if (Labelled("CONTINUE") && Item(182)) return OnSetupScreen();
    if (Labelled("BUY") && Labelled("EXIT")) return OnFormationBuy(s);
    if (Labelled("DONE") && Labelled("ARMOUR")) return OnPurchase(s);
    if (Labelled("Password") && Labelled("Continue")) return OnSecurityMenu(s);
    if (IdLabelled(101, "NEXT") && IdLabelled(kEscapeId, "EXIT")) return OnSaveList(s);
    if (Labelled("QUIT DEPLOY")) return OnDeployMenu(s);
    if (Item(21) && Item(810)) return OnDeployMap();
    if (Labelled("START TURN")) return OnOrdersMenu(s);
    if (Item(26) && Item(219)) return OnOrdersMap(s);
    if (BuiltBehindPrompt("START TURN") || BuiltBehindPrompt("QUIT DEPLOY")) return OnPasswordPrompt(s);
    if (s.proofAsked) return OnProof(s);
    for (const char* b : {"Go On", "Go on", "Continue"})
        if (const MenuItem* i = Labelled(b)) {
            Seen(b);
            Click(i);
            return Next(300);
        }
    if (s.polls % 100 == 0) Frame("unknown_" + std::to_string(s.polls));
    Next(200);
}

// ---- the machine ----

struct SecurityCheck {
    int16_t code;
    uint8_t phase, turn;
    PbemBlock block;
};
std::vector<SecurityCheck> gChecks;

// The phase and turn of every game the opening menu loads.
bool RecordedLoad(int16_t slot, bool pbem) {
    const bool ok = LoadSavedGameSlot(slot, pbem);
    EXPECT_TRUE(ok) << "slot " << slot;
    if (gSitting) gSitting->loads.push_back({gScenario.phase, gScenario.turn});
    return ok;
}

int16_t RecordedCheck(int32_t slot) {
    const int16_t code = CheckPbemTurnSecurity(slot);
    gChecks.push_back({code, gScenario.phase, gScenario.turn, gPbemBlock});
    return code;
}

class TwoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testkit::NewScratchFolder("twoplayer_test");
        ASSERT_TRUE(testkit::WriteSampleGameFolder(root_ / "a"));
        old_ = fs::current_path();
        gChecks.clear();
        gMenuTurnSecurityCheck = RecordedCheck;
        gMenuLoadSavedGame = RecordedLoad;
    }
    void TearDown() override {
        if (gTextDrawHook == CatchText) gTextDrawHook = gFoundHook;
        gMenuTurnSecurityCheck = CheckPbemTurnSecurity;
        gMenuLoadSavedGame = LoadSavedGameSlot;
        gSitting = nullptr;
        fs::current_path(old_);
        testkit::RemoveScratchFolder(root_);
        sc::Reset();
    }
    // One run of the program in the folder, from its start to EXIT on the opening menu. Nothing of
    // the last run is kept in memory, as after a new start of the program.
    void Sit(const fs::path& folder, Sitting& s) {
        ClearBattleTables();
        gEmail = {};
        gPbemBlock = {};
        fs::current_path(folder);
        winsys::SelectBackend(winsys::Backend::Scripted);
        sc::Reset();
        sc::SetMetrics(1920, 1050, 4, 1920, 1080);
        sc::SetWatchdog(60000);
        sc::KeepFrames(1);
        gSitting = &s;
        Next(100);
        EXPECT_EQ(WinMain(), 0) << s.tag;
        EXPECT_EQ(GameExitCode(), 0) << s.tag;
        EXPECT_TRUE(s.exited) << s.tag << ": " << ::testing::PrintToString(s.screens);
        EXPECT_TRUE(s.menu.empty()) << s.tag;
        fs::current_path(old_);
    }
    fs::path root_, old_;
};

// Set-up and side 0's purchase, a save; side 1's purchase and deployment, a save; side 0's
// deployment and turn, then side 1 saves from his orders-phase menu and leaves. A new start of the
// program loads that save and plays on to the battle report.
TEST_F(TwoPlayerTest, AtOneMachineThroughSavedGames) {
    const fs::path folder = root_ / "a";
    Sitting first;
    first.tag = "hotseat";
    first.menu = {"BATTLE", "LOAD hot seat", "LOAD hot seat", "EXIT"};
    first.saveName = "hot seat";
    first.saveAndLeaveSide = 1;
    first.moveSide = 0;
    Sit(folder, first);
    // Side 0 buys and saves; side 1 buys, deploys and saves; side 0 deploys and moves; side 1
    // saves from his orders-phase menu and leaves.
    const std::vector<std::string> expected = {"menu",      "setup",    "purchase",  "formation", "purchase",
                                               "security",  "savelist", "menu",      "purchase",  "formation",
                                               "purchase",  "deploy",   "deploymap", "deploy",    "savelist",
                                               "menu",      "deploy",   "deploymap", "deploy",    "orders",
                                               "ordersmap", "orders",   "savelist",  "orders",    "menu"};
    EXPECT_EQ(first.screens, expected);
    EXPECT_EQ(first.saves, (std::vector<std::pair<int, int>>{{6, 0}, {7, 0}, {4, 1}}));
    EXPECT_EQ(first.bought[0], 1);
    EXPECT_EQ(first.bought[1], 1);
    EXPECT_EQ(first.loads, (std::vector<std::pair<int, int>>{{6, 0}, {7, 0}}));
    EXPECT_FALSE(first.side1Saved.empty());
    EXPECT_EQ(first.side1Loaded, first.side1Saved) << "side 1's deployment is kept through the save";
    ASSERT_GE(first.movedUnit, 0);
    EXPECT_TRUE(first.moveSeen);
    EXPECT_NE(first.movedTo, first.movedFrom) << "side 0's unit moved on its order";
    EXPECT_FALSE(first.reported) << "an abandoned game is not scored";
    {
        std::ifstream in(folder / "saved games" / "KfSv001.dat", std::ios::binary);
        char head[sizeof kSaveTag] = {};
        in.read(head, sizeof head - 1);
        EXPECT_STREQ(head, kSaveTag) << "a saved game without passwords is written plain";
    }
    EXPECT_TRUE(gChecks.empty()) << "saved games have no turn security";

    Sitting second;
    second.tag = "hotseat_resumed";
    second.menu = {"LOAD hot seat", "EXIT"};
    second.saveName = "hot seat";
    second.battleLength = 1;
    Sit(folder, second);
    EXPECT_EQ(second.loads, (std::vector<std::pair<int, int>>{{4, 1}}));
    ASSERT_GE(second.screens.size(), 4u);
    EXPECT_EQ(second.screens[1], "orders") << "the load resumes side 1's orders";
    EXPECT_TRUE(second.reported) << ::testing::PrintToString(second.screens);
    EXPECT_EQ(second.screens.back(), "menu");
    EXPECT_GE(second.reportTurn, 2) << "side 1 finished turn 1 and the battle went on";
}

} // namespace

namespace {

// What the security check found in each PBEM file loaded: code, phase and turn, the counters and
// the folders of the PBEM block.
struct CheckSeen {
    int code, phase, turn;
    int loads1, loads2, quits1, quits2, failures1, failures2;
    std::string folder1, folder2;
    bool operator==(const CheckSeen&) const = default;
};
void PrintTo(const CheckSeen& c, std::ostream* os) {
    *os << "{code " << c.code << ", phase " << c.phase << ", turn " << c.turn << ", loads " << c.loads1 << "/"
        << c.loads2 << ", quits " << c.quits1 << "/" << c.quits2 << ", fails " << c.failures1 << "/"
        << c.failures2 << ", " << c.folder1 << ", " << c.folder2 << "}";
}

// Player A starts the battle in his folder and sends the PBEM file; player B plays his set-up and
// turns in his own folder; the files go back and forth until the battle is over and both have seen
// the battle report.
TEST_F(TwoPlayerTest, ByPbemTurnFilesBetweenTwoFoldersWithPasswords) {
    const fs::path a = root_ / "a", b = root_ / "b";
    fs::copy(a, b, fs::copy_options::recursive);
    // The player sends the turn file and its comment by mail; the other puts them in his folder.
    auto send = [](const fs::path& from, const fs::path& to) {
        for (const char* f : {"PBEM Games/KfEml002.dat", "PBEM Games/KfEml002.cmt"})
            fs::copy_file(from / f, to / f, fs::copy_options::overwrite_existing);
    };
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // A secured PBEM file lies scrambled on disk: no plain save tag at its start.
    auto scrambled = [&](const fs::path& folder) {
        return bytes(folder / "PBEM Games/KfEml002.dat").compare(0, std::strlen(kSaveTag), kSaveTag) != 0;
    };
    auto playerA = [](const std::string& tag) {
        Sitting s;
        s.tag = "pbem_" + tag;
        s.menu = {"LOAD duel", "EXIT"};
        s.password[0] = "alpha";
        s.saveSlot = 2;
        s.saveName = "duel";
        return s;
    };
    auto playerB = [&](const std::string& tag) {
        Sitting s = playerA(tag);
        s.password[0].clear();
        s.password[1] = "bravo";
        return s;
    };

    Sitting a1 = playerA("a1");
    a1.menu = {"BATTLE", "EXIT"};
    a1.battleLength = 2;
    Sit(a, a1);
    EXPECT_EQ(a1.screens, (std::vector<std::string>{"menu", "setup", "purchase", "formation", "purchase",
                                                    "security", "savelist", "menu"}));
    EXPECT_EQ(a1.saves, (std::vector<std::pair<int, int>>{{6, 0}}));
    ASSERT_TRUE(fs::exists(a / "PBEM Games/KfEml002.dat"));
    EXPECT_TRUE(scrambled(a));
    send(a, b);

    Sitting b1 = playerB("b1");
    b1.wrongPasswords = 1;
    Sit(b, b1);
    EXPECT_EQ(b1.screens, (std::vector<std::string>{"menu", "purchase", "formation", "purchase", "security",
                                                    "prompt", "deploy", "deploymap", "deploy", "menu"}));
    EXPECT_EQ(b1.prompts, 2) << "the wrong password was refused and asked again";
    EXPECT_EQ(b1.bought[1], 1);
    send(b, a);

    Sitting a2 = playerA("a2");
    Sit(a, a2);
    EXPECT_EQ(a2.screens, (std::vector<std::string>{"menu", "prompt", "deploy", "deploymap", "deploy",
                                                    "prompt", "orders", "ordersmap", "menu"}));
    send(a, b);

    const std::string beforeB2 = bytes(b / "PBEM Games/KfEml002.dat");
    Sitting b2 = playerB("b2");
    Sit(b, b2);
    EXPECT_EQ(b2.screens, (std::vector<std::string>{"menu", "prompt", "orders", "ordersmap", "menu"}));
    EXPECT_EQ(b2.securityMessages, 0);

    // Player B puts back the copy he kept from before his turn and plays it again: his folder's
    // store counts a failure and tells him so, and the file he sends tells player A.
    std::ofstream(b / "PBEM Games/KfEml002.dat", std::ios::binary) << beforeB2;
    Sitting replay = playerB("b2_replay");
    Sit(b, replay);
    EXPECT_EQ(replay.screens, (std::vector<std::string>{"menu", "prompt", "orders", "ordersmap", "menu"}));
    EXPECT_EQ(replay.securityTexts,
              (std::vector<std::string>{"Security - Old turn file - failure counted!\n"}));
    send(b, a);

    // Player B empties player A's password in the file he sends (its verifier's first byte, once
    // the file is unscrambled), so that A's turn would open without one: A's folder knows the
    // verifier its player set, and refuses the file before any turn check.
    const std::string honest = bytes(a / "PBEM Games/KfEml002.dat");
    std::ofstream(a / "PBEM Games/KfEml002.dat", std::ios::binary) << turnfile::Edited(
        2, honest, 33, [](uint8_t* e) { reinterpret_cast<EmailRecord*>(e)->password[0][0] = 0; });
    const size_t checksBefore = gChecks.size();
    Sitting zeroed = playerA("a3_zeroed");
    Sit(a, zeroed);
    EXPECT_EQ(zeroed.screens, (std::vector<std::string>{"menu"}));
    EXPECT_EQ(zeroed.securityTexts,
              (std::vector<std::string>{"Security - Player 1 password has been changed!\n"}));
    EXPECT_EQ(gChecks.size(), checksBefore) << "refused before the turn check";
    std::ofstream(a / "PBEM Games/KfEml002.dat", std::ios::binary) << honest;

    // Three wrong passwords: the turn is refused, nothing is saved, and the file plays on later.
    const std::string sent = bytes(a / "PBEM Games/KfEml002.dat");
    Sitting refused = playerA("a3_refused");
    refused.wrongPasswords = 3;
    Sit(a, refused);
    EXPECT_EQ(refused.screens, (std::vector<std::string>{"menu", "prompt", "menu"}));
    EXPECT_EQ(refused.securityMessages, 1) << "\"Security - Has opponent reloaded?\"";
    EXPECT_EQ(refused.prompts, 3);
    EXPECT_EQ(bytes(a / "PBEM Games/KfEml002.dat"), sent) << "a refused turn saves nothing";

    Sitting a3 = playerA("a3");
    Sit(a, a3);
    EXPECT_EQ(a3.screens, (std::vector<std::string>{"menu", "prompt", "orders", "ordersmap", "menu"}));
    EXPECT_EQ(a3.securityMessages, 1);
    send(a, b);

    Sitting b3 = playerB("b3");
    Sit(b, b3);
    EXPECT_TRUE(b3.reported) << "player B's last turn ends the battle: "
                             << ::testing::PrintToString(b3.screens);
    EXPECT_EQ(b3.screens.back(), "menu");
    send(b, a);

    Sitting a4 = playerA("a4");
    Sit(a, a4);
    EXPECT_TRUE(a4.reported) << "the file of the ended battle shows its report: "
                             << ::testing::PrintToString(a4.screens);
    EXPECT_EQ(a4.screens.back(), "menu");
    EXPECT_TRUE(scrambled(a)) << "a load leaves the file scrambled";
    EXPECT_TRUE(scrambled(b));

    // Every file passed the turn security of the folder it arrived in, and its PBEM block carried
    // the counters and both players' folders across.
    std::vector<CheckSeen> seen;
    for (const SecurityCheck& c : gChecks)
        seen.push_back({c.code, c.phase, c.turn, c.block.loads[0], c.block.loads[1], c.block.quits1,
                        c.block.quits2, c.block.failures1, c.block.failures2, c.block.folder1,
                        c.block.folder2});
    const std::string fa = a.string(), fb = b.string();
    const std::vector<CheckSeen> expected = {
        {0, 6, 0, 0, 0, 0, 0, 0, 0, fa, ""}, // B's set-up
        {0, 2, 0, 0, 0, 0, 0, 0, 0, fa, fb}, // A's deployment and turn 1
        {0, 4, 1, 1, 0, 1, 0, 0, 0, fa, fb}, // B's turn 1
        // The old copy: B's store knew one load and one quit more; the failure is counted and the
        // store's counters go on in the file.
        {1, 4, 1, 1, 1, 1, 1, 0, 1, fa, fb},
        {10, 3, 2, 1, 2, 1, 2, 0, 1, fa, fb}, // A's turn 2, refused: "Has opponent reloaded?"
        {10, 3, 2, 1, 2, 1, 2, 0, 1, fa, fb}, // A's turn 2
        {0, 4, 2, 2, 2, 2, 2, 0, 1, fa, fb},  // B's turn 2, the last
        {0, 8, 99, 2, 3, 2, 3, 0, 1, fa, fb}, // the report
    };
    EXPECT_EQ(seen, expected);
}

// A tournament organised with player 2's initial password: player A starts it from the tournament
// list, sets his own password and sends the PBEM file; player B proves the organiser's password on
// his security menu before he sets his own; player A then plays his first turn.
TEST_F(TwoPlayerTest, ATournamentFromTheOpeningMenuHasPlayer2ProveTheOrganisersPassword) {
    const fs::path a = root_ / "a", b = root_ / "b";
    {
        // The organiser saved the sample tournament, its forces ready-made, with the initial
        // password as his screen does (a tournament without units is not fought).
        fs::current_path(a);
        ASSERT_TRUE(CreateBlockHeap(20'000'000));
        ClearScenario();
        gEmail = {};
        ASSERT_TRUE(ReadSaveFile(kSaveTournament, 0, 0, nullptr));
        ASSERT_GT(CountUnits(0), 0);
        ASSERT_GT(CountUnits(1), 0);
        ASSERT_TRUE(SetPbemPassword(1, "init5"));
        gScenario.securityA = gScenario.securityB = kPendingPasswordMark;
        ASSERT_TRUE(WriteSaveFile(kSaveTournament, 1, 0, nullptr));
        std::string comment(200, '\0');
        comment.replace(0, 14, "Organised duel");
        std::ofstream(a / "Tournaments/KfTScn001.cmt", std::ios::binary) << comment;
        DestroyBlockHeap();
        fs::current_path(old_);
    }
    fs::copy(a, b, fs::copy_options::recursive);
    auto send = [](const fs::path& from, const fs::path& to) {
        for (const char* f : {"PBEM Games/KfEml002.dat", "PBEM Games/KfEml002.cmt"})
            fs::copy_file(from / f, to / f, fs::copy_options::overwrite_existing);
    };
    Sitting a1;
    a1.tag = "tournament_a1";
    a1.menu = {"LOAD Organised duel", "EXIT"};
    a1.password[0] = "alpha";
    a1.saveSlot = 2;
    a1.saveName = "duel";
    Sit(a, a1);
    EXPECT_EQ(a1.screens, (std::vector<std::string>{"menu", "security", "savelist", "menu"}));
    send(a, b);

    Sitting b1;
    b1.tag = "tournament_b1";
    b1.menu = {"LOAD duel", "EXIT"};
    b1.password[1] = "bravo";
    b1.initialPassword = "INIT5";
    Sit(b, b1);
    EXPECT_EQ(b1.screens, (std::vector<std::string>{"menu", "proof", "security", "menu"}));
    EXPECT_EQ(b1.proofs, 1);
    {
        // The file he sends holds his own password in place of the organiser's, and no proof waits.
        fs::current_path(b);
        ASSERT_TRUE(CreateBlockHeap(20'000'000));
        gEmail = {};
        ASSERT_TRUE(ReadSaveFile(kSavePbemGame, 2, 0, nullptr));
        EXPECT_TRUE(PbemPasswordMatches(1, "bravo"));
        EXPECT_FALSE(PbemPasswordMatches(1, "init5"));
        EXPECT_NE(uint16_t(gScenario.securityA), kPendingPasswordMark);
        DestroyBlockHeap();
        fs::current_path(old_);
    }
    send(b, a);

    Sitting a2 = a1;
    a2.tag = "tournament_a2";
    a2.menu = {"LOAD duel", "EXIT"};
    a2.screens.clear();
    a2.saves.clear();
    Sit(a, a2);
    EXPECT_EQ(a2.screens, (std::vector<std::string>{"menu", "prompt", "orders", "ordersmap", "menu"}));
    EXPECT_TRUE(a2.securityTexts.empty());
}

// Side 1 saves during his deployment and leaves; the load resumes his deployment, and side 0's
// follows in the same sitting, before the battle is played to its report.
TEST_F(TwoPlayerTest, AtOneMachineASaveDuringDeploymentResumesIt) {
    const fs::path folder = root_ / "a";
    Sitting s;
    s.tag = "hotseat_deploy";
    s.menu = {"BATTLE", "LOAD deploying", "LOAD deploying", "EXIT"};
    s.saveName = "deploying";
    s.saveAndLeaveDeploySide = 1;
    s.battleLength = 1;
    Sit(folder, s);
    EXPECT_EQ(s.saves, (std::vector<std::pair<int, int>>{{6, 0}, {10, 0}}));
    EXPECT_EQ(s.loads, (std::vector<std::pair<int, int>>{{6, 0}, {10, 0}}));
    // Side 0 buys and saves; side 1 buys, deploys, saves while deploying and leaves; the load
    // resumes side 1's deployment, then side 0 deploys and the battle begins.
    const std::vector<std::string> start = {
        "menu",     "setup",     "purchase",  "formation", "purchase",  "security", "savelist", "menu",
        "purchase", "formation", "purchase",  "deploy",    "deploymap", "deploy",   "savelist", "deploy",
        "menu",     "deploy",    "deploymap", "deploy",    "deploymap", "deploy",   "orders"};
    ASSERT_GT(s.screens.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(s.screens.begin(), s.screens.begin() + long(start.size())), start);
    EXPECT_TRUE(s.reported) << ::testing::PrintToString(s.screens);
    EXPECT_EQ(s.screens.back(), "menu");
}

} // namespace
