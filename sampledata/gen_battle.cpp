// The battle setup and purchase graphics: the screen shape set "battle.shp" (the setup screen's
// picture, the mission pictures, the Human/Computer switches, the buttons, value boxes, arrows,
// selection marks and a flag button for every nation picture the flag grids draw), the purchase
// screens' buttons "batbut.shp" and the change-unit screen's background "BIGLCD4.SHP". (The small
// flags of "Icon0095.shp" are the icon step's victory flags.) Everything is drawn in indices of the
// game palette.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/common/scenario.h"
#include "game/forces/nationcodes.h"
#include "platform/gfx/shape.h"
#include "sampledata/canvas.h"
#include "sampledata/flags.h"
#include "sampledata/generator.h"

namespace {

using sample::Canvas;
using sample::kClear;

constexpr int kBattleFrames = 702; // the last flag button's five looks end at 701

std::vector<uint8_t> ShapeFile(const std::vector<Canvas>& frames) {
    std::vector<gfx::ShapeFileImage> images;
    for (const Canvas& c : frames)
        images.push_back({c.Encode(), -1});
    return gfx::WriteShapeFile(images);
}

// The five looks of a button by item state: normal, under the mouse, pressed, pressed and under
// the mouse, inert.
void PutButton(std::vector<Canvas>& f, int first, int w, int h, uint8_t lamp) {
    const uint8_t faces[5] = {6, 7, 4, 5, 5};
    for (int s = 0; s < 5; ++s) {
        Canvas c(w, h);
        const bool pressed = s == 2 || s == 3;
        c.Bevel(0, 0, w, h, faces[s], pressed);
        if (s == 1 || s == 3) c.Frame(0, 0, w, h, 14);
        if (s != 4 && lamp) c.Rect(4, h / 2 - 1, 7, h / 2 + 2, pressed ? 240 : lamp);
        // Without a lamp, a pressed button (the map type in use) shows a gold rim inside its bevel.
        if (pressed && !lamp) c.Frame(2, 2, w - 2, h - 2, 240);
        f[size_t(first + s)] = std::move(c);
    }
}

// An arrow button: a triangle on a small bevel, pointing up or down.
void PutArrow(std::vector<Canvas>& f, int first, bool up) {
    for (int s = 0; s < 5; ++s) {
        Canvas c(11, 11);
        const bool pressed = s == 2 || s == 3;
        c.Bevel(0, 0, 11, 11, s == 1 || s == 3 ? 7 : 6, pressed, 1);
        const uint8_t ink = s == 4 ? 15 : s == 1 || s == 3 ? 14 : 11;
        for (int r = 0; r < 4; ++r) {
            const int y = up ? 3 + r : 7 - r;
            c.Rect(5 - r, y, 6 + r, y + 1, ink);
        }
        f[size_t(first + s)] = std::move(c);
    }
}

// A sunken value box of the console.
Canvas ValueBox(int w, int h) {
    Canvas c(w, h);
    c.Bevel(0, 0, w, h, 12, true);
    return c;
}

// The unit data screen's altitude box: a sunken window for the altitude's name with room on its
// right for the climb and descend arrows, which the screen places over it.
Canvas AltitudeBox() {
    Canvas c(166, 28);
    c.Bevel(0, 0, 166, 28, 5, false, 2);
    c.Bevel(4, 3, 150, 25, 12, true, 1);
    return c;
}

// The flag button of a nation: the flag in a thin bevel, by item state.
void PutFlagButton(std::vector<Canvas>& f, int first, int nation, int variant) {
    constexpr int w = 40, h = 26;
    for (int s = 0; s < 5; ++s) {
        Canvas c(w, h);
        const bool pressed = s == 2 || s == 3;
        c.Bevel(0, 0, w, h, 5, pressed, 2);
        const int d = pressed ? 3 : 2;
        sample::PaintFlag(c, d + 1, d + 1, w - 6, h - 6, nation, variant);
        if (s == 1 || s == 3) c.Frame(0, 0, w, h, 14);
        if (s == 2) c.Frame(0, 0, w, h, 240); // the selected player's flag: a gold rim
        if (s == 4)
            for (int y = 0; y < h; y += 2)
                for (int x = y % 4 / 2; x < w; x += 2)
                    c.Set(x, y, 15);
        f[size_t(first + s)] = std::move(c);
    }
}

// A figure (a soldier's head and shoulders) for "Human", a screen and keyboard for "Computer".
// The headings above the switches sit a few pixels into the picture: its top rows are clear.
Canvas Switch(bool computer) {
    Canvas c(70, 27);
    c.Bevel(0, 4, 70, 27, computer ? 4 : 6, computer);
    c.Bevel(6, 8, 20, 23, computer ? 240 : 15, true, 1); // the lamp, lit for the computer
    const uint8_t ink = computer ? 13 : 11;
    if (computer) {
        c.Box(32, 7, 58, 19, 12, ink);
        c.Rect(36, 10, 54, 11, 99);
        c.Rect(36, 13, 50, 14, 99);
        c.Rect(42, 19, 48, 21, ink);
        c.Rect(30, 21, 62, 24, ink);
    } else {
        c.Disc(45, 11, 4, ink);
        c.Rect(37, 16, 54, 24, ink);
        c.Rect(39, 15, 52, 16, ink);
    }
    return c;
}

// The mission picture: five panels, player 1's side on the left; the chosen panel lit.
Canvas MissionPicture(int chosen) {
    Canvas c(171, 31);
    const int x0[6] = {0, 35, 69, 103, 139, 171};
    for (int p = 0; p < 5; ++p) {
        const bool lit = p == chosen;
        c.Bevel(x0[p], 0, x0[p + 1], 31, lit ? 4 : 6, lit);
        const uint8_t left = lit ? 99 : 98, right = lit ? 216 : 107;
        const int mid = (x0[p] + x0[p + 1]) / 2;
        // Player 1 olive on the left, player 2 grey-blue on the right; the arrow shows who moves.
        c.Rect(x0[p] + 3, 24, x0[p] + 8, 28, left);
        c.Rect(x0[p + 1] - 8, 24, x0[p + 1] - 3, 28, right);
        auto arrow = [&](int from, int to, int y, uint8_t ink, double width) {
            c.Line(double(from), double(y), double(to), double(y), width, ink);
            const int dir = to > from ? -1 : 1;
            c.Line(double(to), double(y), double(to + dir * 5), double(y - 4), width, ink);
            c.Line(double(to), double(y), double(to + dir * 5), double(y + 4), width, ink);
        };
        switch (p) {
        case 0:
            arrow(x0[p + 1] - 5, x0[p] + 6, 13, right, 3);
            break;
        case 1:
            arrow(x0[p + 1] - 6, mid - 4, 13, right, 1.5);
            break;
        case 2:
            arrow(x0[p] + 5, mid - 2, 10, left, 1.5);
            arrow(x0[p + 1] - 5, mid + 2, 17, right, 1.5);
            break;
        case 3:
            arrow(x0[p] + 6, mid + 4, 13, left, 1.5);
            break;
        default:
            arrow(x0[p] + 5, x0[p + 1] - 6, 13, left, 3);
            break;
        }
    }
    return c;
}

// The setup screen: a console with the flag grid's panel, the mission strip, the players' panel,
// the map panel on the left and the date and command panel on the right.
Canvas SetupPicture() {
    Canvas c(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            c.Set(x, y, uint8_t(80 + (y * 6 / 480) + ((x + y) % 17 == 0 ? 1 : 0)));
    c.Bevel(4, 0, 636, 476, 3, false, 3);
    c.Bevel(62, 2, 576, 22, 1, true);   // help line
    c.Bevel(40, 28, 596, 267, 5, true); // flag grid
    // Rivets along the grid panel.
    for (int x = 48; x < 592; x += 34) {
        c.Disc(x, 31, 1, 9);
        c.Disc(x, 264, 1, 9);
    }
    c.Bevel(222, 246, 414, 302, 4, true); // mission caption and picture
    c.Bevel(222, 296, 414, 468, 4, true); // players, visibility and switches
    c.Bevel(18, 267, 222, 468, 4, true);  // map labels from y 270, map size, map type and water
    c.Bevel(418, 267, 622, 468, 4, true); // date and commands
    // Grooves between the switch rows.
    for (int y : {385, 423})
        c.Rect(228, y - 8, 408, y - 7, 2);
    return c;
}

// Every list flag frame the flag grids can ask for, with the nation and variant it shows.
std::map<int, std::pair<int, int>> ListFlagFrames() {
    std::map<int, std::pair<int, int>> frames;
    const ScenarioRecord saved = gScenario;
    for (int year = 46; year <= 120; ++year)
        for (int month = 1; month <= 12; ++month) {
            gScenario.year = uint8_t(year);
            gScenario.month = uint8_t(month);
            for (int n = 0; n <= 100; ++n) {
                const int frame = NationFlagFrame(uint16_t(n), 1);
                const int variant = sample::FlagVariant(n, month, year);
                if (frame + 4 < kBattleFrames && !frames.count(frame)) frames[frame] = {n, variant};
            }
        }
    gScenario = saved;
    return frames;
}

std::vector<uint8_t> BattleShapes() {
    std::vector<Canvas> f(kBattleFrames, Canvas(1, 1));
    f[0] = SetupPicture();
    for (int m = 0; m < 5; ++m)
        f[size_t(1 + m)] = MissionPicture(m);
    f[6] = Switch(false);
    f[7] = Switch(true);
    PutButton(f, 8, 120, 26, 13);   // the command buttons and the pagers' buttons
    PutButton(f, 253, 120, 24, 13); // the pagers' wide button
    PutButton(f, 258, 72, 22, 0);   // map size and map type
    f[274] = ValueBox(30, 24);      // the visibility
    PutArrow(f, 275, true);
    PutArrow(f, 280, false);
    f[291] = AltitudeBox();
    f[292] = ValueBox(106, 24); // the date and the water
    {
        Canvas on(40, 8), off(40, 8);
        on.Bevel(0, 0, 40, 8, 240, false, 1);
        off.Bevel(0, 0, 40, 8, 3, true, 1);
        f[289] = on;
        f[290] = off;
    }
    for (const auto& [frame, who] : ListFlagFrames())
        PutFlagButton(f, frame, who.first, who.second);
    return ShapeFile(f);
}

// The purchase screens' buttons: large (frame 5), medium (20), list rows (40) and a small one (0).
std::vector<uint8_t> PurchaseButtons() {
    std::vector<Canvas> f(45, Canvas(1, 1));
    PutButton(f, 0, 60, 20, 13);
    PutButton(f, 5, 94, 26, 13);
    // The formation purchase's Information and Unit Data stand between BUY and the first class
    // heading, and Unit Data ends before the plan's class column.
    PutButton(f, 20, 104, 15, 99);
    for (int s = 0; s < 5; ++s) { // a list row: flat, lit under the mouse
        Canvas c(176, 14);
        c.Rect(0, 0, 176, 14, s == 1 || s == 3 ? 4 : s == 2 ? 3 : 5);
        c.Rect(0, 13, 176, 14, 3);
        f[size_t(40 + s)] = std::move(c);
    }
    return ShapeFile(f);
}

// The change-unit screen: the list on the left, the data panel and picture box on the right.
std::vector<uint8_t> ChangeUnitBackground() {
    Canvas c(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            c.Set(x, y, uint8_t(64 + (y * 4 / 480) + ((x * 3 + y) % 23 == 0 ? 1 : 0)));
    c.Bevel(4, 0, 636, 476, 3, false, 3);
    c.Bevel(62, 2, 576, 22, 1, true);
    c.Bevel(20, 30, 236, 466, 5, true);
    c.Bevel(240, 30, 462, 466, 5, true);
    c.Bevel(466, 30, 620, 466, 5, true);
    return ShapeFile({c});
}

void WriteBattleGraphics(const sample::Context& ctx) {
    const std::string g = "game data/graphics/";
    ctx.Write(g + "battle.shp", BattleShapes());
    ctx.Write(g + "batbut.shp", PurchaseButtons());
    ctx.Write(g + "BIGLCD4.SHP", ChangeUnitBackground());
}

} // namespace

SAMPLE_STEP(battle_graphics, 22, WriteBattleGraphics);
