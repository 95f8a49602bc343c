// The line editor and number entries, typed into as a player types.
#include "game/shell/inputline.h"

#include <string>

#include "game/shell/screenkit_fixture.h"

namespace {

namespace sc = winsys::scripted;
using screenkit_test::ScreenFixture;

// Plays scripted keys into the modal editors and checks the text or number that comes back. An
// editor returns only on Enter or Escape, so each test queues its whole script, ending key
// included, before it calls the entry. Type, Press and Send add a wait after each key to give the
// loop time for a pass, while sc::Call queues a check to run in the middle of the edit. ParseInt
// is tested directly, with no script.
class InputLineTest : public ScreenFixture {};

// A player's pace: the editor reads one key per pass, so keys come a pass apart.
void Type(const std::string& text) {
    for (char c : text) {
        sc::TypeText(std::string(1, c));
        sc::Wait(20);
    }
}
void Press(int key) {
    sc::Key(key);
    sc::Wait(20);
}
void Send(int code) {
    // Sends a character code as it is, so codes the editor must refuse can be tried too.
    sc::Char(code);
    sc::Wait(20);
}

TEST_F(InputLineTest, TypingBackspaceAndEnterGiveTheLine) {
    // The prompted editor does not use its pane argument; Backspace clears the current pane, so it
    // is set here.
    gCurrentPane = 3;
    Type("Hello");
    Press(winsys::VK_BACK);
    Press(winsys::VK_BACK);
    Type("p me");
    // Queued before Enter, so the frame is taken while the line is still being edited.
    sc::Call([] {
        testkit::SaveLastFrame("screenkit_input_line");
        screenkit_test::ExpectGoldenFrame("screenkit_input_line");
    });
    Press(winsys::VK_RETURN);
    // The old text must vanish because startEmpty is true. "Hello" less two characters is "Hel",
    // and "p me" completes it.
    char buffer[40] = "old";
    EXPECT_TRUE(InputLineWithPrompt(3, buffer, "NAME:", true, 40, 4, 4, nullptr));
    EXPECT_STREQ(buffer, "Help me");
    EXPECT_EQ(gKeyCode, 0);
}

TEST_F(InputLineTest, ALongTextTypedWithNoPauseReachesTheLineWholeAndInOrder) {
    // Capitals, digits, signs and a Backspace, then Enter, all in one serving of the queue.
    const std::string typed = "The Quick brown fox, 1 PBEM pasX\bsword: J8q-w2Zr (kept in order) & "
                              "nothing dropped at 12 ms or less;_=+[]@#$%^*?/'\"|<>~{}!\n";
    std::string expected;
    // Applies the editor's own rules to the script: a backspace removes the X from "pasX", and
    // braces, bar, tilde and newline fall outside 32 to 122.
    for (char c : typed)
        if (c == '\b')
            expected.pop_back();
        else if (c >= 32 && c <= 122)
            expected += c;
    // Keeps the line under the length limit, so a missing character can only mean a lost key.
    ASSERT_LT(expected.size(), 119u);
    sc::TypeTextWithoutPause(typed);
    char buffer[120] = {};
    EXPECT_TRUE(InputLineWithPrompt(3, buffer, "NAME:", true, 120, 4, 4, nullptr));
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(winsys::KeyMessagesWaiting(), 0u);
}

TEST_F(InputLineTest, LengthLimitsAndRefusedCharacters) {
    // One place always goes to the terminator, so maxLen 2 keeps a single character.
    struct Case {
        int16_t maxLen;
        size_t typed;
        size_t kept;
    } cases[] = {{10, 15, 9}, {120, 130, 119}, {2, 5, 1}};
    for (const Case& c : cases) {
        Type(std::string(c.typed, 'a'));
        Press(winsys::VK_RETURN);
        char buffer[130] = {};
        InputLine(5, buffer, true, c.maxLen, 0, 0, nullptr);
        EXPECT_EQ(std::strlen(buffer), c.kept) << c.maxLen;
    }
    // None of these is an accepted character, Backspace, Enter or Escape, so the line must hold
    // only the "z " typed after them.
    for (int code : {123, 124, 125, 126, 127, 200, 9})
        Send(code);
    Type("z ");
    Press(winsys::VK_RETURN);
    char buffer[20] = {};
    InputLine(5, buffer, true, 20, 0, 0, nullptr);
    EXPECT_STREQ(buffer, "z ");
}

TEST_F(InputLineTest, BackspaceOnAnEmptyLineDoesNothingAndAfterTextClearsThePane) {
    gCurrentPane = 3;
    // Colour 50 differs from the editor's clear colour 12, so the pixel shows whether a fill took
    // place.
    gfx::FillPane(gPanes[3], 50);
    Press(winsys::VK_BACK);
    sc::Call([] { EXPECT_EQ(gfx::GetPixel(gPanes[3], 200, 30), 50); });
    Type("ab");
    Press(winsys::VK_BACK);
    sc::Call([] { EXPECT_EQ(gfx::GetPixel(gPanes[3], 200, 30), 12); });
    Press(winsys::VK_RETURN);
    char buffer[20] = {};
    InputLine(3, buffer, true, 20, 0, 0, nullptr);
    EXPECT_STREQ(buffer, "a");
}

TEST_F(InputLineTest, EscapeEmptiesTheLineAndCancelsNumberEntries) {
    Type("abc");
    Press(winsys::VK_ESCAPE);
    char buffer[20] = "keep";
    // With startEmpty false the typing follows "keep", and Escape must empty the old text along
    // with the new.
    EXPECT_FALSE(InputLineWithPrompt(3, buffer, "?", false, 20, 0, 0, nullptr));
    EXPECT_STREQ(buffer, "");

    Type("42");
    sc::Call([] { testkit::SaveLastFrame("screenkit_number_entry"); });
    Press(winsys::VK_ESCAPE);
    EXPECT_EQ(InputNumber(3, "HOW MANY?"), -9999);
    // Enter on an empty line is a real 0, which InputNumber keeps apart from the cancel value.
    Press(winsys::VK_RETURN);
    EXPECT_EQ(InputNumber(3, "HOW MANY?"), 0);
    Press(winsys::VK_ESCAPE);
    EXPECT_EQ(InputUnsignedNumber(3, "N"), 0);
    Type("70000");
    Press(winsys::VK_RETURN);
    EXPECT_EQ(InputUnsignedNumber(3, "N"), 65535);
    // An edit cancelled with Escape keeps the value it started from.
    Type("9");
    Press(winsys::VK_ESCAPE);
    // The line read "179" when Escape came, yet the starting 17 is returned.
    EXPECT_EQ(EditNumber(3, "VALUE", 17), 17);
}

TEST_F(InputLineTest, EditingANumberContinuesAfterItsValue) {
    Type("5");
    Press(winsys::VK_RETURN);
    EXPECT_EQ(EditNumber(3, "VALUE", 12), 125);
    // Two Backspaces empty "12", and an empty line parses as 0.
    Press(winsys::VK_BACK);
    Press(winsys::VK_BACK);
    Press(winsys::VK_RETURN);
    EXPECT_EQ(EditNumber(3, "VALUE", 12), 0);
    struct Case {
        const char* typed;
        // The starts and keys give 300, -5 and an unchanged 200, which covers both clamps and the
        // plain path.
        uint8_t start, result;
    } cases[] = {{"0", 30, 255}, {"\b\b-5", 30, 0}, {"", 200, 200}};
    for (const Case& c : cases) {
        for (const char* p = c.typed; *p; ++p)
            if (*p == '\b')
                Press(winsys::VK_BACK);
            else
                Type(std::string(1, *p));
        Press(winsys::VK_RETURN);
        EXPECT_EQ(EditByteNumber(3, "B", c.start), c.result) << c.typed;
    }
}

TEST(ParseIntTest, ReadsTheLeadingNumber) {
    // The last two rows saturate. The lowest value is written as a subtraction because 2147483648
    // does not fit an int.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"", 0},
                 {"  42", 42},
                 {"-7x", -7},
                 {"+3", 3},
                 {"abc", 0},
                 {"12 34", 12},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

} // namespace
