// A battle of each source the game plays, saved as a player saves it and resumed in a program started
// again in the same folder: each row plays from the opening menu through the real screens to its first
// orders turn, saves there, and a second run resumes the save from the opening menu's list. A PBEM game
// (and a tournament once started) is saved by the game itself into its PBEM slot at each hand-over; the
// second run plays both players at this one folder from PBEM GAMES, player 1 through his first turn,
// whose file holds the placed flags, to player 2's orders of that turn. The resumed
// battle must be the saved one: its turn and phase, each side's units, and every objective flag where it
// stood, those of unused victory hexes at their off-map mark included.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/app/menuitems_fixture.h"
#include "game/campaign/rebuild.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/nations.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/menus/openingmenu.h"
#include "game/setup/setupstate.h"
#include "game/shell/text.h"
#include "platform/forms/messages.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/resumerun_fixture.h"
#include "testkit/samplerun_fixture.h"
#include "testkit/testkit.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/startup.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;
using menuitems::Click;
using menuitems::Item;
using menuitems::Labelled;

// Where a row's battle comes from.
enum class From { kUserCampaign, kScenario, kEditorScenario, kGeneratedCampaign, kPbemScenario, kTournament };

struct Source {
    const char* name;
    From from;
    int16_t scenarioSlot; // the scenario list's slot a scenario row starts
    bool byScenarioUtility; // the scenario is rewritten by the scenario utility first
    int16_t saveSlot;       // the saved games slot the player saves into
    bool unusedHexes;       // the battle leaves victory hexes unused
    bool atOrders = true;   // saved at the orders turn it resumes at (a PBEM set-up goes on to it)
};
// A failing row is named by its source.
[[maybe_unused]] void PrintTo(const Source& s, std::ostream* os) {
    *os << s.name;
}
bool IsPbem(const Source& s) {
    return s.from == From::kPbemScenario || s.from == From::kTournament;
}
bool FromEditor(const Source& s) {
    return s.from == From::kEditorScenario || s.from == From::kTournament;
}


// The editor's buttons, the save lists' first row and the scenario list's LOAD.
constexpr int16_t kEdLoad = 1500, kEdSave = 1501, kEdTourney = 1906, kEdAuto0 = 1300, kEdAuto1 = 1301,
                  kEdExit = 198;
constexpr int16_t kSaveListFirstRow = 2, kScenarioListFirstRow = 500, kScenarioListLoad = 800;
// The slot the editor's scenario is saved into.
constexpr int16_t kEditorSlot = 5;
// The generated campaign's set-up screen.
constexpr int16_t kSetupContinue = 199, kBattlesDown = 301, kFirstPlayerFlag = 1000;

