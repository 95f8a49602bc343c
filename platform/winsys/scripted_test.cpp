/*
 * Checks the scripted back end by queuing input through its control calls, then pumping messages
 * and reading back what reached the window procedure, the virtual clock or the captured frames.
 * The window tests share one log, filled by a recording procedure that still hands each message to
 * the default one. Nothing is delivered until a test pumps, and time is virtual, so the tests can
 * assert exact counts and times. The last test needs no window and checks the palette conversion
 * alone.
 */
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace winsys;

struct Seen {
    Hwnd window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
std::vector<Seen> gSeen;

// Logs first, then passes the message on, so default handling still happens; the close test relies
// on this to reach its exit callback.
LResult Record(Hwnd w, uint32_t m, uintptr_t wp, intptr_t lp) {
    gSeen.push_back({w, m, wp, lp});
    return DefWindowProc(w, m, wp, lp);
}

// The log is emptied before the window starts, so the exact counts in the tests also require that
// starting it leaves no messages behind.
class Scripted : public ::testing::Test {
  protected:
    void SetUp() override {
        gSeen.clear();
        window = testkit::StartScriptedWindow(Record);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { ShutdownLayer(); }
    std::vector<uint32_t> Messages() {
        std::vector<uint32_t> m;
        for (const Seen& s : gSeen)
            m.push_back(s.message);
        return m;
    }
    Hwnd window = nullptr;
};

TEST_F(Scripted, OneInputEventPerPumpInQueueOrder) {
    scripted::Click(10, 20);
    scripted::Key('A');
    scripted::Key(VK_F1);
    ASSERT_TRUE(scripted::InputPending());

    PumpMessages();
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{WM_MOUSEMOVE}));
    // The position is packed with x in the low 16 bits and y above them: 10 + 20 * 65536 =
    // 1310730.
    EXPECT_EQ(gSeen[0].lParam, 10 | (20 << 16));
    EXPECT_EQ(gSeen[0].window, window);
    PumpMessages();
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(gSeen[1].wParam, MK_LBUTTON);
    PumpMessages();
    EXPECT_EQ(gSeen[2].message, WM_LBUTTONUP);

    gSeen.clear();
    PumpMessages(); // the A key: down, its lower-case character, up
    ASSERT_EQ(gSeen.size(), 3u);
    EXPECT_EQ(gSeen[0].message, WM_KEYDOWN);
    EXPECT_EQ(gSeen[0].wParam, 0x41u);
    EXPECT_EQ(gSeen[1].message, WM_CHAR);
    EXPECT_EQ(gSeen[1].wParam, 0x61u);
    EXPECT_EQ(gSeen[2].message, WM_KEYUP);

    gSeen.clear();
    PumpMessages(); // F1 gives no character
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_EQ(gSeen[0].wParam, 0x70u);
    EXPECT_FALSE(scripted::InputPending());
    // Three pumps for the click's move, down and up, and one for each key, however many messages
    // the key gave.
    EXPECT_EQ(scripted::PumpCount(), 5u);
}

TEST_F(Scripted, TypedTextGivesItsCharactersWithShift) {
    // Eight bytes give seven characters: the last two are the UTF-8 form of U+00E9 and must arrive
    // as one code, and the newline arrives as carriage return, 13.
    scripted::TypeText("aZ1 !\n\xC3\xA9");
    std::vector<uintptr_t> chars;
    while (scripted::InputPending())
        PumpMessages();
    for (const Seen& s : gSeen)
        if (s.message == WM_CHAR) chars.push_back(s.wParam);
    EXPECT_EQ(chars, (std::vector<uintptr_t>{'a', 'Z', '1', ' ', '!', 13, 0xE9}));
}

TEST_F(Scripted, MouseDownElsewhereMovesFirstAndRightButtonCarriesItsBit) {
    scripted::MouseDown(1, 300, 200);
    PumpMessages();
    // Both messages come from one pump, because the press is a single event that moves the mouse
    // first. In a click the mouse is already there, so the press adds no second move.
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_MOUSEMOVE, WM_RBUTTONDOWN}));
    EXPECT_EQ(gSeen[1].wParam, MK_RBUTTON);
    EXPECT_EQ(gSeen[1].lParam, 300 | (200 << 16));
}

