// What the opening menu and the preferences screen show: scenario descriptions (no user campaign
// is shipped, so the campaign list shows none), the battle outcome texts, the hundred closing
// quotes, and the preferences screen's picture and controls ("pref.shp"). Texts are in the
// pagers' markup: a star ends a line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/shape.h"
#include "sampledata/canvas.h"
#include "sampledata/generator.h"

namespace {

using sample::Canvas;
using sample::kClear;

std::vector<uint8_t> ShapeFile(const std::vector<Canvas>& frames) {
    std::vector<gfx::ShapeFileImage> images;
    for (const Canvas& c : frames)
        images.push_back({gfx::EncodeShapeImage(c.px.data(), c.w, c.h, size_t(c.w)), -1});
    return gfx::WriteShapeFile(images);
}

// The screen's background: three sunken panels for the general, player and realism settings, wide
// enough for the controls the screen places in them.
Canvas PrefBackground() {
    Canvas c(640, 480, 12);
    c.Bevel(0, 0, 640, 480, 3, false, 1);
    c.Bevel(26, 32, 335, 326, 1, true, 1);  // general
    c.Bevel(338, 32, 615, 405, 1, true, 1); // player
    c.Bevel(26, 330, 335, 450, 1, true, 1); // realism
    c.Rect(343, 71, 610, 72, 4);            // under the nation names
    for (int y = 104; y < 320; y += 30)     // row rules of the player table
        c.Rect(343, y, 610, y + 1, 2);
    return c;
}

// A switch lamp: off dark, on lit.
Canvas Switch(bool on) {
    Canvas c(71, 29);
    c.Bevel(0, 0, 71, 29, on ? 5 : 3, on, 1);
    c.Rect(26, 8, 45, 21, on ? 13 : 82);
    c.Frame(26, 8, 45, 21, 2);
    return c;
}

// Wide enough for five digits and the entry button, ending where the step arrows start.
Canvas ValueBox() {
    Canvas c(66, 24);
    c.Bevel(0, 0, 66, 24, 0, true, 1);
    return c;
}

// A small arrow button in five item states; up or down. Its left columns are clear, so a value or
// a label beside it keeps its last pixels.
std::vector<Canvas> Arrow(bool up) {
    std::vector<Canvas> out;
    for (int s = 0; s < 5; ++s) {
        Canvas c(11, 11);
        const bool pressed = s == 2 || s == 3;
        c.Bevel(3, 0, 11, 11, uint8_t(s == 1 || s == 3 ? 7 : 6), pressed, 1);
        for (int r = 0; r < 3; ++r) {
            const int y = up ? 4 + r : 6 - r;
            c.Rect(7 - r, y, 7 + r + 1, y + 1, uint8_t(s == 4 ? 4 : 11));
        }
        out.push_back(std::move(c));
    }
    return out;
}

// The entry button: a small "..." mark at the right of its frame, clear of the value beside it.
std::vector<Canvas> EntryButton() {
    std::vector<Canvas> out;
    for (int s = 0; s < 5; ++s) {
        Canvas c(14, 11);
        c.Bevel(6, 0, 14, 11, uint8_t(s == 1 || s == 3 ? 7 : 6), s == 2 || s == 3, 1);
        for (int k = 0; k < 3; ++k)
            c.Rect(8 + k * 2, 7, 9 + k * 2, 9, 14);
        out.push_back(std::move(c));
    }
    return out;
}

// A level 0..4: a minus half, a plus half and v bars lit.
Canvas Level(int v) {
    Canvas c(64, 20);
    c.Bevel(0, 0, 30, 20, 6, false, 1);
    c.Bevel(31, 0, 64, 20, 6, false, 1);
    c.Rect(4, 9, 12, 11, 14);  // minus
    c.Rect(50, 9, 58, 11, 13); // plus
    c.Rect(53, 6, 55, 14, 13);
    for (int b = 0; b < 4; ++b)
        c.Rect(15 + b * 8, 14 - b * 2, 21 + b * 8, 17, uint8_t(b < v ? 11 : 2));
    return c;
}

std::vector<uint8_t> PrefShapes() {
    std::vector<Canvas> frames;
    frames.push_back(PrefBackground()); // 0
    frames.push_back(Switch(false));    // 1
    frames.push_back(Switch(true));     // 2
    frames.push_back(ValueBox());       // 3
    for (Canvas& c : Arrow(true))       // 4..8: increase
        frames.push_back(std::move(c));
    for (Canvas& c : Arrow(false)) // 9..13: decrease
        frames.push_back(std::move(c));
    for (int v = 0; v <= 4; ++v) // 14..18
        frames.push_back(Level(v));
    frames.push_back(Canvas(1, 1)); // 19, 20 unused
    frames.push_back(Canvas(1, 1));
    for (Canvas& c : EntryButton()) // 21..25
        frames.push_back(std::move(c));
    return ShapeFile(frames);
}

struct Described {
    int slot;
    const char* comment;
    const char* text;
};

const Described kScenarios[] = {
    {0, "Bridge at Elmsford",
     "BRIDGE AT ELMSFORD**A reconnaissance company has reached the stone bridge at Elmsford an hour ahead of "
     "the main body. The enemy holds the village on the far bank with a weak infantry platoon and a pair of "
     "anti-tank guns, but a tank column is on the road from the east.**Take the bridge intact and hold the "
     "crossroads beyond it until turn twelve. The river is too deep to ford; the woods to the north give "
     "cover "
     "to within two hexes of the water.*"},
    {1, "Night on Hill 214",
     "NIGHT ON HILL 214**Two infantry companies must clear the wooded crest of Hill 214 before first light. "
     "Visibility is three hexes. The defenders have dug in along the reverse slope with machineguns covering "
     "the only track.**Artillery support is limited to one battery with a small stock of smoke. Move "
     "quietly, "
     "keep the platoons together and do not let the attack stall on the open slope.*"},
    {2, "Rearguard at Varn",
     "REARGUARD AT VARN**The division is pulling back across the marshes. A mixed battle group of tanks, "
     "engineers and a motorised company must hold the town of Varn long enough for the last convoys to pass."
     "**Every turn the town stays yours earns points; losing the bridge behind you costs twice as many. "
     "Mines "
     "may be laid before the first turn.*"},
};

// Battle outcome texts by result.
const std::pair<const char*, const char*> kOutcomes[] = {
    {"scenarios/scendd.txt",
     "DECISIVE DEFEAT**The force has been broken and the ground is lost. What is left "
     "of the command falls back in disorder.*"},
    {"scenarios/scenmd.txt", "MARGINAL DEFEAT**The objectives were not taken, but the force withdrew in good "
                             "order and can fight again.*"},
    {"scenarios/scendrw.txt",
     "DRAW**Neither side has gained what it came for. Both hold their ground as dusk "
     "settles over the field.*"},
    {"scenarios/scenmv.txt",
     "MARGINAL VICTORY**The field is yours, at a price. The enemy has pulled back but "
     "remains dangerous.*"},
    {"scenarios/scendv.txt", "DECISIVE VICTORY**The enemy is routed and every objective is held. The road "
                             "ahead lies open.*"},
};

// The closing quotes: short sayings of an old staff notebook, each a whole sentence; the hundred
// quote files take them in turn.
const char* const kQuotes[] = {
    "A plan survives until the first shot is fired.",
    "The best ground is the ground the enemy has not yet thought of.",
    "Ammunition is always the thing you meant to bring more of.",
    "A tired platoon will still fight, but it will not think.",
    "Every river is wider on the morning you must cross it.",
    "The quiet sector is only quiet until someone looks at it.",
    "Orders written at night should be read again in daylight.",
    "A map is a promise the terrain has not signed.",
    "The reserve is the last decision a commander keeps for himself.",
    "Good scouts are worth more than a second battery.",
    "A hill you do not hold is a window the enemy looks through.",
    "Fuel runs out an hour before the objective, never after it.",
    "The enemy also has a plan, and he believes in it.",
    "A bridge left standing is an invitation to both sides.",
    "Smoke hides you from the gunner, not from your own mistakes.",
    "The shortest road is the one the enemy has mined.",
    "Every tank is slow in a town.",
    "A good position has a way out behind it.",
    "Rain changes the map more than any engineer.",
    "The radio is silent exactly when you need it most.",
    "An open field is crossed quickly or not at all.",
    "The second wave learns what the first wave paid for.",
    "Dig in first; admire the view later.",
    "A counter-attack is best made before the enemy has finished digging.",
    "Victory is counted in ground held, not in shells fired.",
};

void WriteMenuData(const sample::Context& ctx) {
    ctx.Write("game data/graphics/pref.shp", PrefShapes());
    char name[64];
    for (const Described& s : kScenarios) {
        std::snprintf(name, sizeof name, "scenarios/kfscn%3.3d.txt", s.slot);
        ctx.WriteText(name, s.text);
        // The list shows a slot by its 200-byte comment.
        std::vector<uint8_t> comment(200, 0);
        for (size_t i = 0; s.comment[i] && i < 199; ++i)
            comment[i] = uint8_t(s.comment[i]);
        std::snprintf(name, sizeof name, "scenarios/kfscn%3.3d.cmt", s.slot);
        ctx.Write(name, comment);
    }
    for (const auto& [file, text] : kOutcomes)
        ctx.WriteText(file, text);
    for (int q = 1; q <= 100; ++q) {
        std::snprintf(name, sizeof name, "game data/text/endquote%d.txt", q);
        const std::string text = std::string(kQuotes[size_t(q - 1) % std::size(kQuotes)]) +
                                 "**- from a staff officer's notebook*";
        ctx.WriteText(name, text);
    }
}

} // namespace

SAMPLE_STEP(menu, 50, WriteMenuData);
