// The headless back end: input comes from a queue a test fills, time from a virtual clock, and
// every present is captured. A screen loop runs in milliseconds and ends the same way every run.
#include "platform/winsys/scripted.h"
#include "platform/winsys/backend.h"
#include "platform/winsys/timing.h"

#include <deque>
#include <set>
#include <variant>

namespace winsys::scripted {
namespace {

// The message is a WM_ mouse value that Deliver passes on unchanged; it also decides which button
// bit changes.
struct MouseEvent {
    uint32_t message;
    int x, y;
};
// One event is a whole press: key down, the character if the key has one, and key up.
struct KeyEvent {
    int vk;
    bool shift;
};
struct CharEvent {
    int code;
};
struct CloseEvent {};
// Runs test code inside the pump, at its place among the input. The event has left the queue by
// then, so the function may queue more.
struct CallEvent {
    std::function<void()> fn;
};
// Never reaches Deliver: PollInput uses it up at the head of the queue.
struct WaitEvent {
    uint32_t ms;
};
// Keys that reach the window together, in one pump.
struct BurstEvent {
    std::vector<std::variant<KeyEvent, CharEvent>> keys;
};
using Event = std::variant<MouseEvent, KeyEvent, CharEvent, CloseEvent, CallEvent, WaitEvent, BurstEvent>;

constexpr size_t kFrameCap = 64;

// All that a script can change is kept in this one object, so Reset restores the defaults by
// assigning a new one.
struct State {
    std::deque<Event> queue;
    // True once the wait at the head has begun; waitUntil means something only then.
    bool waitArmed = false;
    uint32_t waitUntil = 0;
    uint32_t clock = 0;
    uint32_t lastInput = 0;
    uint32_t watchdog = 600000;
    std::vector<Frame> frames;
    size_t keepFrames = kFrameCap;
    std::vector<std::string> boxLog;
    std::deque<int> answers;
    uint64_t pumps = 0;
    int fullW = 1280, fullH = 994, frame = 4, screenW = 1280, screenH = 1024;
    int displayW = 0, displayH = 0;
    bool displayFull = false;
    // Keys held by SetKeyDown, plus the one being delivered for as long as its messages run.
    std::set<int> keysDown;
    uintptr_t buttons = 0;
    int mouseX = 0, mouseY = 0;
    bool shiftHeld = false; // during a shifted Key event
    bool convertOnPresent = false;
    std::vector<uint32_t> converted;
    uint32_t table[256] = {};
};

State& S() {
    static State s;
    return s;
}

// Ends a loop that waits for input no one will send. Only an empty queue counts, so a long Wait
// does not trip it. With the last input at 5000 and a limit of 600000, a clock of 605000 passes
// and 605001 throws.
void CheckWatchdog() {
    State& s = S();
    if (s.queue.empty() && s.clock - s.lastInput > s.watchdog)
        throw WatchdogTimeout("scripted input ran out: the virtual clock waited " +
                              std::to_string(s.clock - s.lastInput) + " ms past the last input event");
}

uintptr_t MouseKeys() {
    State& s = S();
    uintptr_t bits = s.buttons;
    if (s.shiftHeld || s.keysDown.count(VK_SHIFT)) bits |= MK_SHIFT;
    if (s.keysDown.count(VK_CONTROL)) bits |= MK_CONTROL;
    return bits;
}

void DeliverKey(const KeyEvent& k) {
    State& s = S();
    Hwnd w = detail::MainWindowHandle();
    s.shiftHeld = k.shift;
    // A key already held through SetKeyDown must stay held after this press; one that only this
    // event pressed is released at the end.
    bool wasDown = s.keysDown.count(k.vk) != 0;
    s.keysDown.insert(k.vk);
    detail::DispatchInput(w, WM_KEYDOWN, uintptr_t(k.vk), 1);
    int ch = detail::CharOfKey(k.vk, k.shift || s.keysDown.count(VK_SHIFT));
    if (ch) detail::DispatchInput(w, WM_CHAR, uintptr_t(ch), 1);
    detail::DispatchInput(w, WM_KEYUP, uintptr_t(k.vk), intptr_t(0xC0000001u));
    if (!wasDown) s.keysDown.erase(k.vk);
    s.shiftHeld = false;
}

void DeliverChar(const CharEvent& c) {
    detail::DispatchInput(detail::MainWindowHandle(), WM_CHAR, uintptr_t(c.code), 1);
}

void Deliver(Event& ev) {
    State& s = S();
    Hwnd w = detail::MainWindowHandle();
    if (auto* m = std::get_if<MouseEvent>(&ev)) {
        // A button message at a new position is preceded by a move there, so the window sees the
        // pointer arrive first. After Click's own move the position already matches and no second
        // move is sent.
        if (m->message != WM_MOUSEMOVE && (m->x != s.mouseX || m->y != s.mouseY)) {
            s.mouseX = m->x, s.mouseY = m->y;
            SendMessage(w, WM_MOUSEMOVE, MouseKeys(), detail::PackPoint(m->x, m->y));
        }
        s.mouseX = m->x, s.mouseY = m->y;
        // The button bits change before the message is sent, so a press carries its own bit and a
        // release no longer does.
        switch (m->message) {
        case WM_LBUTTONDOWN:
            s.buttons |= MK_LBUTTON;
            break;
        case WM_RBUTTONDOWN:
            s.buttons |= MK_RBUTTON;
            break;
        case WM_MBUTTONDOWN:
            s.buttons |= MK_MBUTTON;
            break;
        case WM_LBUTTONUP:
            s.buttons &= ~MK_LBUTTON;
            break;
        case WM_RBUTTONUP:
            s.buttons &= ~MK_RBUTTON;
            break;
        case WM_MBUTTONUP:
            s.buttons &= ~MK_MBUTTON;
            break;
        default:
            break;
        }
        SendMessage(w, m->message, MouseKeys(), detail::PackPoint(m->x, m->y));
    } else if (auto* k = std::get_if<KeyEvent>(&ev)) {
        DeliverKey(*k);
    } else if (auto* c = std::get_if<CharEvent>(&ev)) {
        DeliverChar(*c);
    } else if (auto* b = std::get_if<BurstEvent>(&ev)) {
        for (const auto& key : b->keys)
            if (auto* bk = std::get_if<KeyEvent>(&key))
                DeliverKey(*bk);
            else
                DeliverChar(std::get<CharEvent>(key));
    } else if (std::holds_alternative<CloseEvent>(ev)) {
        SendMessage(w, WM_CLOSE, 0, 0);
    } else if (auto* f = std::get_if<CallEvent>(&ev)) {
        if (f->fn) f->fn();
    }
}

// A wait counts from the moment it reaches the head of the queue: when the event before it is
// delivered, or when it is queued with nothing ahead of it.
void ArmWait() {
    State& s = S();
    // Every push comes through here, so a wait already counting must keep its deadline and not
    // start again.
    if (s.waitArmed || s.queue.empty()) return;
    if (auto* wait = std::get_if<WaitEvent>(&s.queue.front())) {
        s.waitArmed = true;
        s.waitUntil = s.clock + wait->ms;
    }
}

class Scripted final : public detail::BackendImpl {
  public:
    bool Start(const char*) override { return true; }
    // The address of the shared state serves as a window handle that is not null.
    Hwnd CreateWindow(const WindowClass&) override { return &S(); }
    void StartDisplay() override {}
    void Shutdown() override {}

