// Text pages and the pager screens.
#include "game/shell/pager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/winsys.h"

namespace {

constexpr int kLineCapacity = 2999;

struct HelpTopic {
    const char* title;
    int16_t titleX;
    int16_t buttonId;
    const char* label;
    const char* help;
};

constexpr HelpTopic kHelpTopics[kHelpTopicCount] = {
    {"KFTRV HELP", 477, 100, "MAIN HELP", "Goto the main KFTRV help item"},
    {"PBEM HELP", 477, 101, "PBEM HELP", "Read help on PBEM procedures"},
    {"GAME HELP", 477, 102, "GAME HELP", "Read help on game play procedures"},
    {"DEPLOYMENT HELP", 450, 103, "DEPLOY HELP", "Read help on deployment"},
    {"EDITOR HELP", 472, 104, "EDITOR HELP", "Read help on scenario editor"},
    {"MAP GENERATOR HELP", 436, 105, "MAPGEN HELP", "Read help on The Random Map generator"},
};
// Topic buttons from the top: ids 100, 102, 103, 104, 101, 105.
constexpr int kTopicButtonOrder[kHelpTopicCount] = {0, 2, 3, 4, 1, 5};

// The fonts the pagers draw in, loaded for the screen's life.
struct PagerFonts {
    uint8_t* page = nullptr;
    uint8_t* buttons = nullptr;
    PagerFonts(const char* pageFont, const char* buttonFont) {
        page = Load(pageFont);
        buttons = Load(buttonFont);
    }
    ~PagerFonts() {
        if (page) FreeBlock(page);
        if (buttons) FreeBlock(buttons);
    }
    static uint8_t* Load(const char* name) {
        char path[80];
        std::snprintf(path, sizeof path, "game data/fonts/%s", name);
        return static_cast<uint8_t*>(LoadWholeFile(path, nullptr));
    }
    PagerFonts(const PagerFonts&) = delete;
    PagerFonts& operator=(const PagerFonts&) = delete;
};

void UseFont(const uint8_t* font, const uint8_t* fallback) {
    if (font)
        SetFont(font);
    else if (fallback)
        SetFont(fallback);
}

// The width a character takes when drawn: with fixed pitch on, every one takes the cell of 'W'.
int16_t WidthOf(char c) {
    return GlyphWidthInFont(gCurrentFont, gFixedPitch ? uint8_t('W') : static_cast<uint8_t>(c));
}

struct ButtonSpec {
    int16_t id;
    int16_t x, y;
    int16_t frame;
    const char* label;
    MenuHook hook;
    const char* help;
};

void AddButton(const ButtonSpec& b) {
    if (!MenuAddButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, b.frame, "%s", b.label)) return;
    MenuSetItemDrawHook(&gScreenMenu, b.id, b.hook);
    SetHelpText(b.id, "%s", b.help);
}

enum class PagerKind { Help, Formation };

