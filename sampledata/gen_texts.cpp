// Help pages and formation descriptions in the pagers' markup: a star ends a line, an underscore is
// a space that never breaks, line ends and runs of blanks are one word gap.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/shape.h"
#include "sampledata/generator.h"

namespace {

// Supplies the wording behind the game's pagers and, where needed, the button shapes they draw.
// Help pages are held as raw strings and formation texts as joined literals; one step writes each
// to its own numbered text file, turning the line breaks of the help pages into CR LF on the way.
// A second step first looks for an existing shape set in the graphics folder and builds a plain
// one only if none is there. The position of a page in the array is its topic number, so the order
// of the entries decides which file each page lands in.
const char* const kHelp[6] = {
    // 0: main help
    R"(WELCOME TO THE BATTLEFIELD**
This is a turn-based game of tactical combat between two sides, each commanding a force of
platoons, sections and single vehicles on a map of hexes. Every hex is 50_metres across. Each
turn is divided into phases: the side in play moves and fires its units, then the other side does
the same, and finally the turn ends with rallies, reinforcements and the count of victory points.**
THE SCREEN*
The large area on the left is the map view. The panel on the right shows the unit or hex under
the cursor and holds the buttons of the current phase. The strip at the bottom is the message
bar; the line at the top is the help line, which describes any button you point at.**
MOVING UNITS*
Select a unit with the left mouse button, then click the hex you want it to go to. A unit pays
for each hex according to the terrain and its own movement class: foot soldiers move slowly but
anywhere, tracked vehicles cross rough ground, wheeled vehicles are fast on roads and slow off
them. The movement radius shows where a unit can still reach this phase.**
FIRING*
Select a unit, then right-click an enemy unit that it can see. Each weapon of the unit fires in
turn while it has shots left. Hits depend on range, the target's size and cover, the firer's
experience and suppression, and on whether the firer moved. Armoured targets must also be
penetrated: a hit that does not go through the armour shakes the crew but does no other harm.**
OPPORTUNITY FIRE*
Units that did not fire in their own phase may fire at enemies that move in sight of them. You can
limit which targets draw opportunity fire with the filter settings of each unit.**
MORALE*
Units under fire collect suppression. A suppressed unit fires less well; a unit whose morale
breaks becomes pinned, retreats or routs. Leaders nearby help units rally at the end of the turn.
Keep your leaders close to the front, but not in the open...**
VICTORY*
Victory hexes are marked with flags. At the end of the battle each side scores the hexes it holds
and the value of the enemy units it destroyed. The side with more points wins; a large margin gives
a decisive victory.**
KEYS*
Arrow keys scroll the map. Page_Up and Page_Down change the zoom level. Escape leaves the current
screen or cancels a choice. The HELP button of the opening menu brings you back to these pages.**
Choose a topic on the right for more help on a part of the game.)",

    // 1: PBEM help
    R"(PLAY BY E-MAIL**
Two players can fight a battle by exchanging turn files. The player who starts sets the battle
up, chooses a password and plays the first phase; the game then writes a turn file that you send
to your opponent. Your opponent loads it with their own password, plays their phase and sends a
file back.**
PASSWORDS*
Each side's password protects its turn from being replayed or looked at by the other player. Do
not forget it: a turn file cannot be opened without the password of the side that is to move.**
FILES*
Turn files are written to the PBEM_Games folder inside the game folder. Each file name carries
the battle's slot number, so several games can run at once.**
FAIR PLAY*
The game checks every turn file it loads. A file that was played twice, edited or loaded out of
order is refused, and both players see a report of what was found.)",

    // 2: game help
    R"(GIVING ORDERS**
Each turn every side gives its orders in turn. Between the turns the phase menu offers START TURN
to go to the map, SAVE GAME, QUIT ORDERS to give no orders this turn and EXIT GAME to end the
battle. In an e-mail game only START TURN is offered, and your password is asked first.**
THE MAP*
Click one of your units to select it; the dark hexes are those it cannot reach this turn. Click an
empty hex to move there: the unit finds its way, and stops at once when it draws fire. Hold Shift
to move onto a hex that holds your own units. Press A to move the whole formation: its units take
their places around the hex. A right click turns the unit to face a hex and shows what it covers.**
FIRE*
Click an enemy you can see to fire at it. FIRE shoots again at the set target, TARGET lists the
enemies the unit can hit, nearest first, and W fires one chosen weapon. AREA FIRE and SMOKE let you
pick a hex. D fires the smoke dischargers.**
MORE ORDERS*
LOAD boards a unit onto a carrier or unloads one, RANGE limits how far a unit opens fire on its own,
UNDO takes back the last move while nothing new was seen, and the roster lists every unit. End the
turn with the blue triangle.)",

    // 3: deployment help
    R"(DEPLOYMENT**