TEST_F(Scripted, BusyWaitOnTheClockEnds) {
    uint32_t start = TimeGetTime();
    int reads = 0;
    // Nothing sleeps here, so the loop ends only because reading the clock advances it. At 1 ms a
    // read, differences 1 to 99 are counted and 100 ends the loop, giving 99.
    while (TimeGetTime() - start < 100)
        ++reads;
    EXPECT_GE(reads, 90);
    EXPECT_LE(reads, 100);
    uint32_t t = scripted::Now();
    Sleep(250);
    // This holds only if Now, unlike TimeGetTime, leaves the clock where it is.
    EXPECT_EQ(scripted::Now(), t + 250);
    uint32_t first = GetTickCount();
    EXPECT_LT(first, TimeGetTime()); // every read moves on, so order is kept
    EXPECT_EQ(QueryPerformanceFrequency(), 1000000);
}

TEST_F(Scripted, WaitHoldsLaterEventsUntilTheClockReachesIt) {
    scripted::Key('X');
    scripted::Wait(50);
    scripted::Key('Y');
    PumpMessages();
    uint32_t afterX = scripted::Now();
    gSeen.clear();
    // Ten sleeps of 4 ms make 40 ms, short of the 50 ms wait, with some slack should pumping move
    // the clock too.
    for (int i = 0; i < 10; ++i) {
        Sleep(4);
        PumpMessages();
    }
    EXPECT_TRUE(gSeen.empty()) << "Y came before its wait ended";
    while (scripted::Now() < afterX + 50) {
        Sleep(5);
        PumpMessages();
    }
    PumpMessages();
    ASSERT_FALSE(gSeen.empty());
    EXPECT_EQ(gSeen[0].wParam, uintptr_t('Y'));
}

TEST_F(Scripted, WatchdogThrowsWhenInputRunsOut) {
    scripted::SetWatchdog(1000);
    scripted::Key('Q');
    // Five times the limit passes without a throw because Q is still queued. The 900 ms after the
    // pump must not throw either, so those 5000 ms may not count towards the limit.
    Sleep(5000); // input still queued: no watchdog
    PumpMessages();
    Sleep(900);
    // Neither loop has another way out, so a watchdog that failed would hang the test. The second
    // shows that clock reads alone trip it, without any sleep.
    EXPECT_THROW(
        {
            for (;;)
                Sleep(10);
        },
        scripted::WatchdogTimeout);
    EXPECT_THROW(
        {
            for (;;)
                TimeGetTime();
        },
        scripted::WatchdogTimeout);
}

TEST_F(Scripted, PostedFromAnotherThreadArrivesOnTheNextPumpInOrder) {
    std::thread poster([&] {
        // The message numbers repeat after 21 posts (post 21 has the same number as post 0), so
        // wParam carries the index that proves the order and that nothing was merged.
        for (int i = 0; i < 100; ++i)
            PostMessage(window, WM_USER + 10 + (i % 21), uintptr_t(i), 0);
    });
    poster.join();
    // Posting must only queue: the procedure runs in the pump, on this thread, which matters
    // because the log has no lock.
    EXPECT_TRUE(gSeen.empty());
    PumpMessages();
    ASSERT_EQ(gSeen.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(gSeen[i].message, WM_USER + 10 + uint32_t(i % 21));
        EXPECT_EQ(gSeen[i].wParam, uintptr_t(i));
    }
}

std::vector<uint32_t> gTicks;
void Tick(Hwnd, uint32_t message, uintptr_t id, uint32_t time) {
    EXPECT_EQ(message, WM_TIMER);
    EXPECT_EQ(id, 8u);
    gTicks.push_back(time);
}

TEST_F(Scripted, TimerFiresAtItsPeriodAndStopsWhenKilled) {
    gTicks.clear();
    uint32_t start = scripted::Now();
    ASSERT_EQ(SetTimer(window, 8, 1000, Tick), 8u);
    // 700 steps of 5 ms make 3500 ms, so the timer is due at 1000, 2000 and 3000 after the start,
    // and the fourth at 4000 is not reached.
    for (int i = 0; i < 700; ++i) {
        Sleep(5);
        PumpMessages();
    }
    ASSERT_EQ(gTicks.size(), 3u);
    for (size_t i = 0; i < gTicks.size(); ++i)
        EXPECT_EQ(gTicks[i], start + 1000 * (i + 1));
    EXPECT_TRUE(KillTimer(window, 8));
    EXPECT_FALSE(KillTimer(window, 8));
    // Two further periods pass, so a timer that survived the kill would show up as a fourth tick.
    Sleep(2000);
    PumpMessages();
    EXPECT_EQ(gTicks.size(), 3u);
}