// The screen's frame: layout centred, background, help line, menu, page and buttons.
int32_t DrawPager(PagerKind kind, int topic, const char* file, int32_t current, bool historyFull,
                  const PagerFonts& fonts, const uint8_t* defaultFont) {
    int32_t ox = 0, oy = 0;
    if (kind == PagerKind::Help) {
        CentreLayoutPanes(ox, oy);
    } else {
        GetCentringOffset(ox, oy);
        for (int pane : {5, 4, 3, 2, 1, 7}) {
            const int32_t* r = gLayoutRects[pane];
            DefinePane(pane, r[0] + ox, r[1] + oy, r[2] + ox, r[3] + oy);
        }
        gMinItemWidth = 100;
    }
    MenuSetActive(&gScreenMenu);
    gCurrentPane = 5;
    DrawGraphicsFile("BIGLCD2.Shp");
    const bool shapes = LoadShapeFile("battle.shp");
    gTextBackground = -1;
    ClearHelpTexts();
    SetHelpLineArea(ox + 66, oy + 4, ox + 572, oy + 20);
    gCurrentPane = 5;
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    UpdateHelpLine(0, false);
    gHelpShownId = -1;
    gHelpMouseX = gHelpMouseY = -1;

    int32_t next;
    if (kind == PagerKind::Help) {
        UseFont(fonts.buttons, defaultFont);
        gTextColourMaps[0][9] = 14;
        PrintAt(kHelpTopics[topic].titleX, 45, "%s", kHelpTopics[topic].title);
        gTextColourMaps[0][9] = 10;
        UseFont(fonts.page, defaultFont);
        next = ShowTextFilePage(file, int16_t(ox + 40), int16_t(oy + 40), int16_t(ox + 430),
                                int16_t(oy + 420), false, current);
    } else {
        UseFont(fonts.page, defaultFont);
        next = ShowTextFilePage(file, int16_t(ox + 40), int16_t(oy + 40), int16_t(ox + 430),
                                int16_t(oy + 430), false, current);
    }

    UseFont(fonts.buttons, defaultFont);
    bool back = current > 0;
    bool more = next >= 0 && next < kTextFileEnd && !historyFull;
    if (kind == PagerKind::Help) {
        if (back)
            AddButton({kPagerBeginning, 55, 420, 253, "BEGINNING", UseSwappedTextColours,
                       "Show text from the start"});
        if (back)
            AddButton({kPagerPrevious, 185, 420, 253, "PREVIOUS", UseSwappedTextColours,
                       "Go back to the last page of text"});
        if (more) AddButton({kPagerMore, 315, 420, 253, "MORE", UseSwappedTextColours, "Show more text"});
        for (int i = 0; i < kHelpTopicCount; ++i) {
            const HelpTopic& t = kHelpTopics[kTopicButtonOrder[i]];
            AddButton({t.buttonId, 450, int16_t(75 + 40 * i), 8, t.label, UseSwappedTextColours, t.help});
        }
        AddButton({kPagerExit, 450, 420, 8, "EXIT", UseSharedInkTextColours, "Exit the help screen"});
    } else {
        if (more) AddButton({kPagerMore, 450, 75, 8, "MORE", UseReversedTextColours, "Show more text"});
        if (back)
            AddButton({kPagerBeginning, 450, 110, 8, "BEGINNING", UseUpperPaletteTextColours,
                       "Show text from the start"});
        if (back)
            AddButton({kPagerPrevious, 450, 145, 8, "PREVIOUS", UseReversedTextColours,
                       "Go back to the last page of text"});
        AddButton({kPagerExit, 450, 40, 8, "EXIT", UseSharedInkTextColours,
                   "Exit the formation information screen"});
    }
    if (!shapes) TellMissingScreenShapes("battle.shp");
    RefreshScreenForPane(5);
    return next;
}

// The loop both pagers share. The history keeps whole offsets, so files beyond 64 KB page back
// correctly; MORE is not offered once the history is full.
void RunPager(PagerKind kind, int topic, int nation, int slot) {
    MenuClearActive();
    ClearMouseButtons();
    ClearHelpTexts();
    static int32_t history[kPageHistorySize];
    std::fill(std::begin(history), std::end(history), 0);
    int32_t current = 0, next = 0;
    int index = 1;
    bool redraw = true;
    const uint8_t* defaultFont = gCurrentFont;
    // The screen that opened the pager draws its buttons from its own shape set and item width
    // when it redraws; the pager's own come back out with it.
    const std::string keptShapes = gScreenShapes ? gScreenShapesName : "";
    const int16_t keptMinItemWidth = gMinItemWidth;
    PagerFonts fonts(kind == PagerKind::Help ? "font1.dat" : "kffont4.dat", "kffont1.dat");
    char file[80];

    for (;;) {
        winsys::PumpMessages();
        winsys::Sleep(5);
        if (redraw) {
            std::snprintf(file, sizeof file, "%s",
                          kind == PagerKind::Help ? HelpTextFile(topic) : FormationTextFile(nation, slot));
            next = DrawPager(kind, topic, file, current, index >= kPageHistorySize, fonts, defaultFont);
            redraw = false;
        }
        int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == kPagerExit || id == kEscapeId) break;
        switch (id) {
        case kPagerBeginning:
            current = 0;
            index = 0;
            redraw = true;
            break;
        case kPagerMore:
            if (next < 0 || next >= kTextFileEnd || index >= kPageHistorySize) break;
            history[index] = current;
            current = next;
            ++index;
            redraw = true;
            break;
        case kPagerPrevious:
            if (index <= 0) break;
            --index;
            current = history[index];
            redraw = true;
            break;
        default:
            if (kind == PagerKind::Help && id >= 100 && id < 100 + kHelpTopicCount) {
                topic = id - 100;
                current = 0;
                redraw = true;
            }
            break;
        }
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    gCurrentPane = 5;
    SetFont(defaultFont);
    gMinItemWidth = keptMinItemWidth;
    if (!keptShapes.empty()) LoadShapeFile(keptShapes.c_str());
}

} // namespace