Before the first turn each side places its units inside its deployment zone, shown by the
coloured hexes. Click a unit in the list, then click a hex of the zone to put it there. Click a
placed unit to take it back.**
HINTS*
Put anti-tank guns where they see a long way down the roads the enemy must use. Keep a reserve
behind a ridge. Place the infantry in woods and villages, where cover is best. Do not bunch your
tanks: one artillery strike can catch a whole platoon.**
When every unit is placed, choose DONE. Units left in the list arrive as the first reinforcements.)",

    // 4: editor help
    R"(THE SCENARIO EDITOR**
The editor lets you build your own battles: choose the nations and the date, draw or generate the
map, buy the forces of both sides, and set the victory hexes and the number of turns.**
FORCES*
Pick a nation, then a formation from its order of battle, and place it on the map. The date
decides which units a nation has: a tank that entered service later is not on offer.**
THE MAP*
Use the map editor to paint terrain hex by hex, or start from a generated map and change it. Roads,
rivers and railways are drawn from hex to hex.**
SAVING*
Save the scenario in one of the slots. It then appears in the list of scenarios of the opening
menu, ready to play against the computer or another player.)",

    // 5: map generator help
    R"(THE RANDOM MAP GENERATOR**
The generator draws a whole map from a few settings: its size, the region, the season, how hilly it
is and how much of it is covered by woods, fields and towns.**
SETTINGS*
Region sets the look of the ground: European farmland, desert, jungle or mountains. Hills sets the
height of the land; Woods, Towns and Water set how much of each there is. Roads connect the towns.**
Generate as often as you like: each map is new. When a map suits you, keep it and change the
details by hand in the map editor.)",
};

// Formation descriptions for the sample nations: a heading and a short history, by slot.
struct FormationText {
    // Goes into the file name as the first three-digit group; it is not checked against any list
    // of nations here.
    int nation;
    // Counts from 0 within each nation and forms the second three-digit group of the file name.
    // The pair of nation and slot must be unique, since two rows with the same pair would produce
    // the same name.
    int slot;
    // Written exactly as it stands, without the line-end conversion the help pages get, so all
    // line breaks have to come from stars in the text.
    const char* text;
};

// Each text is a run of adjacent literals that the language joins with nothing in between. A piece
// that stops between two words therefore needs its blank before the closing quote, or the words
// would run together. Rows may stand in any order, because the file name comes from the numbers
// and not from the position.
const FormationText kFormations[] = {
    {12, 0,
     "RIFLE PLATOON**Three rifle squads and a platoon headquarters. Each squad carries a light machinegun "
     "and a grenade launcher. The platoon is the basic building block of the company and fights best in "
     "woods and built-up areas.**Strength: 1_officer, 40_men."},
    {12, 1,
     "TANK PLATOON**Four main battle tanks under a lieutenant. The platoon moves and fires as one, two "
     "tanks watching while the other two move.**Strength: 4_tanks, 16_crew."},
    {12, 2,
     "MORTAR SECTION**Two medium mortars with their crews and a fire direction team. The section gives the "
     "company its own indirect fire, smoke and illumination.**Range: up to 5_km."},
    {12, 3,
     "SCOUT SECTION**Light armoured cars whose task is to find the enemy and report, not to fight. "
     "Use them to look over the next ridge... and then pull them back."},
    {7, 0,
     "INFANTRY PLATOON**Three sections of eight men and a headquarters with a light mortar. The sections "
     "ride in tracked carriers that can also give covering fire.**Strength: 1_officer, 30_men."},
    {7, 1,
     "ARMOURED TROOP**Three tanks of a cavalry regiment. The troop leader commands from the lead tank."},
    {7, 2,
     "ANTI-TANK SECTION**Guided missile teams on light vehicles. They fire from long range and move away "
     "before the enemy can reply."},
    {11, 0,
     "MOTOR RIFLE PLATOON**Three squads, each with its own armoured personnel carrier. The carriers' guns "
     "support the squads when they dismount.**Strength: 3_vehicles, 30_men."},
    {11, 1,
     "TANK COMPANY**Ten tanks in three platoons and a command tank. The company attacks on a broad front "
     "behind its artillery."},
    {11, 2,
     "ARTILLERY BATTERY**Six self-propelled howitzers. The battery fires from well behind the line on the "
     "calls of its forward observers.**Range: up to 15_km."},
    {44, 0,
     "PANZERGRENADIER PLATOON**Three squads in infantry fighting vehicles, trained to fight mounted and on "
     "foot alongside the tanks."},
    {44, 1,
     "TANK PLATOON**Four tanks. The platoon trains to fire on the move and to change position after every "
     "shot."},
    {17, 0,
     "INFANTRY COMPANY**Three platoons of riflemen with a weapons platoon of machineguns and recoilless "
     "rifles. Trucks carry the company between battles."},
    {4, 0,
     "INFANTRY PLATOON**Three squads in armoured carriers, with a strong load of machineguns and anti-tank "
     "rockets. The platoon is used to fighting at night."},
    {4, 1,
     "TANK PLATOON**Three tanks with heavy armour at the front. The crews are among the best trained of any "
     "army."},
};