    // Delivers at most one queue entry per call, so a loop sees input spread over its pumps; keys
    // that must arrive together need a BurstEvent.
    void PollInput() override {
        State& s = S();
        ++s.pumps;
        // Wait entries at the head hold the queue until the clock reaches them.
        while (!s.queue.empty()) {
            auto* wait = std::get_if<WaitEvent>(&s.queue.front());
            if (!wait) break;
            if (!s.waitArmed) {
                s.waitArmed = true;
                s.waitUntil = s.clock + wait->ms;
            }
            // The signed difference stays right when the 32-bit clock wraps, for waits up to 2^31
            // ms: a clock of 5 against a deadline of 0xFFFFFFF0 gives 21, so the wait is over.
            if (int32_t(s.clock - s.waitUntil) < 0) return;
            s.waitArmed = false;
            s.queue.pop_front();
            // The end of a wait counts as input, so the watchdog measures from here.
            s.lastInput = s.clock;
            ArmWait();
        }
        if (s.queue.empty()) return;
        // Taken off the queue before delivery, because a handler may pump again or queue more and
        // must not meet the same event twice. The wait behind it is armed first too, so time spent
        // in the handler counts towards it.
        Event ev = std::move(s.queue.front());
        s.queue.pop_front();
        s.lastInput = s.clock;
        ArmWait();
        Deliver(ev);
    }