TEST_F(Scripted, TimerWithoutProcedureSendsWmTimer) {
    SetTimer(window, 1, 100, nullptr);
    Sleep(100);
    PumpMessages();
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].message, WM_TIMER);
    EXPECT_EQ(gSeen[0].wParam, 1u);
}

int gExits = 0;
// Stands outside the fixture because it starts the layer with its own exit callback; it therefore
// has to clear the log and shut down itself.
TEST(ScriptedClose, CloseButtonReachesTheExitCallbackThroughTheDefaultProcedure) {
    testkit::UseScriptedBackend();
    gExits = 0;
    ASSERT_TRUE(StartLayer("t", [] { ++gExits; }));
    WindowClass cls;
    ASSERT_NE(CreateMainWindow(cls), nullptr);
    InstallWindowProc(Record);
    gSeen.clear();
    scripted::CloseWindow();
    PumpMessages();
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].message, WM_CLOSE);
    EXPECT_EQ(gExits, 1);
    ShutdownLayer();
}

TEST_F(Scripted, PresentCapturesFramesUpToTheKeepCount) {
    uint8_t palette[768] = {};
    palette[3 * 7 + 0] = 200;
    std::vector<uint8_t> pixels(4 * 3, 0);
    // A pitch wider than the width: only the visible columns are kept.
    std::vector<uint8_t> wide(6 * 3, 9);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            wide[y * 6 + x] = uint8_t(y * 4 + x);
    // The pitch of 6 leaves two filler columns of 9 in each row. Kept pixel 4 must come from
    // wide[6], the start of row 1; reading the buffer as packed would give 9.
    Present(wide.data(), 4, 3, 6, palette);
    const scripted::Frame* f = scripted::LastFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->width, 4);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f->pixels[i], i);
    // Byte 21 is the first component of palette entry 7, set above as 3 * 7 + 0.
    EXPECT_EQ(f->palette[21], 200);

    scripted::KeepFrames(1);
    for (int i = 0; i < 5; ++i)
        Present(pixels.data(), 4, 3, 4, palette);
    EXPECT_EQ(scripted::Frames().size(), 1u);
    EXPECT_EQ(scripted::TakeFrames().size(), 1u);
    EXPECT_EQ(scripted::LastFrame(), nullptr);
}

TEST_F(Scripted, MessageBoxesAreLoggedAndAnsweredInOrder) {
    scripted::AnswerMessageBox(IDNO);
    EXPECT_EQ(MessageBox(window, "Quit?", "Game", MB_YESNO), IDNO);
    // No answer is queued any more, so the box falls back to its own result, OK.
    EXPECT_EQ(MessageBox(window, "Done", "Game", MB_OK), IDOK);
    EXPECT_EQ(scripted::MessageBoxLog(), (std::vector<std::string>{"Game: Quit?", "Game: Done"}));
}

TEST_F(Scripted, KeyStateAndMetrics) {
    scripted::SetKeyDown(VK_LSHIFT, true);
    EXPECT_TRUE(IsKeyDown(VK_SHIFT));
    scripted::SetKeyDown(VK_LSHIFT, false);
    EXPECT_FALSE(IsKeyDown(VK_SHIFT));
    scripted::SetMetrics(1280, 994, 4, 1366, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 994);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366);
    SetDisplayMode(800, 600, true);
    EXPECT_EQ(scripted::DisplayWidth(), 800);
    EXPECT_TRUE(scripted::DisplayFullScreen());
}

TEST(Conversion, TableLooksUpEachPixelThroughThePalette) {
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i)
        palette[i] = uint8_t(i * 7);
    uint32_t table[256];
    BuildConversionTable(palette, table);
    // Entry 1 uses palette bytes 3, 4 and 5, which hold 21, 28 and 35. As they differ, swapped
    // colour channels would fail here.
    EXPECT_EQ(table[1], 0xFF000000u | (21u << 16) | (28u << 8) | 35u);
    uint8_t src[2 * 3] = {0, 1, 99, 2, 255, 99};
    uint32_t dst[2 * 4] = {};
    // Source rows are 3 bytes apart with 99 as filler, and target rows are 4 pixels apart, so the
    // second row reads src[3] and writes from dst[4].
    ConvertIndexed(src, 2, 2, 3, table, dst, 4);
    EXPECT_EQ(dst[0], table[0]);
    EXPECT_EQ(dst[1], table[1]);
    EXPECT_EQ(dst[2], 0u); // past the row: untouched
    EXPECT_EQ(dst[4], table[2]);
    EXPECT_EQ(dst[5], table[255]);
}

} // namespace