// Both loops go through one name buffer that is refilled before each write. The bound of 6 has to
// match the size of kHelp: a new page needs both changed, or it is never written.
void WriteTexts(const sample::Context& ctx) {
    // The longest name made here, such as "game data/text/ft012003.txt", has 27 characters, so 64
    // leaves ample room; snprintf would cut a longer one short instead of overrunning.
    char name[64];
    for (int topic = 0; topic < 6; ++topic) {
        // The precision pads with zeros to three digits, so topic 2 gives help002.txt.
        std::snprintf(name, sizeof name, "game data/text/help%.3d.txt", topic);
        // Written with the line ends of the system the data comes from; the pager treats them as gaps.
        std::string text = kHelp[topic];
        // The converted copy is built separately, because inserting into the string being walked
        // would upset the loop.
        std::string crlf;
        for (char c : text) {
            // The carriage return goes in ahead of the line feed, which the next line then copies
            // like any other character. This relies on the page text holding bare line feeds:
            // "a\nb" becomes "a\r\nb".
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        // The raw strings stop right after their last word, so the final line end is added here.
        ctx.WriteText(name, crlf + "\r\n");
    }
    for (const FormationText& f : kFormations) {
        // The two numbers follow each other with no separator, and the zero padding keeps them
        // apart: nation 12, slot 3 gives ft012003.txt and nation 1, slot 23 gives ft001023.txt,
        // where unpadded both would read 123. The minus flag has no effect without a field width.
        std::snprintf(name, sizeof name, "game data/text/ft%-.3d%-.3d.txt", f.nation, f.slot);
        ctx.WriteText(name, f.text);
    }
}

// The pagers draw their buttons from frames 8 and 253 of the screen shape set "battle.shp". When
// the interface graphics bring no such set, a plain one is written here so the pagers can be used:
// bevelled buttons in the grey ramp of the palette, every other frame a single clear pixel.
std::vector<uint8_t> PagerButton(int w, int h) {
    // Rows are packed with no gap, so the stride is w, and the whole face starts as colour 6. Both
    // w and h must be at least 2 for the second bevel ring to stay inside the image.
    std::vector<uint8_t> px(size_t(w * h), 6);
    // Two rings, each one pixel further in. Starting at d and stopping at w - d shortens the inner
    // lines: at width 110 the outer line covers x 0 to 109 and the inner one 1 to 108.
    for (int d = 0; d < 2; ++d)
        for (int x = d; x < w - d; ++x) {
            px[size_t(d * w + x)] = 9;
            px[size_t((h - 1 - d) * w + x)] = 2;
        }
    // The upright edges are drawn second and include the corners, so they settle the two corners
    // where the colours meet: top right ends as 2 and bottom left as 9. Swapping the loops would
    // reverse that. For a 110 by 24 button, a face of 106 by 20 remains.
    for (int d = 0; d < 2; ++d)
        for (int y = d; y < h - d; ++y) {
            px[size_t(y * w + d)] = 9;
            px[size_t(y * w + w - 1 - d)] = 2;
        }
    return px;
}

// An existing set is left untouched, since replacing it would lose all its other frames. The
// folder must already exist, because this form of directory_iterator throws when it cannot open
// the path.
void WritePagerShapes(const sample::Context& ctx) {
    const std::string name = "game data/graphics/battle.shp";
    // Any letter case counts: the game finds its files whatever their case.
    for (const auto& e : std::filesystem::directory_iterator(ctx.Path("game data/graphics"))) {
        std::string f = e.path().filename().string();
        // Lowers a copy of the name, so "Battle.SHP" matches too. The cast to unsigned char is
        // needed because tolower is undefined for negative values, which a plain char can hold for
        // non-ASCII letters.
        for (char& c : f)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (f == "battle.shp") return;
    }
    const uint8_t clear = gfx::kShapeTransparent;
    // The clear pixel is encoded once and copied into all 300 entries, so every index from 0 to
    // 299 holds a valid record. The count must stay above 253, the highest index replaced below.
    std::vector<gfx::ShapeFileImage> images(300, {gfx::EncodeShapeImage(&clear, 1, 1, 1), -1});
    std::vector<uint8_t> small = PagerButton(110, 24), wide = PagerButton(120, 24);
    // Only the record is replaced; the second field keeps the -1 given to every entry. The last
    // argument is the row stride and must equal the width PagerButton was called with, or the rows
    // would be read skewed.
    images[8].record = gfx::EncodeShapeImage(small.data(), 110, 24, 110);
    images[253].record = gfx::EncodeShapeImage(wide.data(), 120, 24, 120);
    ctx.Write(name, gfx::WriteShapeFile(images));
}

} // namespace

SAMPLE_STEP(texts, 40, WriteTexts);
// Because this step checks the folder before writing, it has to run after any step that may put a
// battle.shp there; otherwise the plain set would be made first.
SAMPLE_STEP(pager_shapes, 45, WritePagerShapes);
