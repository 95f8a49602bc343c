// The game's palette: the colours the sample game folder's palette picture holds (the sample
// generator writes them into palette.lbm), and the built-in copy of the companion programs that
// carry one, so their colours are always those of the game's files.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

namespace palette_detail {

using Rgb = std::array<uint8_t, 3>;

inline Rgb Mix(Rgb a, Rgb b, double t) {
    Rgb out;
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = uint8_t(a[size_t(i)] + (b[size_t(i)] - a[size_t(i)]) * t + 0.5);
    return out;
}

// count colours from a to b, both included.
inline void Ramp(std::array<Rgb, 256>& pal, int first, int count, Rgb a, Rgb b) {
    for (int i = 0; i < count; ++i)
        pal[size_t(first + i)] = Mix(a, b, count > 1 ? double(i) / (count - 1) : 0.0);
}

} // namespace palette_detail

// The 256 colours, red, green and blue each 0..255.
inline std::array<std::array<uint8_t, 3>, 256> GamePalette() {
    using namespace palette_detail;
    std::array<Rgb, 256> pal{};
    // Dark faces and panels: every text ink of the game is a light one, and the message bar,
    // the help line and the panels share the inks, so the bar's black and the faces both carry them.
    // The faces (6, and 4 pressed) stay dark enough that the inert ink 15 of menu titles and labels
    // reads on them; the light edges (7 to 9) keep the bevel.
    Ramp(pal, 1, 6, {10, 10, 14}, {52, 52, 58});
    Ramp(pal, 7, 3, {96, 96, 102}, {160, 160, 166});
    pal[10] = {244, 240, 220}; // plain text
    pal[11] = {190, 215, 255}; // menu item: pale blue, on the faces and on black alike
    pal[12] = {40, 44, 56};
    pal[13] = {255, 255, 255};                      // pressed item on the darker face
    pal[14] = {255, 176, 72};                       // under the mouse
    pal[15] = {150, 150, 156};                      // inert
    Ramp(pal, 16, 8, {28, 60, 20}, {92, 148, 56});  // grass and woods
    Ramp(pal, 24, 8, {70, 96, 30}, {150, 170, 80}); // fields
    pal[24] = {112, 106, 64};                       // overview plain ground, any season
    pal[25] = {132, 122, 76};                       // overview raised ground
    pal[31] = {160, 158, 96};                       // overview grass and bare earth
    // The battle report's loss rows print in 16, 17 and 27: light tones among the greens, so they
    // read on the grey panel (the woods and fields take them as sunlit leaves and stubble).
    pal[16] = {124, 204, 100};
    pal[17] = {150, 220, 124};
    pal[27] = {184, 200, 110};
    Ramp(pal, 32, 8, {56, 40, 24}, {136, 100, 60});      // dirt and mud
    Ramp(pal, 40, 8, {200, 140, 60}, {120, 84, 52});     // rough ground; 40 a warm ink
    Ramp(pal, 48, 16, {150, 120, 70}, {236, 220, 160});  // sand to pale crops
    Ramp(pal, 64, 10, {110, 108, 110}, {200, 196, 186}); // stone and roads; 67 a grey ink on the panels
    Ramp(pal, 74, 6, {200, 208, 216}, {252, 252, 255});  // snow and ice
    Ramp(pal, 80, 16, {12, 14, 10}, {64, 60, 48});       // dark tones
    pal[83] = {24, 28, 20};                              // the shadow colour
    pal[94] = {20, 32, 96};                              // flag navy
    pal[95] = {184, 24, 16};                             // flag red
    Ramp(pal, 96, 8, {44, 52, 28}, {140, 150, 96});      // first side: olive
    pal[99] = {200, 208, 150};                           // a light ink among them
    Ramp(pal, 104, 8, {60, 64, 80}, {170, 176, 196});    // second side: field grey-blue
    Ramp(pal, 112, 5, {40, 90, 150}, {110, 170, 220});   // shallow water
    Ramp(pal, 117, 3, {200, 40, 10}, {255, 200, 40});    // burning
    Ramp(pal, 120, 8, {16, 40, 96}, {60, 110, 170});     // deep water
    for (int i = 16; i < 128; ++i)
        pal[size_t(i + 112)] = Mix(pal[size_t(i)], {255, 255, 230}, 0.35);
    Ramp(pal, 240, 4, {255, 216, 64}, {180, 120, 16}); // gold
    Ramp(pal, 244, 6, {255, 240, 120}, {160, 24, 0});  // fire
    Ramp(pal, 250, 6, {200, 200, 196}, {90, 90, 88});  // smoke
    return pal;
}

} // namespace gfx