const char* HelpTextFile(int topic) {
    static char path[64];
    std::snprintf(path, sizeof path, "game data/text/help%.3d.txt", topic);
    return path;
}

const char* FormationTextFile(int nation, int slot) {
    static char path[64];
    std::snprintf(path, sizeof path, "game data/text/ft%-.3d%-.3d.txt", nation, slot);
    return path;
}

int32_t ShowTextFilePage(const char* file, int16_t x0, int16_t y0, int16_t x1, int16_t y1, bool present,
                         int32_t offset) {
    auto* text = static_cast<const uint8_t*>(LoadWholeFile(file, nullptr));
    if (!text) return FileSize(file) == 0 ? kTextFileEnd : -1; // an empty file has no block
    int32_t fileSize = FileSize(file);
    int32_t size =
        static_cast<int32_t>(std::min<uint32_t>(fileSize < 0 ? 0 : uint32_t(fileSize), BlockDataSize(text)));

    int16_t savedPane = gCurrentPane;
    DefinePane(6, x0, y0, x1 + 1, y1 + 1);
    gCurrentPane = 6;
    int h = FontLineHeight(gCurrentFont);
    int boxWidth = x1 - x0;

    int32_t pos = offset < 0 ? size : offset;
    int y = y0;
    static char line[kLineCapacity + 1];
    while (pos < size && y + h < y1) {
        int width = 0, n = 0, breakAt = 0;
        while (pos < size && width <= boxWidth && n < kLineCapacity) {
            uint8_t c = text[pos++];
            if (c == '*') {
                width = 999;
                breakAt = n;
            } else if (c <= 32) {
                if (n > 0 && breakAt >= 0) {
                    line[n] = ' ';
                    width += WidthOf(' ');
                    breakAt = -n;
                    ++n;
                }
            } else {
                char shown = static_cast<char>(c);
                int w;
                if (c == '_') {
                    shown = ' ';
                    w = WidthOf('_');
                } else if (c == '.' && pos >= 2 && text[pos - 2] == '.') {
                    // Runs of periods after the first show as spaces, so "..." reads ".  ".
                    shown = ' ';
                    w = WidthOf(' ');
                } else {
                    w = WidthOf(shown);
                }
                line[n] = shown;
                width += w;
                if (breakAt < 0) breakAt = n;
                ++n;
            }
        }
        // Cut before the word that overflowed; a line that merely reached the end of the file stays whole.
        bool full = width > boxWidth || n >= kLineCapacity;
        if (breakAt > 0 && full) {
            pos -= n - breakAt;
            n = breakAt;
        }
        line[n] = 0;
        PrintCentred(-1, int16_t(y - y0), 0, int16_t(y - y0 + h - 1), "%s", line);
        y += h + 1;
    }
    if (pos >= size) pos = kTextFileEnd;
    if (present) RefreshScreenForPane(6);
    gCurrentPane = savedPane;
    FreeBlock(const_cast<uint8_t*>(text));
    return pos;
}

void ShowHelpScreen(int topic) {
    if (topic < 0 || topic >= kHelpTopicCount) topic = 0;
    RunPager(PagerKind::Help, topic, 0, 0);
}

void ShowFormationText(int nation, int slot) {
    RunPager(PagerKind::Formation, 0, nation, slot);
}

void ShowPictureLarge(int32_t picture, int16_t x, int16_t y) {
    if (picture <= 0) return;
    DefinePane(6, x, y, x + 180, y + 100);
    char path[64];
    std::snprintf(path, sizeof path, "game data/pictures/pm%5.5d.lbm", picture);
    void* file = LoadWholeFile(path, nullptr);
    if (!file) return;
    int32_t size = FileSize(path);
    uint32_t n = std::min<uint32_t>(size < 0 ? 0 : uint32_t(size), BlockDataSize(file));
    if (gPanes[6]) gfx::IlbmDecode(static_cast<const uint8_t*>(file), n, gPanes[6], 0, 0);
    FreeBlock(file);
}

int32_t OpenBriefingExtra(int32_t, int32_t, int32_t, int16_t, int16_t) {
    return 0;
}
int32_t PollBriefingExtra(int32_t, int32_t*) {
    return 0;
}
void CloseBriefingExtra() {}
