// The real window: SDL2 video, events, clocks and message boxes. The 8-bit front buffer goes
// through the palette straight into the window's surface, scaled with its aspect kept, and only the
// rows that changed are converted and sent to the display: the display's own copy of a whole window
// (and its wait for the display server) is what a frame costs most under X.
#include "platform/winsys/backend.h"
#include "platform/winsys/sdl_events.h"
#include "platform/winsys/timing.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace winsys::detail {
namespace {

#include "boxfont.inc"

int gFramesShown = 0;

// The window layer's own message box: drawn with the built-in font, so it shows wherever a window
// can, whatever fonts or dialog helpers the desktop has.
struct BoxButton {
    const char* label;
    int result;
    SDL_Rect rect; // in box pixels
};

struct BoxLayout {
    std::vector<std::string> lines;
    std::vector<BoxButton> buttons;
    int width = 0, height = 0;
    int escapeResult = IDCANCEL;
};

constexpr int kGlyphWidth = 8, kBoxMargin = 16, kBoxColumns = 72;

std::vector<std::string> WrapLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (line.size() > size_t(kBoxColumns)) {
            size_t cut = line.rfind(' ', size_t(kBoxColumns));
            if (cut == std::string::npos || cut == 0) cut = size_t(kBoxColumns);
            out.push_back(line.substr(0, cut));
            line.erase(0, cut + (line[cut] == ' ' ? 1 : 0));
        }
        out.push_back(line);
        start = end + 1;
    }
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

BoxLayout LayOutBox(const std::string& caption, const std::string& text, uint32_t flags) {
    BoxLayout b;
    b.lines = WrapLines(text);
    const uint32_t kind = flags & 0xF;
    if (kind == MB_OK)
        b.buttons = {{"OK", IDOK, {}}}, b.escapeResult = IDOK;
    else if (kind == MB_OKCANCEL)
        b.buttons = {{"OK", IDOK, {}}, {"Cancel", IDCANCEL, {}}};
    else if (kind == MB_YESNOCANCEL)
        b.buttons = {{"Yes", IDYES, {}}, {"No", IDNO, {}}, {"Cancel", IDCANCEL, {}}};
    else
        b.buttons = {{"Yes", IDYES, {}}, {"No", IDNO, {}}}, b.escapeResult = IDNO;
    size_t columns = caption.size();
    for (const std::string& l : b.lines)
        columns = std::max(columns, l.size());
    const int buttonW = 10 * kGlyphWidth, gap = kGlyphWidth;
    const int buttonsW = int(b.buttons.size()) * buttonW + int(b.buttons.size() - 1) * gap;
    b.width = std::max(int(columns) * kGlyphWidth, buttonsW) + 2 * kBoxMargin;
    const int captionH = kBoxFontHeight + 8, lineH = kBoxFontHeight + 2, buttonH = kBoxFontHeight + 10;
    b.height = captionH + kBoxMargin / 2 + int(b.lines.size()) * lineH + kBoxMargin + buttonH + kBoxMargin;
    int x = (b.width - buttonsW) / 2;
    const int y = b.height - kBoxMargin - buttonH;
    for (BoxButton& button : b.buttons) {
        button.rect = {x, y, buttonW, buttonH};
        x += buttonW + gap;
    }
    return b;
}

void FillRect(SDL_Surface* s, int x, int y, int w, int h, uint32_t argb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, argb);
}

void DrawBoxText(SDL_Surface* s, int x, int y, const std::string& text, uint32_t argb) {
    auto* px = static_cast<uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 126) continue;
        for (int r = 0; r < kBoxFontHeight; ++r) {
            const uint8_t bits = kBoxFont[c - 32][r];
            for (int b = 0; b < 8; ++b) {
                const int px0 = x + int(i) * kGlyphWidth + b, py0 = y + r;
                if ((bits & (0x80 >> b)) && px0 >= 0 && py0 >= 0 && px0 < s->w && py0 < s->h)
                    px[py0 * pitch + px0] = argb;
            }
        }
    }
}