std::vector<std::string> gTexts;
void CatchText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    if (text && gTexts.size() < 4000) gTexts.push_back(text);
}
bool Shown(const std::string& part) {
    for (const std::string& t : gTexts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

const char* const kPasswords[2] = {"Alpha1", "Bravo2"};
// The password of the side whose player the prompt asks for.
const char* PromptedPassword() {
    const std::string side1 = std::string(NationName(gScenario.nation[1])) + " player enter";
    return Shown(side1) && gScenario.nation[0] != gScenario.nation[1] ? kPasswords[1] : kPasswords[0];
}
// The security menu, as its side's player answers it: the password, then Continue.
void SecurityMenu(int& step, int16_t side) {
    if (step == 0) {
        step = 1;
        Click(Item(4));
    } else if (step == 1) {
        step = 2;
        sc::TypeText(kPasswords[side]);
        sc::Key(winsys::VK_RETURN);
    } else {
        Click(Item(2));
    }
}

using testkit::ReadBattleNote;
using testkit::WriteBattleNote;
enum : size_t {
    kStatus = testkit::kNoteStatus,
    kTurn = testkit::kNoteTurn,
    kPhase = testkit::kNotePhase,
    kOnMap0 = testkit::kNoteOnMap0,
    kOnMap1 = testkit::kNoteOnMap1,
    kInUse0 = testkit::kNoteInUse0,
    kInUse1 = testkit::kNoteInUse1,
    kAtMark = testkit::kNoteAtMark,
    kFlags = testkit::kNoteFlags,
};

// What a stuck run leaves for the test: the screen's items.
void NoteStuck(const char* file, const char* where) {
    if (FILE* f = std::fopen(file, "w")) {
        std::fprintf(f, "%s: ", where);
        if (gScreenMenu.slot >= 0 && MenuIsActive(&gScreenMenu))
            for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
                std::fprintf(f, "%d:%s ", i->id, i->label);
        std::fprintf(f, "phase %d turn %d texts:", int(gScenario.phase), int(gScenario.turn));
        for (size_t i = gTexts.size() > 12 ? gTexts.size() - 12 : 0; i < gTexts.size(); ++i)
            std::fprintf(f, " [%s]", gTexts[i].c_str());
        std::fprintf(f, "\n");
        std::fclose(f);
    }
    testkit::SaveLastFrame(std::string("saveresume_stuck_") + where);
}

// With SAVERESUME_TRACE naming a file, each new screen's items are written to it: the road a row
// took, for the one who changes it.
void Trace() {
    const char* file = std::getenv("SAVERESUME_TRACE");
    if (!file) return;
    static std::string last;
    std::string labels;
    if (gScreenMenu.slot >= 0 && MenuIsActive(&gScreenMenu))
        for (const MenuItem* i = gScreenMenu.firstItem; i && labels.size() < 200; i = i->next)
            labels += std::to_string(i->id) + ":" + i->label + " ";
    if (labels == last) return;
    last = labels;
    if (FILE* f = std::fopen(file, "a")) {
        std::fprintf(f, "phase %d turn %d | %s\n", int(gScenario.phase), int(gScenario.turn), labels.c_str());
        std::fclose(f);
    }
}

// ---- the first run: from the opening menu to the first orders turn, and the player's save ----

struct Play {
    Source src{};
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool opened = false, picked = false, started = false;
    // The editor's steps, one a pass.
    int editorStep = 0, listStep = 0;
    bool editorDone = false;
    // The generated campaign.
    bool generated = false, setupDone = false, bought = false;
    // The save: 0 not yet, 1 asked on the orders map, 2 row picked, 3 name given.
    int saving = 0, editorSaving = 0;
    // The PBEM game: player 2 made a player, player 1's password typed.
    bool controlSet = false;
    int passwordStep = 0;
    int passes = 0;
};
Play gPlay;

void PlayPoll();
void NextPlay(uint32_t ms) {
    sc::Wait(ms);
    sc::Call(PlayPoll);
}

void OpeningMenu(Play& p) {
    const Source& s = p.src;
    switch (s.from) {
    case From::kUserCampaign:
        if (!p.opened) {
            p.opened = true;
            Click(Labelled("CAMPAIGNS"));
        }
        return;
    case From::kGeneratedCampaign:
        if (!p.opened) {
            p.opened = true;
            Click(Labelled("CAMPAIGNS"));
        }
        return;
    case From::kTournament:
    case From::kEditorScenario:
        if (!p.editorDone) {
            if (!p.opened) {
                p.opened = true;
                Click(Labelled("EDITOR"));
            }
            return;
        }
        [[fallthrough]];
    case From::kScenario:
    case From::kPbemScenario: {
        // The menu opens on the scenario list.
        const int16_t slot = s.from == From::kEditorScenario ? kEditorSlot : s.scenarioSlot;
        if (!p.picked) {
            p.picked = true;
            Click(Item(int16_t(kMenuFirstRow + slot)));
        } else if (!p.started) {
            p.started = true;
            Click(Labelled("START"));
        }
        return;
    }
    }
}

// The editor: a scenario of the sample folder loaded for its map, victory hexes and forces, both sides
// deployed again by AUTO, saved into its own slot (or as a tournament, with player 2's password), and
// EXIT.
void Editor(Play& p) {
    switch (p.editorStep++) {
    case 0: Click(Item(kEdLoad)); break;
    case 1: Click(Item(kEdAuto0)); break;
    case 2: Click(Item(kEdAuto1)); break;
    case 3: Click(Item(p.src.from == From::kTournament ? kEdTourney : kEdSave)); break;
    default:
        p.editorDone = true;
        p.picked = p.started = false;
        Click(Item(kEdExit));
        break;
    }
}

void PlayPoll() {
    Play& p = gPlay;
    ++p.passes;
    if (std::chrono::steady_clock::now() - p.start > std::chrono::seconds(90)) {
        NoteStuck("first_stuck.txt", "first");
        sc::CloseWindow();
        return;
    }
    uint32_t wait = 40;
    Trace();
    const bool tournamentSaved = p.src.from == From::kTournament && p.editorDone;
    if (IsPbem(p.src) && (p.saving == 3 || tournamentSaved) && Labelled("BATTLE") && Labelled("EXIT")) {
        // Player 1's set-up went into the PBEM slot for player 2, or the editor wrote the
        // tournament: the run ends at the opening menu.
        char name[64];
        std::snprintf(name, sizeof name,
                      tournamentSaved ? "Tournaments/KfTScn%3.3d.dat" : "PBEM Games/KfEml%3.3d.dat",
                      int(tournamentSaved ? kEditorSlot : p.src.saveSlot));
        WriteBattleNote("first_saved.txt", fs::exists(name) ? 1 : 0);
        sc::CloseWindow();
        return;
    } else if (Labelled("BATTLE") && Labelled("EXIT") && Labelled("CAMPAIGNS")) {
        OpeningMenu(p);
    } else if (p.src.from == From::kGeneratedCampaign && Labelled("GENERATE") && Labelled("CANCEL")) {
        if (!p.generated) {
            p.generated = true;
            Click(Labelled("GENERATE"));
        }
    } else if (p.src.from == From::kUserCampaign && Labelled("START") && Labelled("The Varn Corridor")) {
        if (!p.picked) {
            p.picked = true;
            Click(Labelled("The Varn Corridor"));
        } else if (!p.started) {
            p.started = true;
            Click(Labelled("START"));
        }
    } else if (Item(kSetupContinue) && Item(kBattlesDown) && Item(kFirstPlayerFlag)) {
        if (!p.setupDone) {
            p.setupDone = true;
            Click(Item(kSetupContinue));
        }
    } else if (Item(kEdLoad) && Item(kEdSave) && Item(kEdAuto0)) {
        Editor(p);
        wait = 100;
    } else if (Item(kScenarioListLoad) && Labelled("LOAD")) {
        // The editor's scenario list: the row of the sample scenario, then LOAD.
        if (p.listStep++ == 0)
            Click(Item(int16_t(kScenarioListFirstRow + p.src.scenarioSlot)));
        else
            Click(Item(kScenarioListLoad));
    } else if (Labelled("EXIT") && Labelled("NEXT") && !Item(kScenarioListLoad)) {
        // A save list: the editor's scenario list or the saved games. The row, then its name as
        // offered.
        const bool scenarioList = FromEditor(p.src) && !p.editorDone;
        const int16_t slot = scenarioList ? kEditorSlot : p.src.saveSlot;
        int& step = scenarioList ? p.editorSaving : p.saving;
        if (step == 0 || step == 1) {
            step = 2;
            gTexts.clear();
            Click(Item(int16_t(kSaveListFirstRow + slot)));
        } else if (step == 2) {
            // The name: a game's is offered and kept, a new scenario's is typed.
            step = 3;
            if (IsPbem(p.src)) WriteBattleNote("first_run.txt", 0); // the battle as it is written
            if (scenarioList) sc::TypeText("Editor battle");
            sc::Key(winsys::VK_RETURN);
        }

    } else if (Item(3) && (Labelled("Start") || Labelled("Go On"))) {
        Click(Item(3));
    } else if (Labelled("BUY") && Labelled("EXIT") && !Labelled("DONE")) {
        if (!p.bought) {
            p.bought = true;
            Click(Labelled("BUY"));
        } else {
            Click(Labelled("EXIT"));
        }
    } else if (Labelled("DONE") && Labelled("ARMOUR")) {
        // The generated campaign's core purchase needs a formation: ARMOUR, then its first entry.
        const MenuItem* armour = Labelled("ARMOUR");
        if (gCorePurchase == 1 && !p.bought && !(armour->state & kItemPressed))
            Click(armour);
        else if (gCorePurchase == 1 && !p.bought && Item(2))
            Click(Item(2));
        else
            Click(Labelled("DONE"));
    } else if (Item(kRebuildContinue) && Item(kRebuildFixAll)) {
        Click(Item(kRebuildContinue));
    } else if (Labelled("HUMAN DEPLOY") && Labelled("QUIT DEPLOY")) {
        Click(Labelled("QUIT DEPLOY"));
    } else if (Item(810) && Item(215) && Item(21)) {
        Click(Item(21)); // the deployment map, left as the line-up stands
    } else if (Item(199) && Labelled("Continue")) {
        // Who plays which side: as it stands, or for a PBEM game player 2 made a player too.
        if (IsPbem(p.src) && !p.controlSet) {
            p.controlSet = true;
            Click(Item(182));
        } else {
            Click(Item(199));
        }
    } else if (Labelled("Password") && Item(4) && Item(2) && Labelled("Continue")) {
        SecurityMenu(p.passwordStep, FromEditor(p.src) ? 1 : 0); // the tournament's player 2
    } else if (Shown("player enter your password")) {
        const char* password = PromptedPassword();
        gTexts.clear();
        sc::TypeText(password);
        sc::Key(winsys::VK_RETURN);
    } else if (Labelled("START TURN")) {
        Click(Labelled("START TURN"));
    } else if (Item(219) && Item(26) && Item(786) && IsPbem(p.src)) {
        // A PBEM game saves itself as its player starts his turn: the file as the game writes it.
        char name[64];
        std::snprintf(name, sizeof name, "PBEM Games/KfEml%3.3d.dat", int(p.src.saveSlot));
        WriteBattleNote("first_run.txt", 0);
        WriteBattleNote("first_saved.txt", fs::exists(name) ? 1 : 0);
        sc::CloseWindow();
        return;
    } else if (Item(219) && Item(26) && Item(786)) {
        if (p.saving == 0) {
            // The first orders turn: noted as it stands, then the map's own SAVE GAME.
            WriteBattleNote("first_run.txt", 0);
            p.saving = 1;
            Click(Item(22));
        } else if (p.saving >= 2) {
            char name[64];
            std::snprintf(name, sizeof name, "saved games/KfSv%3.3d.dat", int(p.src.saveSlot));
            WriteBattleNote("first_saved.txt", fs::exists(name) ? 1 : 0);
            sc::CloseWindow();
            return;
        }
    }
    NextPlay(wait);
}

// ---- the second run: the save picked from the opening menu's list and started ----

struct Resume {
    Source src{};
    int listClicks = 0;
    bool picked = false, started = false;
    int polls = 0, passwordStep = 0, exchanges = 0, saveStep = 0;
    int firstOrders = -1, endTries = 0; // the exchange of player 1's first orders
};
Resume gResume;

void ResumePoll() {
    Resume& r = gResume;
    Trace();
    if (++r.polls > 2000) {
        NoteStuck("resume_stuck.txt", "resume");
        sc::CloseWindow();
        return;
    }
    if (Shown("Save game failed to load !!!")) {
        WriteBattleNote("resumed_run.txt", -1);
        sc::CloseWindow();
        return;
    }
    if (Labelled("BATTLE") && Labelled("EXIT") && Labelled("START")) {
        // The list button cycles from the scenarios: SAVED GAMES first.
        // A tournament is started from TOURNAMENTS, then goes on as a PBEM game.
        const bool tournament = r.src.from == From::kTournament;
        const int clicks = tournament && r.exchanges == 0 ? 3 : IsPbem(r.src) ? 2 : 1;
        if (r.listClicks < clicks) {
            static const char* const kButtons[3] = {"SAVED GAMES", "PBEM GAMES", "TOURNAMENTS"};
            Click(Labelled(kButtons[r.listClicks % 3]));
            ++r.listClicks;
        } else if (!r.picked) {
            r.picked = true;
            Click(Item(int16_t(kMenuFirstRow + (tournament && r.exchanges == 0 ? kEditorSlot : r.src.saveSlot))));
        } else if (!r.started) {
            r.started = true;
            Click(Labelled("START"));
        } else if (IsPbem(r.src) && r.exchanges < 8) {
            // The file went on to the other player, here at the same folder: he starts it in turn.
            ++r.exchanges;
            r.picked = r.started = false;
            r.passwordStep = 0;
            // The tournament went into its PBEM slot: from TOURNAMENTS on to PBEM GAMES.
            if (r.src.from == From::kTournament && r.exchanges == 1) r.listClicks = 0;

        }
    } else if (Item(199) && Labelled("Continue")) {
        Click(Item(199));
    } else if (Item(3) && (Labelled("Start") || Labelled("Go On"))) {
        Click(Item(3));
    } else if (Labelled("Password") && Item(4) && Item(2) && Labelled("Continue")) {
        // A PBEM game's player 2 sets his first; a tournament's player 1 sets his as he starts it.
        const bool tournament = r.src.from == From::kTournament;
        SecurityMenu(r.passwordStep, (r.exchanges == 0) != tournament ? 1 : 0);
    } else if (Shown("player enter your password")) {
        const char* password = PromptedPassword();
        gTexts.clear();
        sc::TypeText(password);
        sc::Key(winsys::VK_RETURN);
    } else if (Labelled("EXIT") && Labelled("NEXT")) {
        // The tournament's start: the PBEM slot, its name as offered.
        if (r.saveStep == 0) {
            r.saveStep = 1;
            Click(Item(int16_t(kSaveListFirstRow + r.src.saveSlot)));
        } else if (r.saveStep == 1) {
            r.saveStep = 2;
            sc::Key(winsys::VK_RETURN);
        }
    } else if (Labelled("DONE") && Labelled("ARMOUR")) {
        Click(Labelled("DONE"));
    } else if (Labelled("HUMAN DEPLOY") && Labelled("QUIT DEPLOY")) {
        Click(Labelled("QUIT DEPLOY"));
    } else if (Item(810) && Item(215) && Item(21)) {
        Click(Item(21));
    } else if (Shown("Press any key to continue game")) {
        gTexts.clear();
        sc::Key(winsys::VK_SPACE);
    } else if (Labelled("START TURN")) {
        Click(Labelled("START TURN"));
    } else if (Item(219) && Item(26) && Item(786)) {
        // A PBEM game's player 1 ends his first turn, whose file, saved as he started it with the
        // flags placed, goes to player 2; player 2's orders from that file are the ones noted.
        if (IsPbem(r.src) && (r.firstOrders < 0 || r.firstOrders == r.exchanges)) {
            r.firstOrders = r.exchanges;
            if (Shown("Do you want to end your turn now? Y/N")) {
                gTexts.clear();
                sc::Char('y');
            } else if (r.endTries++ % 20 == 0) {
                gTexts.clear();
                Click(Item(26));
            }
        } else {
            WriteBattleNote("resumed_run.txt", 1);
            testkit::SaveLastFrame(std::string("saveresume_") + r.src.name);
            sc::CloseWindow();
            return;
        }
    }
    sc::Wait(40);
    sc::Call(ResumePoll);
}

// ---- the table ----

class SaveResume : public testkit::SampleFolderRun, public ::testing::WithParamInterface<Source> {
  protected:
    SaveResume() : SampleFolderRun("saveresume_test", 240000) {}
    void SetUp() override {
        SampleFolderRun::SetUp();
        gTextDrawHook = CatchText;
    }
};

// Each run is a child process: the close button ends the process at once.
TEST_P(SaveResume, TheSavedBattleResumesAsItWasSaved) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const Source src = GetParam();
    if (src.byScenarioUtility) {
        // The scenario utility loads the sample scenario, renames a unit and saves it, as its user does.
        EXPECT_EXIT(
            {
                forms::ScriptedMessageBoxes boxes;
                scenutil::StartGameData();
                scenutil::Fixer fixer;
                fixer.FillScenarioNames();
                fixer.ListClick(src.scenarioSlot);
                fixer.Load();
                if (fixer.loadedSlot != src.scenarioSlot) std::_Exit(4);
                for (int row = 1; row <= kUnitSlots; ++row)
                    if (fixer.grid.Cell(scenutil::kColName, row) != scenutil::kInactive) {
                        fixer.grid.SetCell(scenutil::kColName, row, "Bridge Guard");
                        break;
                    }
                boxes.Answer(forms::BoxAnswer::Ok);
                std::_Exit(fixer.Save() ? 0 : 5);
            },
            ::testing::ExitedWithCode(0), "");
    }
    testkit::RunGameInChild([&src] {
        gPlay = Play{};
        gPlay.src = src;
        gTexts.clear();
        NextPlay(100);
    });
    for (const char* stuck : {"first_stuck.txt", "resume_stuck.txt"})
        if (FILE* f = std::fopen(stuck, "r")) {
            char line[4000] = {};
            while (std::fgets(line, sizeof line, f)) ADD_FAILURE() << line;
            std::fclose(f);
        }
    const std::vector<int> saved = ReadBattleNote("first_run.txt");
    ASSERT_EQ(ReadBattleNote("first_saved.txt")[kStatus], 1) << "the save list wrote the slot";
    if (src.atOrders) {
        EXPECT_EQ(saved[kTurn], 1) << "the first orders turn";
        EXPECT_GT(saved[kOnMap0], 0);
        EXPECT_GT(saved[kOnMap1], 0);
    }
    if (src.unusedHexes && src.atOrders) {
        EXPECT_GT(saved[kAtMark], 0) << "flags of unused victory hexes at their mark";
    }
    EXPECT_LT(saved[kAtMark], kObjFlagCount) << "flags of used victory hexes on the map";

    testkit::RunGameInChild([&src] {
        gResume = Resume{};
        gResume.src = src;
        gTexts.clear();
        sc::Wait(100);
        sc::Call(ResumePoll);
    });
    if (FILE* f = std::fopen("resume_stuck.txt", "r")) {
        char line[4000] = {};
        while (std::fgets(line, sizeof line, f)) ADD_FAILURE() << line;
        std::fclose(f);
    }
    const std::vector<int> resumed = ReadBattleNote("resumed_run.txt");
    std::printf("%s: saved turn %d phase %d, on the map %d/%d, units %d/%d, flags at the mark %d\n", src.name,
                saved[kTurn], saved[kPhase], saved[kOnMap0], saved[kOnMap1], saved[kInUse0], saved[kInUse1],
                saved[kAtMark]);
    ASSERT_EQ(resumed[kStatus], 1) << "-1: the save was refused; -9: no orders map";
    std::printf("%s: resumed turn %d phase %d, on the map %d/%d, units %d/%d, flags at the mark %d\n", src.name,
                resumed[kTurn], resumed[kPhase], resumed[kOnMap0], resumed[kOnMap1], resumed[kInUse0],
                resumed[kInUse1], resumed[kAtMark]);
    const char* what[kFlags] = {"", "turn", "phase", "side 0 on the map", "side 1 on the map", "side 0's units",
                                "side 1's units", "flags at the mark"};
    if (!src.atOrders) {
        // The set-up sent to player 2 comes back to the orders of its first turn with its forces.
        EXPECT_EQ(resumed[kTurn], 1);
        for (size_t i : {kInUse0, kInUse1})
            EXPECT_EQ(resumed[i], saved[i]) << what[i];
        EXPECT_GT(resumed[kAtMark], 0) << "flags of unused victory hexes at their mark";
        EXPECT_LT(resumed[kAtMark], kObjFlagCount) << "flags of used victory hexes on the map";
        return;
    }
    for (size_t i = kTurn; i < kFlags; ++i)
        EXPECT_EQ(resumed[i], saved[i]) << what[i];
    for (int k = 0; k < kObjFlagCount; ++k) {
        EXPECT_EQ(resumed[kFlags + 2 * k], saved[kFlags + 2 * k]) << "flag " << k << " x";
        EXPECT_EQ(resumed[kFlags + 2 * k + 1], saved[kFlags + 2 * k + 1]) << "flag " << k << " y";
    }
}

const Source kSources[] = {
    {"UserCampaignNode", From::kUserCampaign, -1, false, 1, true},
    {"SampleScenario", From::kScenario, 0, false, 2, true},
    {"EditorScenario", From::kEditorScenario, 1, false, 3, true},
    {"ScenarioUtilityScenario", From::kScenario, 2, true, 4, true},
    // A generated battle uses every victory hex.
    {"GeneratedCampaignBattle", From::kGeneratedCampaign, -1, false, 5, false},
    // Both sides players, player 1's password set: the PBEM slot's file, resumed from PBEM GAMES.
    {"PbemScenario", From::kPbemScenario, 1, false, 6, true, false},
    // Written by the editor with player 2's password, started from TOURNAMENTS into a PBEM slot.
    {"Tournament", From::kTournament, 1, false, 7, true, false},
};
INSTANTIATE_TEST_SUITE_P(EachSource, SaveResume, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& i) { return std::string(i.param.name); });

} // namespace