    // Each read costs one virtual millisecond, so a loop that only polls the time still moves on
    // and reaches its deadline or the watchdog. PeekClock looks without moving it.
    uint32_t ReadClock() override {
        State& s = S();
        ++s.clock;
        CheckWatchdog();
        return s.clock;
    }
    uint32_t PeekClock() override { return S().clock; }
    // Microseconds, to match the frequency below: a clock that reaches 5 gives 5000. The read
    // moves the clock like any other.
    int64_t PerformanceCounter() override { return int64_t(ReadClock()) * 1000; }
    int64_t PerformanceFrequency() override { return 1000000; }
    void Sleep(uint32_t ms) override {
        S().clock += ms;
        CheckWatchdog();
    }

    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override {
        State& s = S();
        s.boxLog.push_back(caption + ": " + text);
        // Answers are used up in order, one per box; with none left a box returns IDOK rather than
        // block the run.
        if (s.answers.empty()) return IDOK;
        int a = s.answers.front();
        s.answers.pop_front();
        return a;
    }

    int SystemMetric(int index) override {
        State& s = S();
        switch (index) {
        case SM_CXSCREEN:
            return s.screenW;
        case SM_CYSCREEN:
            return s.screenH;
        case SM_CXFULLSCREEN:
            return s.fullW;
        case SM_CYFULLSCREEN:
            return s.fullH;
        case SM_CXFRAME:
            return s.frame;
        default:
            return 0;
        }
    }

    bool KeyDown(int vk) override {
        State& s = S();
        if (vk == VK_SHIFT)
            return s.shiftHeld || s.keysDown.count(VK_SHIFT) || s.keysDown.count(VK_LSHIFT) ||
                   s.keysDown.count(VK_RSHIFT);
        return s.keysDown.count(vk) != 0;
    }

    void ShowCursor(const CursorImage*, SystemCursor, bool) override {}

    void SetDisplayMode(int width, int height, bool fullScreen) override {
        State& s = S();
        s.displayW = width, s.displayH = height, s.displayFull = fullScreen;
    }

    void Present(const uint8_t* pixels, int width, int height, int pitch,
                 const uint8_t palette[768]) override {
        State& s = S();
        if (s.convertOnPresent) {
            // Built anew each time because the palette comes with the frame.
            BuildConversionTable(palette, s.table);
            s.converted.resize(size_t(width) * height);
            ConvertIndexed(pixels, width, height, pitch, s.table, s.converted.data(), width);
        }

        // The oldest frame about to be dropped lends its buffers, so a long run does not allocate
        // a frame per present.
        Frame f;
        if (!s.frames.empty() && s.frames.size() >= s.keepFrames) {
            f = std::move(s.frames.front());
            s.frames.erase(s.frames.begin());
        }
        f.width = width, f.height = height, f.time = s.clock;
        // A borrowed buffer may hold an old picture, but the row copies below overwrite every
        // byte.
        f.pixels.resize(size_t(width) * height);
        // The source rows lie pitch bytes apart while the stored frame is packed, so pixel (x, y)
        // ends up at y * width + x.
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels + ptrdiff_t(y) * pitch, width, f.pixels.begin() + ptrdiff_t(y) * width);
        f.palette.assign(palette, palette + 768);
        s.frames.push_back(std::move(f));
        if (s.frames.size() > s.keepFrames)
            s.frames.erase(s.frames.begin(), s.frames.end() - ptrdiff_t(s.keepFrames));
        timing::NoteFrameShown();
    }
};

void Push(Event ev) {
    S().queue.push_back(std::move(ev));
    ArmWait();
}

} // namespace

void Reset() {
    S() = State();
    detail::ResetShared();
}

void MouseMove(int x, int y) {
    Push(MouseEvent{WM_MOUSEMOVE, x, y});
}

void MouseDown(int button, int x, int y) {
    Push(MouseEvent{button == 1 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN, x, y});
}

void MouseUp(int button, int x, int y) {
    Push(MouseEvent{button == 1 ? WM_RBUTTONUP : button == 2 ? WM_MBUTTONUP : WM_LBUTTONUP, x, y});
}

void Click(int x, int y, int button) {
    MouseMove(x, y);
    MouseDown(button, x, y);
    MouseUp(button, x, y);
}

