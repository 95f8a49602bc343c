// The real window: SDL2 video, events, clocks and message boxes. The 8-bit front buffer goes
// through the palette into a streaming texture, drawn scaled with its aspect kept.
#include "platform/winsys/backend.h"
#include "platform/winsys/sdl_events.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace winsys::detail {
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
        started_ = true;
        return true;
    }

    Hwnd CreateWindow(const WindowClass& cls) override {
        if (window_) return window_;
        int w = modeW_ > 0 ? modeW_ : 640, h = modeH_ > 0 ? modeH_ : 480;
        uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (full_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(cls.className.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, flags);
        if (!window_) {
            std::fprintf(stderr, "window layer: cannot create the window: %s\n", SDL_GetError());
            return nullptr;
        }
        // No vertical sync: screens present on every pass of their 5 ms loops and time their
        // animations by the clock, so a present must not block for a display refresh.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::fprintf(stderr, "window layer: no renderer: %s\n", SDL_GetError());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        CursorImage icon;
        if (!cls.iconPath.empty() && LoadCursorImage(cls.iconPath, 32, icon)) {
            ScaleCursorImage(icon, 32, 32);
            if (SDL_Surface* s = SurfaceOf(icon)) {
                SDL_SetWindowIcon(window_, s);
                SDL_FreeSurface(s);
            }
        }
        SDL_StartTextInput();
        return window_;
    }

    void StartDisplay() override {
        if (!window_) return;
        ApplyMode();
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }

    void PollInput() override {
        if (!started_) return;
        SDL_Event e;
        std::vector<sdl::Message> messages;
        UpdateView();
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateView();
            messages.clear();
            sdl::TranslateEvent(e, translate_, messages);
            for (const sdl::Message& m : messages)
                SendMessage(window_, m.message, m.wParam, m.lParam);
        }
    }

    void Shutdown() override {
        for (auto& [key, c] : sdlCursors_)
            SDL_FreeCursor(c);
        sdlCursors_.clear();
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr, renderer_ = nullptr, window_ = nullptr;
        texW_ = texH_ = 0;
        SDL_StopTextInput();
        if (started_) SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        started_ = video_ = false;
        // When the sound layer has let go of SDL as well, release the rest (its bus connections).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    uint32_t ReadClock() override { return SDL_GetTicks() - epoch_; }
    uint32_t PeekClock() override { return SDL_GetTicks() - epoch_; }
    int64_t PerformanceCounter() override { return int64_t(SDL_GetPerformanceCounter()); }
    int64_t PerformanceFrequency() override { return int64_t(SDL_GetPerformanceFrequency()); }
    void Sleep(uint32_t ms) override { SDL_Delay(ms); }

    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override {
        uint32_t kind = SDL_MESSAGEBOX_INFORMATION;
        if ((flags & 0xF0) == MB_ICONERROR) kind = SDL_MESSAGEBOX_ERROR;
        if ((flags & 0xF0) == MB_ICONWARNING) kind = SDL_MESSAGEBOX_WARNING;
        uint32_t buttons = flags & 0xF;
        if (buttons == MB_OK) {
            if (SDL_ShowSimpleMessageBox(kind, caption.c_str(), text.c_str(), window_) != 0)
                std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
            return IDOK;
        }
        std::vector<SDL_MessageBoxButtonData> b;
        int fallback = IDCANCEL;
        if (buttons == MB_OKCANCEL) {
            b = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                 {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
        } else if (buttons == MB_YESNOCANCEL) {
            b = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                 {0, IDNO, "No"},
                 {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
        } else {
            b = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                 {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
            fallback = IDNO;
        }
        SDL_MessageBoxData data{};
        data.flags = kind;
        data.window = window_;
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = int(b.size());
        data.buttons = b.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&data, &chosen) != 0) {
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
            return fallback;
        }
        return chosen < 0 ? fallback : chosen;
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

    void SetDisplayMode(int width, int height, bool fullScreen) override {
        modeW_ = width, modeH_ = height, full_ = fullScreen;
        if (window_) ApplyMode();
    }

    void Present(const uint8_t* pixels, int width, int height, int pitch,
                 const uint8_t palette[768]) override {
        if (!renderer_) return;
        if (!texture_ || texW_ != width || texH_ != height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         width, height);
            if (!texture_) return;
            texW_ = width, texH_ = height;
        }
        uint32_t table[256];
        BuildConversionTable(palette, table);
        void* dst;
        int dstPitch;
        if (SDL_LockTexture(texture_, nullptr, &dst, &dstPitch) != 0) return;
        ConvertIndexed(pixels, width, height, pitch, table, static_cast<uint32_t*>(dst), dstPitch / 4);
        SDL_UnlockTexture(texture_);
        translate_.screenWidth = width, translate_.screenHeight = height;
        int ow, oh;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        sdl::Viewport v = sdl::FitViewport(width, height, ow, oh);
        SDL_Rect rect{v.x, v.y, v.w, v.h};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &rect);
        SDL_RenderPresent(renderer_);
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

    void ApplyMode() {
        int w = modeW_ > 0 ? modeW_ : 640, h = modeH_ > 0 ? modeH_ : 480;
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

    static SDL_Surface* SurfaceOf(const CursorImage& image) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        for (int y = 0; y < image.height; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        image.pixels.data() + size_t(y) * image.width, size_t(image.width) * 4);
        return s;
    }

    bool video_ = false, started_ = false;
    uint32_t epoch_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    int modeW_ = 0, modeH_ = 0;
    bool full_ = false;
    sdl::TranslateState translate_;
    std::map<const void*, SDL_Cursor*> sdlCursors_;
};

} // namespace

BackendImpl& SdlBackend() {
    static Sdl backend;
    return backend;
}

} // namespace winsys::detail

namespace winsys {
void UseSdlBackend() {
    detail::RegisterSdlBackend(detail::SdlBackend);
}
} // namespace winsys
