// The map screens' button set "newbut.shp": 1086 frames of 28 by 26 buttons, five states per
// button (plain, under the mouse, pressed, selected, inert). The buttons the map screens use get a
// pictogram of their command; the rest a plain face with a mark of their number.
#include <cstdint>
#include <vector>

#include "platform/gfx/shape.h"
#include "sampledata/generator.h"

namespace {

constexpr int kW = 28, kH = 26;
// Up to the op-fire filter's save buttons, frames 1081..1085, after the deployment map's side button
// at 1076..1080.
constexpr int kFrameCount = 1086;

struct Face {
    int w = kW, h = kH;
    std::vector<uint8_t> px;
    Face(int width = kW, int height = kH) : w(width), h(height), px(size_t(width * height), 0) {}
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && x < w && y >= 0 && y < h) px[size_t(y * w + x)] = c;
    }
    void Rect(int x0, int y0, int x1, int y1, uint8_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, c);
    }
};

// Letters of 3 by 5 cells, drawn two pixels a cell, for the buttons that name their command.
const char* GlyphBits(char c) {
    switch (c) {
    case 'A': return ".#.#.#####.##.#";
    case 'B': return "##.#.###.#.###.";
    case 'C': return ".###..#..#...##";
    case 'D': return "##.#.##.##.###.";
    case 'E': return "####..##.#..###";
    case 'F': return "####..##.#..#..";
    case 'G': return ".###..#.##.#.##";
    case 'H': return "#.##.#####.##.#";
    case 'I': return "###.#..#..#.###";
    case 'J': return "..#..#..##.#.#.";
    case 'K': return "#.##.###.#.##.#";
    case 'L': return "#..#..#..#..###";
    case 'M': return "#.########.##.#";
    case 'N': return "##.#.##.##.##.#";
    case 'O': return ".#.#.##.##.#.#.";
    case 'P': return "##.#.###.#..#..";
    case 'Q': return ".#.#.##.###..##";
    case 'R': return "##.#.###.#.##.#";
    case 'S': return ".###...#...###.";
    case 'T': return "###.#..#..#..#.";
    case 'U': return "#.##.##.##.####";
    case 'V': return "#.##.##.##.#.#.";
    case 'W': return "#.##.########.#";
    case 'X': return "#.##.#.#.#.##.#";
    case 'Y': return "#.##.#.#..#..#.";
    case 'Z': return "###..#.#.#..###";
    case '<': return "..#.#.#...#...#";
    case '>': return "#...#...#.#.#..";
    case '?': return "##...#.#.....#.";
    case '+': return "....#.###.#....";
    case '-': return "......###......";
    default: return "...............";
    }
}

// Cells of two pixels on the full buttons, of one on the low list buttons.
void DrawLabel(Face& f, const char* text, uint8_t ink) {
    int n = 0;
    while (text[n])
        ++n;
    const int cell = f.h < 16 ? 1 : 2;
    int x = (f.w - (n * 4 * cell - cell)) / 2;
    const int top = (f.h - 5 * cell) / 2;
    for (int i = 0; i < n; ++i, x += 4 * cell) {
        const char* bits = GlyphBits(text[i]);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (bits[r * 3 + c] == '#')
                    f.Rect(x + c * cell, top + r * cell, x + (c + 1) * cell, top + (r + 1) * cell, ink);
    }
}

// The battle map's buttons that carry a short name: base frame / 5 and the name.
struct NamedButton {
    int button;
    const char* name;
};
constexpr NamedButton kNamed[] = {
    {150, "<U"}, {151, "U>"}, {140, "?"},   {153, "HQ>"}, {154, "LD"}, {155, "RNG"}, {156, "ART"},
    {157, "RLY"}, {159, "TGT"}, {160, "AF"}, {161, "SMK"}, {175, "CLR"}, {165, "ALL"}, {166, "UND"},
    {168, "HQ"}, {172, "ENC"}, {167, "END"}, {180, "RPL"}, {181, "RPL"}, {182, "RPL"}, {40, "N>"},
    {42, "<P"}, {47, "TGT"}, {91, "CTR"}, {94, "ALL"},
    // The deployment map's commands.
    // 280 and 825 also apply the op-fire filter or the rally hex to the unit or the company, and to
    // the platoon or the force; 485 leaves the filter, the planner and the rally screen.
    {123, "FRM"}, {41, "F>"}, {55, "ROS"}, {46, "ART"}, {44, "LD"}, {56, "SET"}, {92, "OBJ"}, {93, "TYP"},
    {97, "ESC"},
    {108, "RNF"}, {136, "AUX"}, {109, "LEN"}, {215, "SID"}, {57, "VH"}, {59, "ENT"}, {90, "BLD"},
    {58, "VIS"}, {127, "ENC"}, {110, "HEX"}, {111, "HEX"}, {49, "RNG"},
    // The HQ menu's small way-points and control switches of each formation row.
    {102, "W"}, {103, "H"}, {104, "C"},
    // The victory objective editor's value and control buttons.
    {128, "V+"}, {129, "V-"}, {130, "OWN"},
    // The purchase screens' map view: new default map, the location's map, map number, V hexes
    // only, a custom map.
    {52, "NEW"}, {145, "MAP"}, {144, "ID"}, {146, "VHX"}, {206, "CUS"},
    // The op-fire filter's save as a standard filter (1081).
    {216, "SAV"},
    // The planner's list rows: data, bombard, smoke, cancel, landing and observation missions.
    {101, "?"}, {105, "FIR"}, {106, "SMK"}, {107, "X"}, {183, "LND"}, {184, "OBS"},
};