void Key(int virtualKey, bool shift) {
    Push(KeyEvent{virtualKey, shift});
}

void Char(int code) {
    Push(CharEvent{code});
}

namespace {

// The keys that type the text, in order.
std::vector<std::variant<KeyEvent, CharEvent>> KeysOfText(const std::string& text) {
    std::vector<std::variant<KeyEvent, CharEvent>> keys;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        int vk;
        bool shift;
        // Text the key table cannot type goes as bare characters. For the bytes C3 A9 the next
        // branch computes (3 << 6) | 0x29 = 0xE9 and steps over the second byte; a byte that fits
        // neither case goes through as it is.
        if (detail::KeyOfChar(c, vk, shift)) {
            keys.push_back(KeyEvent{vk, shift});
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() && (text[i + 1] & 0xC0) == 0x80) {
            // A Latin-1 letter written in UTF-8 is the one byte the game keeps per character.
            keys.push_back(CharEvent{((c & 0x1F) << 6) | (text[++i] & 0x3F)});
        } else {
            keys.push_back(CharEvent{c});
        }
    }
    return keys;
}

} // namespace

// Takes one pump per key, where TypeTextWithoutPause delivers the whole text in a single one.
void TypeText(const std::string& text) {
    for (const auto& key : KeysOfText(text))
        std::visit([](const auto& k) { Push(k); }, key);
}

void TypeTextWithoutPause(const std::string& text) {
    Push(BurstEvent{KeysOfText(text)});
}

// Acts at once, outside the queue, and sends no message. To change a key between two queued
// events, do it from a Call.
void SetKeyDown(int virtualKey, bool down) {
    if (down)
        S().keysDown.insert(virtualKey);
    else
        S().keysDown.erase(virtualKey);
}

void CloseWindow() {
    Push(CloseEvent{});
}

void Call(std::function<void()> fn) {
    Push(CallEvent{std::move(fn)});
}

void Wait(uint32_t ms) {
    Push(WaitEvent{ms});
}

// A Wait still in the queue counts as pending; an event being delivered does not.
bool InputPending() {
    return !S().queue.empty();
}

uint32_t Now() {
    return S().clock;
}

// Does not check the watchdog itself; the next clock read or Sleep does.
void Advance(uint32_t ms) {
    S().clock += ms;
}

const std::vector<Frame>& Frames() {
    return S().frames;
}

std::vector<Frame> TakeFrames() {
    std::vector<Frame> out;
    out.swap(S().frames);
    return out;
}

// The pointer holds only until the stored frames change: a present, TakeFrames, KeepFrames or
// Reset may move or drop them.
const Frame* LastFrame() {
    return S().frames.empty() ? nullptr : &S().frames.back();
}

void ConvertOnPresent(bool on) {
    S().convertOnPresent = on;
}

void KeepFrames(size_t count) {
    State& s = S();
    // At least one frame is kept, so LastFrame works after any present: 0 becomes 1, and 1000
    // becomes 64.
    s.keepFrames = std::max<size_t>(1, std::min(count, kFrameCap));
    if (s.frames.size() > s.keepFrames)
        s.frames.erase(s.frames.begin(), s.frames.end() - ptrdiff_t(s.keepFrames));
}

const std::vector<std::string>& MessageBoxLog() {
    return S().boxLog;
}

void AnswerMessageBox(int answer) {
    S().answers.push_back(answer);
}

// Counts calls to PollInput, including those that a wait held back or that found nothing queued.
uint64_t PumpCount() {
    return S().pumps;
}

void SetWatchdog(uint32_t ms) {
    S().watchdog = ms;
}

void SetMetrics(int fullScreenWidth, int fullScreenHeight, int frameWidth, int screenWidth,
                int screenHeight) {
    State& s = S();
    s.fullW = fullScreenWidth, s.fullH = fullScreenHeight, s.frame = frameWidth;
    s.screenW = screenWidth, s.screenH = screenHeight;
}

int DisplayWidth() {
    return S().displayW;
}

int DisplayHeight() {
    return S().displayH;
}

bool DisplayFullScreen() {
    return S().displayFull;
}

} // namespace winsys::scripted

namespace winsys::detail {

// One object for the whole process; it has no fields of its own, so Reset need not touch it.
BackendImpl& ScriptedBackend() {
    static scripted::Scripted backend;
    return backend;
}

} // namespace winsys::detail
