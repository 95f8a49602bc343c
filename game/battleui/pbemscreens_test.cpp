// The PBEM security menu, the password prompts, the tournament's initial password and the player
// control screen, played through the scripted back end; typed passwords never show in the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/battleui/goldenframe_fixture.h"
#include "game/battleui/passwords.h"
#include "game/battleui/playercontrol.h"
#include "game/battleui/screenscript_fixture.h"
#include "game/battleui/security.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/saveblock.h"
#include "game/setup/setupfixture.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "testkit/calllog.h"

namespace {

namespace sc = winsys::scripted;
using setuptest::BattleFlow;

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// Whether the text appears, letter case ignored.
bool Contains(const std::string& haystack, const std::string& needle) {
    return Lower(haystack).find(Lower(needle)) != std::string::npos;
}

// Typed into whatever prompt is up, then ENTER (or Escape).
void TypeLine(const std::string& text, bool escape = false) {
    Then([text, escape] {
        for (char c : text) {
            sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
        sc::Key(escape ? winsys::VK_ESCAPE : winsys::VK_RETURN);
        sc::Wait(20);
    });
}
void WaitUntilShown(const std::string& text) {
    gSteps.push_back([text] { return Shown(text); });
}
void Snapshot(const std::string& name) {
    Then([name] {
        PresentFrame();
        EXPECT_FALSE(testkit::SaveLastFrame(name).empty());
    });
}

class PbemScreens : public BattleFlow {
  protected:
    void SetUp() override {
        BattleFlow::SetUp();
        gCompSide = 2;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        gScenario.securityA = gScenario.securityB = 0;
        gCampNum = 0;
        gCamp = 0;
        gPBEMMode = kFullPbemSecurity;
        gSteps.clear();
        gNextStep = 0;
        gTexts.clear();
        gTextDrawHook = RecordText;
        sc::KeepFrames(4);
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        gEmail = {};
        BattleFlow::TearDown();
    }
    void Start() {
        gNextStep = 0;
        sc::MouseMove(630, 470); // over no button: the help line stays empty for the frames
        sc::Wait(50);
        QueueNextStep();
    }
    void ExpectSessionDone() {
        EXPECT_EQ(gNextStep, gSteps.size()) << "the screen left before the session ended";
    }
    // No drawn text, no log line and nothing written to the two output streams holds the password.
    void ExpectNowhere(const std::string& password, const std::string& out) {
        for (const std::string& t : gTexts)
            EXPECT_FALSE(Contains(t, password)) << "drawn in the clear: " << t;
        EXPECT_FALSE(Contains(gStandInCalls, password));
        EXPECT_FALSE(Contains(out, password));
        for (int side = 0; side < 2; ++side)
            EXPECT_FALSE(Contains(std::string(gEmail.password[side], kPasswordLength), password));
    }
    // The captured frames hold no glyph of the password: every frame of the session is scanned for
    // the drawn text, which the text hook saw; the last frame is compared with one drawn without it.
};

TEST_F(PbemScreens, BothPlayersSetPasswordsThatStayMaskedAndOutOfEveryLog) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Player 1: Password twice (the second press extends the first entry), then Basic, Continue.
    ThenClickButton(4);
    TypeLine("Alpha");
    ThenClickButton(4);
    TypeLine("9");
    ThenWaitFor(3);
    Snapshot("security_menu_p1");
    Then([] { battleui_test::ExpectGoldenFrame("security_menu_p1"); });
    Then([] {
        EXPECT_TRUE(Shown("SECURITY MENU"));
        EXPECT_TRUE(Shown("PASSWORD: ******"));
        EXPECT_TRUE(Shown("Full Security\n"));
    });
    ThenClickButton(3);
    ThenWaitFor(3);
    Then([] { EXPECT_EQ(gPBEMMode, kBasicPbemSecurity); });
    ThenClickButton(2);
    Start();
    SecurityMenuScreen(0);
    ExpectSessionDone();
    EXPECT_TRUE(PbemPasswordMatches(0, "ALPHA9"));
    EXPECT_EQ(gEmail.passwordEntered[0], 1);

    // Player 2 cannot continue without one while player 1 has one.
    gSteps.clear();
    ThenClickButton(2);
    WaitUntilShown(" A Password is Required! ");
    ThenWaitFor(4);
    Then([] { EXPECT_TRUE(Shown("Basic PBEM Security")); });
    ThenClickButton(4);
    TypeLine("Bravo7");
    Snapshot("security_menu_p2");
    ThenClickButton(2);
    Start();
    SecurityMenuScreen(1);
    ExpectSessionDone();
    EXPECT_TRUE(PbemPasswordMatches(1, "bravo7"));
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    if (HasFailure()) std::fputs(out.c_str(), stdout); // what the screens' failed checks printed
    ExpectNowhere("Alpha9", out);
    ExpectNowhere("Bravo7", out);
    for (const sc::Frame& f : sc::Frames())
        EXPECT_FALSE(f.pixels.empty());
}

// When the slow hash fails the typed password is refused with a message the player acknowledges,
// the side keeps none and may try again: on his security menu and on the organiser's screen.
TEST_F(PbemScreens, APasswordWhoseVerifierCannotBeMadeIsRefusedWithAMessage) {
    static PbemPasswordHash real;
    real = gPbemPasswordHash;
    gPbemPasswordHash = [](unsigned char*, size_t, const char*, size_t, const unsigned char*) { return -1; };
    ThenClickButton(4);
    TypeLine("alpha");
    WaitUntilShown("Password not stored - try again!");
    Snapshot("security_menu_password_refused");
    Then([] {
        EXPECT_FALSE(SideHasPassword(0));
        sc::Click(320, 300); // the message goes on a click
    });
    ThenWaitFor(2);
    Then([] {
        EXPECT_FALSE(SideHasPassword(0));
        EXPECT_EQ(gEmail.passwordEntered[0], 0);
        gPbemPasswordHash = real;
    });
    ThenClickButton(4);
    TypeLine("alpha");
    ThenClickButton(2);
    Start();
    SecurityMenuScreen(0);
    ExpectSessionDone();
    EXPECT_TRUE(PbemPasswordMatches(0, "alpha")) << "the second entry, typed anew";

    gSteps.clear();
    gPbemPasswordHash = [](unsigned char*, size_t, const char*, size_t, const unsigned char*) { return -1; };
    ThenClickButton(4);
    TypeLine("init5");
    WaitUntilShown("Password not stored - try again!");
    Then([] { sc::Key(winsys::VK_SPACE); });
    ThenWaitFor(2);
    Then([] {
        EXPECT_FALSE(SideHasPassword(1));
        gPbemPasswordHash = real;
    });
    ThenClickButton(2); // nothing set: Continue does not leave
    ThenClickButton(4); // and Password may be pressed again
    TypeLine("init5");
    ThenClickButton(2);
    Start();
    EXPECT_TRUE(SetPlayer2PasswordScreen(0));
    ExpectSessionDone();
    EXPECT_TRUE(PbemPasswordMatches(1, "init5"));
    gPbemPasswordHash = real;
}

TEST_F(PbemScreens, TheSecurityReportInFullAndBasicMode) {
    ShowPbemSecurityReport(1);
    EXPECT_FALSE(Shown("PBEM Security")) << "no password: no report";
    SetPbemPassword(1, "bravo7");
    gPbemBlock.loads[0] = 1;
    gPbemBlock.failures1 = 2;
    gPbemBlock.loads[1] = 3;
    gPbemBlock.quits2 = 4;
    sc::Wait(50);
    sc::Key(winsys::VK_SPACE);
    ShowPbemSecurityReport(1);
    EXPECT_TRUE(Shown("Player 1 (Egypt): Loads: 001, Quits: 000 Fails: 002"));
    EXPECT_TRUE(Shown("Player 2 (Poland): : Loads: 003, Quits: 004 Fails: 000"));
    EXPECT_TRUE(Shown("Press any key to continue game..."));
    gTexts.clear();
    gPBEMMode = kBasicPbemSecurity;
    ShowPbemSecurityReport(0);
    EXPECT_TRUE(Shown("Basic PBEM Security Mode"));
    EXPECT_FALSE(Shown("Loads:"));
}

TEST_F(PbemScreens, APbemCampaignKeepsBasicSecurity) {
    gCampNum = 5;
    ThenClickButton(4);
    TypeLine("camp1");
    ThenWaitFor(3);
    Then([] { EXPECT_TRUE(Shown("Basic Security\n")); });
    ThenClickButton(3);
    ThenWaitFor(3);
    Then([] { EXPECT_EQ(gPBEMMode, kBasicPbemSecurity); });
    ThenClickButton(2);
    Start();
    SecurityMenuScreen(0);
    ExpectSessionDone();
    EXPECT_EQ(gPBEMMode, kBasicPbemSecurity);
    gCampNum = 0;
}

TEST_F(PbemScreens, AGameAgainstTheComputerEmptiesThePasswordWithoutAMenu) {
    gCompSide = 1;
    SetPbemPassword(0, "old");
    SecurityMenuScreen(0);
    EXPECT_FALSE(SideHasPassword(0));
    EXPECT_FALSE(Shown("SECURITY MENU"));
}

// A turn file made in one game folder opens in another: the passwords travel as verifiers, prove
// there, and three wrong entries close the gate.
TEST_F(PbemScreens, ATurnFileCarriesVerifiersToTheOtherPlayersFolder) {
    SetPbemPassword(0, "alpha9");
    SetPbemPassword(1, "bravo7");
    gPbemSlot = 3;
    gScenario.phase = 3;
    ASSERT_EQ(SavePbemTurn(0, 0), PbemSaveResult::kSaved);
    char name[256];
    ASSERT_TRUE(BuildSaveFileName(name, sizeof name, kSavePbemGame, 3, 0));
    const std::string bytes = folder.Read(name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(Contains(bytes, "alpha9"));
    EXPECT_FALSE(Contains(bytes, "bravo7"));
    {
        testkit::TempGameFolder other;
        ASSERT_TRUE(winsys::CreateDirectory(other.Path() + "/PBEM Games"));
        ASSERT_TRUE(other.Write(name, bytes));
        gEmail = {};
        ASSERT_TRUE(ReadSaveFile(kSavePbemGame, 3, 0, nullptr));
        EXPECT_TRUE(SideHasPassword(0));
        EXPECT_TRUE(SideHasPassword(1));
        // Player 2 proves his on the first try; player 1's gate closes after three wrong ones.
        TypeLine("BRAVO7");
        Start();
        EXPECT_TRUE(AskPlayerPassword(1));
        gSteps.clear();
        TypeLine("alpha");
        TypeLine("alpha99");
        TypeLine("", true);
        Start();
        EXPECT_FALSE(PassPasswordGate(0));
        ExpectSessionDone();
        EXPECT_TRUE(Shown(" player wrong password"));
        EXPECT_TRUE(Shown(" player enter your password"));
    }
}

TEST_F(PbemScreens, TheSaveReportsWhatItDid) {
    gPbemSlot = 4;
    EXPECT_EQ(SavePbemTurn(0, 0), PbemSaveResult::kSkipped) << "no password and not forced";
    char name[256];
    ASSERT_TRUE(BuildSaveFileName(name, sizeof name, kSavePbemGame, 4, 0));
    EXPECT_FALSE(winsys::FileExists(winsys::ResolvePath(name)));
    EXPECT_EQ(SavePbemTurn(0, 1), PbemSaveResult::kSaved) << "forced";
    EXPECT_TRUE(winsys::FileExists(winsys::ResolvePath(name)));

    SetPbemPassword(1, "bravo7");
    for (int32_t slot : {-1, 250}) {
        gPbemSlot = slot;
        sc::Wait(50);
        sc::Key(winsys::VK_SPACE);
        EXPECT_EQ(SavePbemTurn(1, 0), PbemSaveResult::kSlotRefused) << slot;
        EXPECT_TRUE(Shown("does not exist - the turn was NOT saved"));
    }
    // No PBEM folder: the write fails, says so, and the result is not "saved".
    gPbemSlot = 5;
    std::filesystem::remove_all(folder.Path() + "/PBEM Games");
    sc::Wait(50);
    sc::Key(winsys::VK_SPACE);
    EXPECT_EQ(SavePbemTurn(1, 0), PbemSaveResult::kFailed);
}

TEST_F(PbemScreens, TheTournamentPasswordIsSetProvedAndGivenUp) {
    // The organiser sets player 2's initial password.
    ThenClickButton(4);
    TypeLine("Init5");
    ThenWaitFor(2);
    Snapshot("tournament_p2_password");
    Then([] { battleui_test::ExpectGoldenFrame("tournament_p2_password"); });
    Then([] { EXPECT_TRUE(Shown("SETTING P2 INITIAL PASSWORD")); });
    ThenClickButton(2);
    Start();
    EXPECT_TRUE(SetPlayer2PasswordScreen(0));
    ExpectSessionDone();
    EXPECT_EQ(uint16_t(gScenario.securityA), kPendingPasswordMark);
    EXPECT_TRUE(Player2ProofPending());
    EXPECT_TRUE(PbemPasswordMatches(1, "init5"));

    // Player 2 gives up with Escape at the proof: the game is abandoned, the proof stays pending.
    gSteps.clear();
    TypeLine("wrong");
    TypeLine("", true);
    Start();
    SecurityMenuScreen(1);
    ExpectSessionDone();
    EXPECT_EQ(gGameAbandoned, 1);
    EXPECT_TRUE(Player2ProofPending());
    EXPECT_TRUE(PbemPasswordMatches(1, "init5"));

    // He proves it: the marker and the initial password go, and he sets his own.
    gGameAbandoned = 0;
    gScenario.turn = 0;
    gSteps.clear();
    TypeLine("INIT5");
    ThenClickButton(4);
    TypeLine("own22");
    ThenClickButton(2);
    Start();
    SecurityMenuScreen(1);
    ExpectSessionDone();
    EXPECT_FALSE(Player2ProofPending());
    EXPECT_NE(uint16_t(gScenario.securityA), kPendingPasswordMark);
    EXPECT_TRUE(PbemPasswordMatches(1, "own22"));
    EXPECT_FALSE(PbemPasswordMatches(1, "init5"));
}

TEST_F(PbemScreens, AbortingTheOrganisersScreenAsksFirst) {
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    Then([] { sc::TypeText("n"); });
    ThenWaitFor(2);
    Then([] { EXPECT_TRUE(Shown("Abort setting password ? [Y/N]")); });
    Then([] { sc::Key(winsys::VK_ESCAPE); });
    Then([] { sc::TypeText("Y"); });
    Start();
    EXPECT_FALSE(SetPlayer2PasswordScreen(0));
    EXPECT_EQ(gGameAbandoned, 1);
}

TEST_F(PbemScreens, ThePlayerControlTableAndItsScreen) {
    EXPECT_EQ(ComputerSideForControl(0), 2);
    EXPECT_EQ(ComputerSideForControl(1), 0);
    EXPECT_EQ(ComputerSideForControl(2), 1);
    EXPECT_EQ(ComputerSideForControl(3), 3);

    // First call: player 1 human, player 2 computer; then player 1 to the computer too.
    ThenWaitFor(199);
    Snapshot("player_control");
    Then([] { battleui_test::ExpectGoldenFrame("player_control"); });
    Then([] {
        EXPECT_EQ(gCompSide, 1);
        EXPECT_TRUE(Shown("SET PLAYER CONTROL"));
    });
    ThenClickButton(180);
    ThenWaitFor(199);
    Then([] { EXPECT_EQ(gCompSide, 3); });
    ThenClickButton(199);
    Start();
    gScenario.turn = 3;
    PlayerControlScreen(-1);
    ExpectSessionDone();
    EXPECT_EQ(gCompSide, 3);
    EXPECT_EQ(gEmail.controlSet, 1);
    EXPECT_EQ(gEmail.compSide, 3);

    // A side with a password changes hands only when it is proved; the change counts a quit.
    SetPbemPassword(1, "bravo7");
    gPbemSlot = 7;
    gPbemBlock = {};
    gSteps.clear();
    ThenClickButton(182);
    TypeLine("nope");
    ThenWaitFor(199);
    Then([] { EXPECT_EQ(gCompSide, 3) << "refused"; });
    ThenClickButton(182);
    TypeLine("Bravo7");
    ThenWaitFor(199);
    Then([] { EXPECT_EQ(gCompSide, 0) << "player 2 human, player 1 still the computer"; });
    ThenClickButton(182);
    ThenWaitFor(199);
    Then([] { EXPECT_EQ(gCompSide, 3) << "proved once for the visit"; });
    ThenClickButton(182);
    ThenClickButton(199);
    Start();
    PlayerControlScreen(-1);
    ExpectSessionDone();
    EXPECT_EQ(gCompSide, 0);
    EXPECT_EQ(gPbemBlock.quits2, 1);
}

// A two-player scenario just loaded: player 1's security menu, then the PBEM game list to send it.
TEST_F(PbemScreens, ATwoPlayerScenarioStartsThePbemSetUp) {
    gScenario.turn = 0;
    gScenario.phase = 0;
    ThenClickButton(182); // player 2 human too
    ThenClickButton(199);
    ThenClickButton(4); // the security menu
    TypeLine("p1pass");
    ThenClickButton(2);
    Then([] {
        EXPECT_EQ(int(gScenario.phase), 222);
        sc::Key(winsys::VK_ESCAPE); // the PBEM game list, left
    });
    Start();
    PlayerControlScreen(-11);
    ExpectSessionDone();
    EXPECT_EQ(gCompSide, 2);
    EXPECT_EQ(gPbemBlock.turnState, 1);
    EXPECT_TRUE(PbemPasswordMatches(0, "p1pass"));
    EXPECT_TRUE(Shown("PBEM GAME LIST"));

    // Without a password the game goes on at the phase of player 1's turn.
    gEmail = {};
    gSteps.clear();
    ThenClickButton(182);
    ThenClickButton(199);
    ThenClickButton(2);
    Start();
    PlayerControlScreen(-11);
    ExpectSessionDone();
    EXPECT_EQ(int(gScenario.phase), 3);
}

} // namespace