// The HQ menu's rows stand 20 pixels apart with the control switch 22 pixels right of the
// way-points button: their faces are smaller than the map panels' buttons.
bool IsSmallButton(int button) {
    return button >= 102 && button <= 104;
}

// The planner's list rows stand as far apart as the slim row buttons are high (13 pixels): their
// mission buttons are as low, and narrow enough that a row fits the widened panel.
bool IsListButton(int button) {
    return button == 101 || (button >= 105 && button <= 107) || button == 183 || button == 184;
}

// Pictograms in ink 10 on the face: plus, minus, a door, a disc, a sight and a triangle.
void DrawPictogram(Face& f, int button) {
    const uint8_t ink = 10;
    for (const NamedButton& b : kNamed)
        if (b.button == button) {
            DrawLabel(f, b.name, ink);
            return;
        }
    switch (button) {
    case 158: // 790: fire
    case 48:  // 240: set the target and fire
        f.Rect(6, 12, 22, 14, 14);
        f.Rect(13, 5, 15, 21, 14);
        f.Rect(11, 10, 17, 16, 14);
        f.Rect(12, 11, 16, 15, 0);
        break;
    case 162: // 810: zoom in
        f.Rect(7, 12, 21, 14, ink);
        f.Rect(13, 6, 15, 20, ink);
        break;
    case 163: // 815: zoom out
        f.Rect(7, 12, 21, 14, ink);
        break;
    case 60: // 300: zoom in
        f.Rect(7, 12, 21, 14, ink);
        f.Rect(13, 6, 15, 20, ink);
        break;
    case 61: // 305: zoom out
        f.Rect(7, 12, 21, 14, ink);
        break;
    case 88: // 440: quit
        f.Rect(9, 5, 19, 21, ink);
        f.Rect(11, 7, 17, 21, 0);
        f.Rect(15, 13, 17, 15, ink);
        break;
    case 87:  // 435: save (deployment)
    case 89:  // 445: save
    case 169: // 845: the orders map's save, the op-fire filter's load of a standard filter
        // A diskette: the shutter's notch in the top edge and the label's window above a closed
        // bottom edge, so that it reads as no letter.
        f.Rect(7, 5, 21, 21, ink);
        f.Rect(19, 5, 21, 7, 0);
        f.Rect(11, 5, 16, 9, 0);
        f.Rect(9, 12, 19, 18, 0);
        break;
    case 170: // 850: end of the turn, the blue triangle pointing on
        for (int x = 8; x < 21; ++x) {
            const int half = (20 - x) * 8 / 12;
            f.Rect(x, 13 - half, x + 1, 14 + half, 114);
        }
        break;
    default:
        for (int b = 0; b < 8; ++b)
            if (button & (1 << b)) f.Rect(5 + b * 2, 20, 6 + b * 2, 22, ink);
        break;
    }
}

// Buttons whose five frames start off the multiples of five: the purchase map view's custom map
// (1031), the deployment map's side switch (1076) and the op-fire filter's save (1081).
constexpr int kOffGridBases[] = {1031, 1076, 1081};

Face Button(int frame) {
    int button = frame / 5, state = frame % 5;
    for (int base : kOffGridBases)
        if (frame >= base && frame < base + 5) button = base / 5, state = frame - base;
    static constexpr uint8_t kBody[5] = {4, 6, 2, 13, 3};
    Face f = IsSmallButton(button) ? Face(21, 19) : IsListButton(button) ? Face(24, 13) : Face();
    const int w = f.w, h = f.h;
    f.Rect(0, 0, w, h, kBody[state]);
    const uint8_t light = state == 2 ? 1 : 8, dark = state == 2 ? 8 : 1;
    f.Rect(0, 0, w, 2, light);
    f.Rect(0, 0, 2, h, light);
    f.Rect(0, h - 2, w, h, dark);
    f.Rect(w - 2, 0, w, h, dark);
    DrawPictogram(f, button);
    return f;
}

// Frames 1 and 12 are the 640 by 480 screen's backgrounds of the map screens: the right panel
// widened by 200 pixels (planner, op-fire filter, rally point) or as laid out (deployment, review,
// build page), and the message bar; the map and the help line show through.
Face ScreenBackground(int panelLeft) {
    Face f(640, 480);
    f.Rect(0, 0, 640, 480, gfx::kShapeTransparent);
    f.Rect(panelLeft, 0, 640, 480, 0);
    f.Rect(0, 438, panelLeft, 480, 0);
    f.Rect(panelLeft, 18, panelLeft + 1, 438, 8);
    f.Rect(0, 438, panelLeft, 439, 8);
    return f;
}

void WriteMapButtons(const sample::Context& ctx) {
    std::vector<gfx::ShapeFileImage> images;
    for (int frame = 0; frame < kFrameCount; ++frame) {
        Face f = frame == 1 ? ScreenBackground(334) : frame == 12 ? ScreenBackground(534) : Button(frame);
        images.push_back({gfx::EncodeShapeImage(f.px.data(), f.w, f.h, size_t(f.w)), -1});
    }
    ctx.Write("game data/graphics/newbut.shp", gfx::WriteShapeFile(images));
}

} // namespace

SAMPLE_STEP(mapbuttons, 21, WriteMapButtons);