SDL_Surface* PaintBox(const BoxLayout& b, const std::string& caption, uint32_t flags, int focus) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, b.width, b.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const bool error = (flags & 0xF0) == MB_ICONERROR;
    FillRect(s, 0, 0, b.width, b.height, 0xFFD8D8DC);
    FillRect(s, 2, 2, b.width - 4, b.height - 4, 0xFF303036);
    const int captionH = kBoxFontHeight + 8;
    FillRect(s, 2, 2, b.width - 4, captionH, error ? 0xFF8C1C10 : 0xFF283C64);
    DrawBoxText(s, kBoxMargin, 6, caption, 0xFFFFFFFF);
    int y = captionH + kBoxMargin / 2 + 2;
    for (const std::string& l : b.lines) {
        DrawBoxText(s, kBoxMargin, y, l, 0xFFF4F0DC);
        y += kBoxFontHeight + 2;
    }
    for (size_t i = 0; i < b.buttons.size(); ++i) {
        const SDL_Rect& r = b.buttons[i].rect;
        FillRect(s, r.x, r.y, r.w, r.h, int(i) == focus ? 0xFFFFD840 : 0xFFD8D8DC);
        FillRect(s, r.x + 2, r.y + 2, r.w - 4, r.h - 4, 0xFF8E8E92);
        const std::string label = b.buttons[i].label;
        DrawBoxText(s, r.x + (r.w - int(label.size()) * kGlyphWidth) / 2, r.y + 5, label, 0xFF101430);
    }
    return s;
}

} // namespace

int SdlFramesShown() {
    return gFramesShown;
}

namespace {

class Sdl final : public BackendImpl {
  public:
    bool Start(const char*) override {
        if (!EnsureVideo()) return false;
        if (SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "window layer: SDL events: %s\n", SDL_GetError());
            return false;
        }
        epoch_ = SDL_GetTicks();
        if (wakeType_ == 0) {
            const Uint32 type = SDL_RegisterEvents(1);
            wakeType_ = type == Uint32(-1) ? 0 : type;
        }
        started_ = true;
        return true;
    }

    // The handle is the back end itself, so it stays the same when the window is made anew.
    Hwnd CreateWindow(const WindowClass& cls) override {
        if (window_) return this;
        title_ = cls.className;
        iconPath_ = cls.iconPath;
        if (!MakeWindow()) return nullptr;
        SDL_StartTextInput();
        return this;
    }

    void StartDisplay() override {
        if (!window_) return;
        ApplyMode();
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        shown_ = true;
    }

