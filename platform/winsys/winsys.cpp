// The window layer's dispatch: chooses the back end and keeps what both share, so the two differ
// only in where input, time and pixels come from.
#include "platform/winsys/backend.h"
#include "platform/winsys/timing.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace winsys {
namespace {

struct Timer {
    Hwnd window;
    uintptr_t id;
    uint32_t period;
    uint32_t lastFired;
    TimerProc proc;
};

struct Posted {
    Hwnd window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

struct CursorEntry {
    bool isSystem = false;
    SystemCursor system = SystemCursor::Arrow;
    CursorImage image;
};

std::optional<Backend> gChosen;
bool gStarted = false;
ExitCallback gExitCallback = nullptr;
WndProc gProc = nullptr;
Hwnd gMainWindow = nullptr;
std::vector<Timer> gTimers;
std::mutex gPostedLock;
std::deque<Posted> gPosted;
std::atomic<bool> gWaiting{false}; // a WaitForMessages is sleeping
std::vector<std::unique_ptr<CursorEntry>> gCursors;
Cursor gCurrentCursor = 0;
KeyGate gKeyGate = nullptr;
std::deque<Posted> gKeys;
bool gDroppingRepeat = false; // the last key message was a repeat that was dropped
uintptr_t gLastKeyDown = 0;   // the virtual key of the last key-down, the only one that can repeat
// A bound on memory only: it holds over a thousand key presses that the game has not taken.
constexpr size_t kKeyQueueLimit = 4096;

// The SDL back end lives in its own library; a program that links it registers it at start.
detail::BackendImpl& (*gSdlBackend)() = nullptr;

detail::BackendImpl& Impl() {
    if (CurrentBackend() == Backend::Sdl && gSdlBackend) return gSdlBackend();
    return detail::ScriptedBackend();
}

void FireDueTimers() {
    uint32_t now = Impl().PeekClock();
    // A timer procedure may set or kill timers, so walk by id over a snapshot.
    std::vector<std::pair<Hwnd, uintptr_t>> due;
    for (Timer& t : gTimers) {
        if (now - t.lastFired >= t.period) {
            t.lastFired = now;
            due.push_back({t.window, t.id});
        }
    }
    // Plain copies, not structured bindings: clang 14 cannot capture those in the lambda.
    for (const std::pair<Hwnd, uintptr_t>& d : due) {
        const Hwnd window = d.first;
        const uintptr_t id = d.second;
        auto it = std::find_if(gTimers.begin(), gTimers.end(),
                               [&](const Timer& t) { return t.window == window && t.id == id; });
        if (it == gTimers.end()) continue;
        if (TimerProc proc = it->proc)
            proc(window, WM_TIMER, id, now);
        else
            SendMessage(window, WM_TIMER, id, 0);
    }
}

bool IsKeyMessage(uint32_t message) {
    return message == WM_KEYDOWN || message == WM_CHAR || message == WM_KEYUP;
}

// One key press from the head of the key queue: the releases before it, its key-down (or a
// character that came alone), the character the key-down gives, and the releases behind it.
void DeliverKeyPress() {
    auto send = [] {
        const Posted m = gKeys.front();
        gKeys.pop_front();
        SendMessage(m.window, m.message, m.wParam, m.lParam);
        return m.message;
    };
    while (!gKeys.empty() && gKeys.front().message == WM_KEYUP)
        send();
    if (gKeys.empty()) return;
    if (send() == WM_KEYDOWN && !gKeys.empty() && gKeys.front().message == WM_CHAR) send();
    while (!gKeys.empty() && gKeys.front().message == WM_KEYUP)
        send();
}

void DeliverKeys() {
    while (!gKeys.empty() && (!gKeyGate || gKeyGate()))
        DeliverKeyPress();
}

void DeliverPosted() {
    std::deque<Posted> batch;
    {
        std::lock_guard<std::mutex> lock(gPostedLock);
        batch.swap(gPosted);
    }
    for (const Posted& p : batch)
        SendMessage(p.window, p.message, p.wParam, p.lParam);
}

} // namespace

namespace detail {

Hwnd MainWindowHandle() {
    return gMainWindow;
}

void DispatchInput(Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!gKeyGate || !IsKeyMessage(message)) {
        SendMessage(window, message, wParam, lParam);
        return;
    }
    // A held key's repeats are no keys of their own: while a press already waits, a repeat of a key
    // that gives no character is dropped, so a held arrow key does not go on scrolling once let go.
    // Only the key pressed last repeats, and a key that types a character is kept whatever its
    // flag says: a release the system never reported marks the next press of a key as a repeat.
    const bool repeat = message == WM_KEYDOWN && (uintptr_t(lParam) & (uintptr_t(1) << 30));
    const bool heldRepeat = repeat && wParam == gLastKeyDown && CharOfKey(int(wParam), false) == 0;
    if (message == WM_KEYDOWN) gLastKeyDown = wParam;
    if (heldRepeat && !gKeys.empty()) {
        gDroppingRepeat = true;
        return;
    }
    const bool itsCharacter = gDroppingRepeat && message == WM_CHAR;
    gDroppingRepeat = false;
    if (itsCharacter) return;
    if (gKeys.size() < kKeyQueueLimit) gKeys.push_back({window, message, wParam, lParam});
}

void ResetShared() {
    gStarted = false;
    gExitCallback = nullptr;
    gProc = nullptr;
    gMainWindow = nullptr;
    gTimers.clear();
    {
        std::lock_guard<std::mutex> lock(gPostedLock);
        gPosted.clear();
    }
    gCursors.clear();
    gCurrentCursor = 0;
    gKeys.clear();
    gDroppingRepeat = false;
    gLastKeyDown = 0;
}

int CharOfKey(int vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk + 32;
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    case VK_SPACE:
        return ' ';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    // The punctuation keys of a US layout, unshifted and shifted.
    static const struct {
        int vk;
        char plain, shifted;
    } kOem[] = {{0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
                {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'},
                {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'}};
    for (const auto& k : kOem)
        if (k.vk == vk) return shift ? k.shifted : k.plain;
    return 0;
}

bool KeyOfChar(int ch, int& vk, bool& shift) {
    if (ch >= 'a' && ch <= 'z') {
        vk = ch - 32, shift = false;
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        vk = ch, shift = true;
        return true;
    }
    if (ch == '\n') ch = '\r';
    static const int kCandidates[] = {'0',  '1',     '2',    '3',       '4',       '5',      '6',  '7',  '8',
                                      '9',  VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE, 0xBA, 0xBB, 0xBC,
                                      0xBD, 0xBE,    0xBF,   0xC0,      0xDB,      0xDC,     0xDD, 0xDE};
    for (int s = 0; s < 2; ++s)
        for (int k : kCandidates)
            if (CharOfKey(k, s != 0) == ch) {
                vk = k, shift = s != 0;
                return true;
            }
    return false;
}

} // namespace detail

void SelectBackend(Backend backend) {
    gChosen = backend;
}

Backend CurrentBackend() {
    if (!gChosen) {
        const char* env = std::getenv("VASK_BACKEND");
        gChosen = (env && !std::strcmp(env, "scripted")) ? Backend::Scripted : Backend::Sdl;
    }
    return *gChosen;
}

namespace detail {
void RegisterSdlBackend(BackendImpl& (*backend)()) {
    gSdlBackend = backend;
}
} // namespace detail

bool StartLayer(const char* title, ExitCallback exitCallback) {
    if (gStarted) return true;
    if (CurrentBackend() == Backend::Sdl && !gSdlBackend) {
        std::fprintf(stderr, "winsys: this program was built without a window back end\n");
        return false;
    }
    if (!Impl().Start(title ? title : "")) return false;
    gExitCallback = exitCallback;
    gStarted = true;
    return true;
}

Hwnd CreateMainWindow(const WindowClass& cls) {
    if (!gStarted) return nullptr;
    if (cls.windowProc && !gProc) gProc = cls.windowProc;
    gMainWindow = Impl().CreateWindow(cls);
    return gMainWindow;
}

void InstallWindowProc(WndProc proc) {
    gProc = proc;
}

void SetDisplayOption(int, int) {
    // The options the game sets (3 and 7) choose drawing paths we do not have; nothing to keep.
}

void StartDisplay() {
    if (gStarted) Impl().StartDisplay();
}

void PumpMessages() {
    detail::BackendImpl& impl = Impl();
    {
        timing::InputScope timed;
        impl.PollInput();
    }
    DeliverKeys();
    FireDueTimers();
    DeliverPosted();
}

void WaitForMessagesUntil(uint32_t deadline) {
    if (!gStarted) return;
    const uint32_t now = Impl().PeekClock();
    if (int32_t(deadline - now) <= 0) return;
    uint32_t ms = deadline - now;
    for (const Timer& t : gTimers) {
        const uint32_t since = now - t.lastFired;
        if (since >= t.period) return;
        ms = std::min(ms, t.period - since);
    }
    // Waiting is set before the posted queue is looked at, and a post looks at it after queuing,
    // so a message posted from another thread either is seen here or wakes the wait.
    gWaiting.store(true);
    bool posted;
    {
        std::lock_guard<std::mutex> lock(gPostedLock);
        posted = !gPosted.empty();
    }
    if (!posted) Impl().WaitInput(ms);
    gWaiting.store(false);
}

void WaitForMessagesFor(uint32_t ms) {
    if (gStarted && ms > 0) WaitForMessagesUntil(Impl().PeekClock() + ms);
}

void SetKeyGate(KeyGate gate) {
    gKeyGate = gate;
    if (!gate) DeliverKeys();
}

size_t KeyMessagesWaiting() {
    return gKeys.size();
}

void ShutdownLayer() {
    if (!gStarted) return;
    gTimers.clear();
    Impl().Shutdown();
    gStarted = false;
    gMainWindow = nullptr;
}

bool LayerStarted() {
    return gStarted;
}

LResult SendMessage(Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gProc) return gProc(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

void PostMessage(Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard<std::mutex> lock(gPostedLock);
        gPosted.push_back({window, message, wParam, lParam});
    }
    if (gWaiting.load()) Impl().Wake();
}

LResult DefWindowProc(Hwnd, uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_CLOSE && gExitCallback) gExitCallback();
    return 0;
}

uintptr_t SetTimer(Hwnd window, uintptr_t id, uint32_t periodMs, TimerProc proc) {
    if (id == 0) return 0;
    uint32_t now = Impl().PeekClock();
    // A period of 0 would fire on every pump; the system raises it to its minimum as well.
    uint32_t period = std::max<uint32_t>(periodMs, 10);
    for (Timer& t : gTimers)
        if (t.window == window && t.id == id) {
            t = {window, id, period, now, proc};
            return id;
        }
    gTimers.push_back({window, id, period, now, proc});
    return id;
}

bool KillTimer(Hwnd window, uintptr_t id) {
    auto it = std::find_if(gTimers.begin(), gTimers.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == gTimers.end()) return false;
    gTimers.erase(it);
    return true;
}

uint32_t TimeGetTime() {
    return Impl().ReadClock();
}

uint32_t GetTickCount() {
    return Impl().ReadClock();
}

int64_t QueryPerformanceCounter() {
    return Impl().PerformanceCounter();
}

int64_t QueryPerformanceFrequency() {
    return Impl().PerformanceFrequency();
}

void Sleep(uint32_t ms) {
    timing::Wait timed(ms);
    Impl().Sleep(ms);
}

int MessageBox(Hwnd, const std::string& text, const std::string& caption, uint32_t flags) {
    return Impl().MessageBox(text, caption, flags);
}

int GetSystemMetrics(int index) {
    return Impl().SystemMetric(index);
}

bool IsKeyDown(int virtualKey) {
    return Impl().KeyDown(virtualKey);
}

Cursor LoadCursorFromFile(const std::string& path) {
    auto entry = std::make_unique<CursorEntry>();
    if (!LoadCursorImage(path, 32, entry->image)) return 0;
    ScaleCursorImage(entry->image, 32, 32);
    gCursors.push_back(std::move(entry));
    return gCursors.size();
}

Cursor LoadSystemCursor(SystemCursor which) {
    auto entry = std::make_unique<CursorEntry>();
    entry->isSystem = true;
    entry->system = which;
    gCursors.push_back(std::move(entry));
    return gCursors.size();
}

void SetCursor(Cursor cursor) {
    if (cursor > gCursors.size()) cursor = 0;
    gCurrentCursor = cursor;
    if (cursor == 0) {
        Impl().ShowCursor(nullptr, SystemCursor::Arrow, false);
        return;
    }
    const CursorEntry& e = *gCursors[cursor - 1];
    Impl().ShowCursor(e.isSystem ? nullptr : &e.image, e.system, e.isSystem);
}

Cursor CurrentCursor() {
    return gCurrentCursor;
}

const CursorImage* CursorImageOf(uintptr_t cursor) {
    if (cursor == 0 || cursor > gCursors.size() || gCursors[cursor - 1]->isSystem) return nullptr;
    return &gCursors[cursor - 1]->image;
}

void SetDisplayMode(int width, int height, bool fullScreen) {
    Impl().SetDisplayMode(width, height, fullScreen);
}

void Present(const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768]) {
    if (!pixels || !palette || width <= 0 || height <= 0 || pitch < width) return;
    timing::PresentScope timed;
    Impl().Present(pixels, width, height, pitch, palette);
}

void ConvertIndexed(const uint8_t* src, int width, int height, int srcPitch, const uint32_t table[256],
                    uint32_t* dst, int dstPitch) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src + ptrdiff_t(y) * srcPitch;
        uint32_t* d = dst + ptrdiff_t(y) * dstPitch;
        for (int x = 0; x < width; ++x)
            d[x] = table[s[x]];
    }
}

void BuildConversionTable(const uint8_t palette[768], uint32_t table[256]) {
    for (int i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | uint32_t(palette[i * 3]) << 16 | uint32_t(palette[i * 3 + 1]) << 8 |
                   uint32_t(palette[i * 3 + 2]);
}

} // namespace winsys