    void PollInput() override {
        if (!started_) return;
        SDL_Event e;
        std::vector<sdl::Message> messages;
        UpdateView();
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateView();
            // A frame is shown only when it changes, so an uncovered or resized window is drawn
            // again from the frame it last showed.
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                DrawFrame(0, frameH_, true);
            messages.clear();
            sdl::TranslateEvent(e, translate_, messages);
            for (const sdl::Message& m : messages)
                DispatchInput(this, m.message, m.wParam, m.lParam);
        }
    }

    void Shutdown() override {
        for (auto& [key, c] : sdlCursors_)
            SDL_FreeCursor(c);
        sdlCursors_.clear();
        DestroyWindow();
        shown_ = false;
        SDL_StopTextInput();
        if (started_) SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        started_ = false;
        video_ = false;
        // When the sound layer has let go of SDL as well, release the rest (its bus connections).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    uint32_t ReadClock() override { return SDL_GetTicks() - epoch_; }
    uint32_t PeekClock() override { return SDL_GetTicks() - epoch_; }
    int64_t PerformanceCounter() override { return int64_t(SDL_GetPerformanceCounter()); }
    int64_t PerformanceFrequency() override { return int64_t(SDL_GetPerformanceFrequency()); }
    void Sleep(uint32_t ms) override { SDL_Delay(ms); }
    void WaitInput(uint32_t ms) override {
        if (!started_) {
            SDL_Delay(ms);
            return;
        }
        // Looks without taking: PollInput takes the events in their order. The wait ends its
        // look with the mark of a poll's end, which would end the next poll before the events
        // that woke it: it goes.
        SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(ms, 0x7FFFFFFF)));
        SDL_FlushEvent(SDL_POLLSENTINEL);
    }
    void Wake() override {
        if (!started_ || wakeType_ == 0) return;
        SDL_Event e{};
        e.type = wakeType_;
        SDL_PushEvent(&e);
    }

    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override {
        // The game's window, once shown, carries the box; before that a window of its own, and the
        // desktop's dialog only when no window can be made.
        if (window_ && shown_) return DrawnBox(window_, nullptr, text, caption, flags);
        if (EnsureVideo()) {
            const BoxLayout b = LayOutBox(caption, text, flags);
            SDL_Window* w = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             b.width, b.height, 0);
            SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
            if (r) {
                const int result = DrawnBox(w, r, text, caption, flags);
                SDL_DestroyRenderer(r);
                SDL_DestroyWindow(w);
                return result;
            }
            if (w) SDL_DestroyWindow(w);
        }
        return SystemBox(text, caption, flags);
    }

    int SystemMetric(int index) override {
        if (index == SM_CXFRAME) return 4;
        if (!EnsureVideo()) return index == SM_CXSCREEN || index == SM_CXFULLSCREEN ? 640 : 480;
        SDL_DisplayMode mode;
        SDL_Rect usable;
        switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN:
            if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return index == SM_CXSCREEN ? 640 : 480;
            return index == SM_CXSCREEN ? mode.w : mode.h;
        case SM_CXFULLSCREEN:
        case SM_CYFULLSCREEN:
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return index == SM_CXFULLSCREEN ? 640 : 480;
            return index == SM_CXFULLSCREEN ? usable.w : usable.h;
        default:
            return 0;
        }
    }

    bool KeyDown(int vk) override {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        auto down = [&](SDL_Scancode sc) { return sc > 0 && sc < count && keys[sc]; };
        switch (vk) {
        case VK_SHIFT:
            return down(SDL_SCANCODE_LSHIFT) || down(SDL_SCANCODE_RSHIFT);
        case VK_LSHIFT:
            return down(SDL_SCANCODE_LSHIFT);
        case VK_RSHIFT:
            return down(SDL_SCANCODE_RSHIFT);
        case VK_CONTROL:
            return down(SDL_SCANCODE_LCTRL) || down(SDL_SCANCODE_RCTRL);
        case VK_MENU:
            return down(SDL_SCANCODE_LALT) || down(SDL_SCANCODE_RALT);
        default:
            break;
        }
        // Every other key: the SDL key that maps to it, through the current layout.
        for (int sc = 1; sc < count && sc < SDL_NUM_SCANCODES; ++sc)
            if (keys[sc] && sdl::VirtualKeyOf(SDL_GetKeyFromScancode(SDL_Scancode(sc))) == vk) return true;
        return false;
    }

    void ShowCursor(const CursorImage* image, SystemCursor system, bool isSystem) override {
        if (!video_) return;
        if (!image && !isSystem) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        const void* key = isSystem ? reinterpret_cast<const void*>(uintptr_t(system) + 1) : image;
        SDL_Cursor*& c = sdlCursors_[key];
        if (!c) {
            if (isSystem) {
                SDL_SystemCursor id = system == SystemCursor::Wait    ? SDL_SYSTEM_CURSOR_WAIT
                                      : system == SystemCursor::Cross ? SDL_SYSTEM_CURSOR_CROSSHAIR
                                                                      : SDL_SYSTEM_CURSOR_ARROW;
                c = SDL_CreateSystemCursor(id);
            } else if (SDL_Surface* s = SurfaceOf(*image)) {
                c = SDL_CreateColorCursor(s, image->hotX, image->hotY);
                SDL_FreeSurface(s);
            }
        }
        if (c) {
            SDL_SetCursor(c);
            SDL_ShowCursor(SDL_ENABLE);
        }
    }

    bool ReadWindow(std::vector<uint32_t>& out, int& width, int& height) {
        SDL_Surface* s = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        if (!s) return false;
        width = s->w, height = s->h;
        out.assign(size_t(width) * size_t(height), 0);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return false;
        for (int y = 0; y < height; ++y)
            std::memcpy(out.data() + size_t(y) * size_t(width),
                        static_cast<uint8_t*>(argb->pixels) + y * argb->pitch, size_t(width) * 4);
        SDL_FreeSurface(argb);
        return true;
    }

    void SetDisplayMode(int width, int height, bool fullScreen) override {
        modeW_ = width, modeH_ = height, full_ = fullScreen;
        if (window_) ApplyMode();
    }

    void Present(const uint8_t* pixels, int width, int height, int pitch,
                 const uint8_t palette[768]) override {
        if (!window_) return;
        // Screens present on every pass of their 5 ms loops: an unchanged frame is not drawn again,
        // so a waiting screen costs next to nothing; of a changed one only the rows from the first to
        // the last that changed are drawn and sent (a message bar, a unit's step), the window holds
        // the rest.
        int top = 0, bottom = height;
        const bool sameSize = frameW_ == width && frameH_ == height;
        if (sameSize && std::memcmp(shownPalette_, palette, sizeof shownPalette_) == 0) {
            while (top < height && SameRow(pixels, pitch, width, top))
                ++top;
            if (top == height) return;
            while (bottom > top + 1 && SameRow(pixels, pitch, width, bottom - 1))
                --bottom;
        }
        frameW_ = width, frameH_ = height;
        KeepShown(pixels, width, height, pitch, palette, top, bottom);
        translate_.screenWidth = width, translate_.screenHeight = height;
        DrawFrame(top, bottom, !sameSize);
        timing::NoteFrameShown();
        UpdateView();
    }

  private:
    bool EnsureVideo() {
        if (video_) return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "window layer: SDL video: %s\n", SDL_GetError());
            return false;
        }
        video_ = true;
        return true;
    }

    // A window in the current mode: full screen covers the display from the start (a window made
    // smaller and switched later stays small where no window manager resizes it).
    bool MakeWindow() {
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int w = modeW_ > 0 ? modeW_ : 640, h = modeH_ > 0 ? modeH_ : 480;
        uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect bounds;
        if (full_ && SDL_GetDisplayBounds(0, &bounds) == 0) {
            x = bounds.x, y = bounds.y, w = bounds.w, h = bounds.h;
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        // The window's own framebuffer (shared memory under X) sends only the rows asked for; a
        // framebuffer SDL would keep in a texture redraws and sends the whole window each time. The
        // environment may still ask for that (SDL_FRAMEBUFFER_ACCELERATION).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow(title_.c_str(), x, y, w, h, flags);
        if (!window_) {
            std::fprintf(stderr, "window layer: cannot create the window: %s\n", SDL_GetError());
            return false;
        }
        madeFull_ = full_;
        // No renderer: the frames are drawn into the window's own surface (below), so a present never
        // waits for a display refresh and sends only what changed.
        if (timing::Enabled())
            timing::Note(std::string("window surface, video driver ") +
                         (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?"));
        CursorImage icon;
        if (!iconPath_.empty() && LoadCursorImage(iconPath_, 32, icon)) {
            ScaleCursorImage(icon, 32, 32);
            if (SDL_Surface* s = SurfaceOf(icon)) {
                SDL_SetWindowIcon(window_, s);
                SDL_FreeSurface(s);
            }
        }
        return true;
    }

    void DestroyWindow() {
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        drawnOn_ = nullptr;
        frameW_ = frameH_ = 0;
        shownPixels_.clear();
    }

    void ApplyMode() {
        int w = modeW_ > 0 ? modeW_ : 640, h = modeH_ > 0 ? modeH_ : 480;
        // Not shown yet: the window is made anew in the mode asked for.
        if (!shown_ && window_ && full_ != madeFull_) {
            DestroyWindow();
            if (!MakeWindow()) return;
        }
        if (full_) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, w, h);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        translate_.screenWidth = w, translate_.screenHeight = h;
        UpdateView();
    }

    // Mouse events come in window coordinates, which differ from the renderer's on high-DPI screens.
    void UpdateView() {
        if (!window_) return;
        int ww, wh;
        SDL_GetWindowSize(window_, &ww, &wh);
        translate_.view = sdl::FitViewport(translate_.screenWidth, translate_.screenHeight, ww, wh);
    }

    // Draws the rows top..bottom of the frame shown (all of it, and the borders, when whole) into
    // the window's surface, each window pixel taking the frame pixel under it, and sends the window
    // rows they cover to the display. Without a surface of 4-byte pixels the whole frame goes
    // through SDL's scaled blit instead.
    void DrawFrame(int top, int bottom, bool whole) {
        if (!window_ || frameW_ <= 0 || frameH_ <= 0 ||
            shownPixels_.size() != size_t(frameW_) * size_t(frameH_))
            return;
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s || s->w <= 0 || s->h <= 0) return;
        // A surface made anew (the window was resized, its resize not yet seen) holds nothing yet.
        if (s != drawnOn_ || s->w != drawnW_ || s->h != drawnH_) whole = true;
        drawnOn_ = s, drawnW_ = s->w, drawnH_ = s->h;
        const sdl::Viewport v = sdl::FitViewport(frameW_, frameH_, s->w, s->h);
        if (v.w <= 0 || v.h <= 0) return;
        uint32_t table[256];
        for (int i = 0; i < 256; ++i)
            table[i] = SDL_MapRGB(s->format, shownPalette_[i * 3], shownPalette_[i * 3 + 1],
                                  shownPalette_[i * 3 + 2]);
        if (s->format->BytesPerPixel != 4) {
            DrawFrameBlitted(s, v);
            return;
        }
        if (whole) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
        if (v.w != frameW_) {
            columns_.resize(size_t(v.w));
            for (int x = 0; x < v.w; ++x)
                columns_[size_t(x)] = int(int64_t(x) * frameW_ / v.w);
        }
        int first = -1, last = -1;
        for (int y = 0; y < v.h; ++y) {
            const int sy = int(int64_t(y) * frameH_ / v.h);
            if (!whole && (sy < top || sy >= bottom)) continue;
            const uint8_t* src = shownPixels_.data() + size_t(sy) * size_t(frameW_);
            auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                    ptrdiff_t(v.y + y) * s->pitch) +
                        v.x;
            if (v.w == frameW_)
                for (int x = 0; x < v.w; ++x)
                    dst[x] = table[src[x]];
            else
                for (int x = 0; x < v.w; ++x)
                    dst[x] = table[src[columns_[size_t(x)]]];
            if (first < 0) first = y;
            last = y;
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (whole) {
            SDL_UpdateWindowSurface(window_);
        } else if (first >= 0) {
            const SDL_Rect rows{v.x, v.y + first, v.w, last - first + 1};
            SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
        }
        ++gFramesShown;
    }

    void DrawFrameBlitted(SDL_Surface* s, const sdl::Viewport& v) {
        SDL_Surface* frame =
            SDL_CreateRGBSurfaceWithFormat(0, frameW_, frameH_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!frame) return;
        uint32_t table[256];
        BuildConversionTable(shownPalette_, table);
        ConvertIndexed(shownPixels_.data(), frameW_, frameH_, frameW_, table,
                       static_cast<uint32_t*>(frame->pixels), frame->pitch / 4);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_Rect at{v.x, v.y, v.w, v.h};
        SDL_BlitScaled(frame, nullptr, s, &at);
        SDL_FreeSurface(frame);
        SDL_UpdateWindowSurface(window_);
        ++gFramesShown;
    }

    bool SameRow(const uint8_t* pixels, int pitch, int width, int y) const {
        return std::memcmp(shownPixels_.data() + size_t(y) * size_t(width), pixels + ptrdiff_t(y) * pitch,
                           size_t(width)) == 0;
    }

    void KeepShown(const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768],
                   int top, int bottom) {
        shownPixels_.resize(size_t(width) * size_t(height));
        for (int y = top; y < bottom; ++y)
            std::memcpy(shownPixels_.data() + size_t(y) * size_t(width), pixels + ptrdiff_t(y) * pitch,
                        size_t(width));
        std::memcpy(shownPalette_, palette, sizeof shownPalette_);
    }

    // Runs the box in the window until a button, Enter, Escape or the window's close chooses. A
    // window of its own draws through its renderer; the game's window draws the box over the frame
    // it shows, in its surface (null renderer).
    int DrawnBox(SDL_Window* window, SDL_Renderer* renderer, const std::string& text,
                 const std::string& caption, uint32_t flags) {
        const BoxLayout b = LayOutBox(caption, text, flags);
        int focus = 0, result = 0;
        bool repaint = true;
        SDL_Texture* box = nullptr;
        SDL_Surface* boxSurface = nullptr;
        int lastFocus = -1;
        while (result == 0) {
            int ow = 0, oh = 0, ww, wh;
            SDL_Surface* target = renderer ? nullptr : SDL_GetWindowSurface(window);
            if (renderer)
                SDL_GetRendererOutputSize(renderer, &ow, &oh);
            else if (target)
                ow = target->w, oh = target->h;
            SDL_GetWindowSize(window, &ww, &wh);
            const int bx = std::max(0, (ow - b.width) / 2), by = std::max(0, (oh - b.height) / 2);
            if (focus != lastFocus) {
                if (box) SDL_DestroyTexture(box);
                if (boxSurface) SDL_FreeSurface(boxSurface);
                box = nullptr;
                boxSurface = PaintBox(b, caption, flags, focus);
                if (boxSurface && renderer) box = SDL_CreateTextureFromSurface(renderer, boxSurface);
                lastFocus = focus;
                repaint = true;
            }
            if (repaint) {
                SDL_Rect at{bx, by, b.width, b.height};
                if (renderer) {
                    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                    SDL_RenderClear(renderer);
                    if (box) SDL_RenderCopy(renderer, box, nullptr, &at);
                    SDL_RenderPresent(renderer);
                } else if (target) {
                    // The frame under the box, whole, then the box over it.
                    const int shown = gFramesShown;
                    DrawFrame(0, frameH_, true);
                    gFramesShown = shown;
                    target = SDL_GetWindowSurface(window);
                    if (target && boxSurface) SDL_BlitSurface(boxSurface, nullptr, target, &at);
                    SDL_UpdateWindowSurface(window);
                }
                repaint = false;
            }
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, 200)) continue;
            if (e.type == SDL_QUIT) {
                result = b.escapeResult;
            } else if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) result = b.escapeResult;
                repaint = true;
            } else if (e.type == SDL_KEYDOWN) {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE)
                    result = b.buttons[size_t(focus)].result;
                else if (k == SDLK_ESCAPE)
                    result = b.escapeResult;
                else if (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_TAB)
                    focus =
                        (focus + (k == SDLK_LEFT ? int(b.buttons.size()) - 1 : 1)) % int(b.buttons.size());
            } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                // Window coordinates to output pixels (they differ on high-density screens).
                const int mx = ww > 0 ? e.button.x * ow / ww : e.button.x,
                          my = wh > 0 ? e.button.y * oh / wh : e.button.y;
                for (const BoxButton& button : b.buttons) {
                    const SDL_Rect& r = button.rect;
                    if (mx >= bx + r.x && mx < bx + r.x + r.w && my >= by + r.y && my < by + r.y + r.h)
                        result = button.result;
                }
            }
        }
        if (box) SDL_DestroyTexture(box);
        if (boxSurface) SDL_FreeSurface(boxSurface);
        if (!renderer) {
            // The frame again without the box; it was shown before and counts as no new frame.
            const int shown = gFramesShown;
            DrawFrame(0, frameH_, true);
            gFramesShown = shown;
        }
        return result;
    }

    int SystemBox(const std::string& text, const std::string& caption, uint32_t flags) {
        uint32_t kind = SDL_MESSAGEBOX_INFORMATION;
        if ((flags & 0xF0) == MB_ICONERROR) kind = SDL_MESSAGEBOX_ERROR;
        if ((flags & 0xF0) == MB_ICONWARNING) kind = SDL_MESSAGEBOX_WARNING;
        const BoxLayout b = LayOutBox(caption, text, flags);
        std::vector<SDL_MessageBoxButtonData> buttons;
        for (size_t i = 0; i < b.buttons.size(); ++i) {
            uint32_t bf = 0;
            if (i == 0) bf |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (b.buttons[i].result == b.escapeResult) bf |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            buttons.push_back({bf, b.buttons[i].result, b.buttons[i].label});
        }
        SDL_MessageBoxData data{};
        data.flags = kind;
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = int(buttons.size());
        data.buttons = buttons.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&data, &chosen) != 0) {
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
            return b.escapeResult;
        }
        return chosen < 0 ? b.escapeResult : chosen;
    }

    static SDL_Surface* SurfaceOf(const CursorImage& image) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        for (int y = 0; y < image.height; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        image.pixels.data() + size_t(y) * image.width, size_t(image.width) * 4);
        return s;
    }

    bool video_ = false, shown_ = false, madeFull_ = false;
    std::atomic<bool> started_{false}; // read by Wake on other threads
    Uint32 wakeType_ = 0;               // the event that only wakes a wait
    uint32_t epoch_ = 0;
    std::string title_, iconPath_;
    std::vector<uint8_t> shownPixels_;
    uint8_t shownPalette_[768] = {};
    SDL_Window* window_ = nullptr;
    int frameW_ = 0, frameH_ = 0;    // the frame shown, kept in shownPixels_
    std::vector<int> columns_;       // the frame column of each window column, while scaled
    SDL_Surface* drawnOn_ = nullptr; // the window surface last drawn on, and its size
    int drawnW_ = 0, drawnH_ = 0;
    int modeW_ = 0, modeH_ = 0;
    bool full_ = false;
    sdl::TranslateState translate_;
    std::map<const void*, SDL_Cursor*> sdlCursors_;
};

Sdl& TheSdl() {
    static Sdl backend;
    return backend;
}

} // namespace

BackendImpl& SdlBackend() {
    return TheSdl();
}

bool SdlReadWindow(std::vector<uint32_t>& pixels, int& width, int& height) {
    return TheSdl().ReadWindow(pixels, width, height);
}

} // namespace winsys::detail

namespace winsys {
void UseSdlBackend() {
    detail::RegisterSdlBackend(detail::SdlBackend);
}
} // namespace winsys
