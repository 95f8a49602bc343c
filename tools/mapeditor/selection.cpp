/*
 * Marks a rectangular zone of hexes, copies or cuts it into a buffer, pastes it elsewhere, and
 * clears terrain or damage from a zone or the whole map. An anchor and then a corner set the zone,
 * and copying and zone clearing do nothing until zoneSet is on. Changes go straight into the
 * parallel hex tables, all indexed by HexIndex, after which the edge tiles, border and building
 * marks that depend on them are rebuilt. Objects are not part of the buffer: cutting, pasting and
 * clearing take them off the map, and a HexObjectsScope spares these loops a search through every
 * object for each hex.
 */
#include "tools/mapeditor/selection.h"

#include <algorithm>

#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/forces/mapobjects.h"
#include "game/map/fixup.h"
#include "game/map/lines.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/shell/random.h"
#include "platform/winsys/winsys.h"
#include "tools/mapeditor/statusline.h"

namespace mapeditor {

// A coordinate of -1 means not set. The anchor and corner may lie either way round until
// NormaliseSelection puts them in order.
MapSelection gMapSelection = {-1, -1, -1, -1, 0, 0};
MapPasteBuffer gMapPasteBuffer = {};

namespace {

constexpr uint32_t kDamageFlag = kHexHole;
constexpr uint32_t kRoughFlag = kHexRough;
// Both ends belong to the range of object shapes whose removal also clears the rough flag.
constexpr uint16_t kFirstRoughShape = 1448, kLastRoughShape = 1464;
constexpr uint32_t kParityPauseMs = 2000;

// The map's current size can differ from the size of the tables, so both are checked; a hex that
// passes may be given to HexIndex.
bool OnMap(int x, int y) {
    return x >= 0 && x < gMaxX && y >= 0 && y < gMaxY && IsInHexTables(x, y);
}

void Mark(int x, int y) {
    if (HexRecord* h = HexAt(x, y)) h->displayMark = 1;
}

// The hex's ground as blank base terrain: no overlays, no height, no features.
void BlankGround(int i) {
    // Changes the tile layers and terrain id only. Callers reset the HexRecord and rebuild the
    // edge tiles themselves.
    gTerrain[i] = RandomBaseTile(gBaseTerrainKind);
    gTerId[i] = gBaseTerrainKind;
    NoteHexRuleChange(i);
    gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
}

// Anchor at the top-left hex of the zone, corner at the bottom-right.
void NormaliseSelection() {
    MapSelection& s = gMapSelection;
    const int16_t x0 = std::min(s.anchorX, s.cornerX), x1 = std::max(s.anchorX, s.cornerX);
    const int16_t y0 = std::min(s.anchorY, s.cornerY), y1 = std::max(s.anchorY, s.cornerY);
    s.anchorX = x0;
    s.anchorY = y0;
    s.cornerX = x1;
    s.cornerY = y1;
}

// Every hex of the normalised zone that lies on the map.
template <typename F> void ForEachZoneHex(F&& f) {
    const MapSelection& s = gMapSelection;
    for (int x = s.anchorX; x <= s.cornerX; ++x)
        for (int y = s.anchorY; y <= s.cornerY; ++y)
            if (OnMap(x, y)) f(int16_t(x), int16_t(y));
}

// Takes the object off the map, keeping the stacks of the hex it left.
void TakeOffMap(int object) {
    PlaceObject(int16_t(object), -1, -1);
}

// ---- the objects by hex of a clearing ----

// While a HexObjectsScope lives, the objects from kFirstHexObject on that stood on each hex of the
// tables when it opened, chained by hex in rising order.
int gObjectScopes = 0;
// first holds the lowest object number on a hex, or -1 for none, and next leads to the next higher
// one. Entries of next for objects in no chain are left stale, and nothing reaches them.
struct ObjectsByHex {
    int32_t first[kHexCount];
    int32_t next[kMapObjectCount];
} gObjectsByHex;

// The objects on the hex in rising order, as a look at every object meets them.
template <typename F> void ForEachObjectOnHex(int16_t x, int16_t y, F&& f) {
    if (gObjectScopes == 0) {
        for (int o = kFirstHexObject; o < kMapObjectCount; ++o)
            if (gLoc[o].x == x && gLoc[o].y == y) f(o);
        return;
    }
    // Objects only leave their hexes while the scope lives: one that left is passed over.
    for (int32_t o = gObjectsByHex.first[HexIndex(x, y)]; o >= 0; o = gObjectsByHex.next[o])
        if (gLoc[o].x == x && gLoc[o].y == y) f(int(o));
}

// The progress lines of a long command: drawn at most once a frame, the command's last always. The
// clock is read every 256th line only: its reads are not free on every back end.
class Progress {
  public:
    bool Due(bool last) {
        // Returns before the clock is looked at, so the closing line appears however recently
        // another was drawn.
        if (last) return true;
        if (++lines_ % 256 != 0) return false;
        const uint32_t now = winsys::TimeGetTime();
        // The unsigned difference stays right when the clock wraps round. Until drawn_ is set,
        // drawnAt_ is no real time, so the first line to get this far is let through.
        if (drawn_ && now - drawnAt_ < kFrameMs) return false;
        drawn_ = true;
        drawnAt_ = now;
        return true;
    }

  private:
    static constexpr uint32_t kFrameMs = 16;
    uint32_t lines_ = 0, drawnAt_ = 0;
    bool drawn_ = false;
};

} // namespace

HexObjectsScope::HexObjectsScope() {
    // A nested scope shares the chains of the outermost one, which stay usable because objects on
    // hexes are only taken away meanwhile.
    if (gObjectScopes++ > 0) return;
    std::fill(std::begin(gObjectsByHex.first), std::end(gObjectsByHex.first), -1);
    // Chained from the highest number down, each lands in front.
    for (int o = kMapObjectCount - 1; o >= kFirstHexObject; --o) {
        const MapObjectRecord& m = gLoc[o];
        if (!IsInHexTables(m.x, m.y)) continue;
        int32_t& first = gObjectsByHex.first[HexIndex(m.x, m.y)];
        // With objects 5 and 9 on one hex, 9 comes first and points to -1, then 5 goes in front
        // and points to 9, so the walk meets 5 and then 9.
        gObjectsByHex.next[o] = first;
        first = o;
    }
}

HexObjectsScope::~HexObjectsScope() {
    --gObjectScopes;
}

// ---- selection ----

void CancelSelection() {
    MapSelection& s = gMapSelection;
    s.anchorX = s.anchorY = s.cornerX = s.cornerY = -1;
    ClearHexMarks();
    s.selecting = 0;
    s.zoneSet = 0;
}

// Starts a new selection at the cursor and drops any earlier corner and zone, so the zone commands
// stay without effect until a corner follows.
void SetSelectionAnchor() {
    MapSelection& s = gMapSelection;
    s.anchorX = gCursorX;
    s.anchorY = gCursorY;
    s.cornerX = s.cornerY = -1;
    ClearHexMarks();
    Mark(s.anchorX, s.anchorY);
    s.selecting = 1;
    s.zoneSet = 0;
}

void SetSelectionCorner() {
    MapSelection& s = gMapSelection;
    // Switched off first, so that each early return below leaves no zone that a copy or clear
    // could act on.
    s.zoneSet = 0;
    if (s.anchorX < 0 || s.anchorY < 0 || !s.selecting) return;
    s.cornerX = gCursorX;
    s.cornerY = gCursorY;
    ClearHexMarks();
    Mark(s.anchorX, s.anchorY);
    Mark(s.cornerX, s.cornerY);
    // A single hex is never a zone.
    if (s.cornerX == s.anchorX && s.cornerY == s.anchorY) return;
    const int x0 = std::min(s.anchorX, s.cornerX), x1 = std::max(s.anchorX, s.cornerX);
    const int y0 = std::min(s.anchorY, s.cornerY), y1 = std::max(s.anchorY, s.cornerY);
    // Uses local bounds and leaves the stored anchor and corner as they were clicked, so a later
    // corner still stretches from the same anchor.
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            Mark(x, y);
    s.selecting = 1;
    s.zoneSet = 1;
}

// Moves the cursor to the last hex, as SetSelectionCorner takes the corner from there. Selection
// must already be in progress, or that call returns without setting a zone.
void SelectWholeMap() {
    gMapSelection.anchorX = 0;
    gMapSelection.anchorY = 0;
    gCursorX = int16_t(gMaxX - 1);
    gCursorY = int16_t(gMaxY - 1);
    SetSelectionCorner();
}

// ---- paste buffer ----

void ClearPasteBuffer() {
    // Leaves blank base terrain everywhere, so hexes that a later copy skips do not keep tiles
    // from an earlier one. The tile is drawn at random for each hex.
    MapPasteBuffer& b = gMapPasteBuffer;
    for (int i = 0; i < kHexCount; ++i) {
        b.terrain[i] = RandomBaseTile(gBaseTerrainKind);
        b.terId[i] = gBaseTerrainKind;
        b.river[i] = b.road[i] = b.paved[i] = b.field[i] = b.smoke[i] = kNoTile;
        HexRecord& h = b.block[i];
        h.elevation = h.coverHeight = h.sightCost = 0;
        h.smoke = h.displayMark = h.label = 0;
        h.flags = 0;
    }
    b.width = b.height = -1;
    b.topRowOdd = 0;
    b.valid = 0;
}

bool CopySelection(bool cut) {
    MapSelection& s = gMapSelection;
    if (!s.zoneSet) return false;
    // Comes only after the zone check, so a copy without a zone keeps what the buffer held.
    ClearPasteBuffer();
    NormaliseSelection();
    MapPasteBuffer& b = gMapPasteBuffer;
    int c = 0;
    for (int x = s.anchorX; x <= s.cornerX; ++x, ++c) {
        int r = 0;
        for (int y = s.anchorY; y <= s.cornerY; ++y, ++r) {
            if (!IsInHexTables(x, y)) continue;
            // The zone is stored from the buffer's origin: with its anchor at (3,2), hex (5,6)
            // goes to column 2, row 4.
            const int from = HexIndex(x, y), to = HexIndex(c, r);
            b.terrain[to] = gTerrain[from];
            b.river[to] = gRiver[from];
            b.road[to] = gRoad[from];
            b.paved[to] = gPaved[from];
            b.field[to] = gField[from];
            b.terId[to] = gTerId[from];
            b.smoke[to] = gSmoke[from];
            b.block[to] = gBlock[from];
            b.edge[to] = gEdge[from];
            // Must follow the copying of this hex, since it blanks the very entries read above. It
            // also takes the hex's objects off the map, and these are not in the buffer.
            if (cut) ClearHexTerrain(int16_t(x), int16_t(y));
        }
    }
    b.width = int16_t(s.cornerX - s.anchorX + 1);
    b.height = int16_t(s.cornerY - s.anchorY + 1);
    b.valid = 1;
    BuildEdgeTiles();
    ResetMapBorder();
    MarkBuildingHexes();
    // Remembers whether the top row was odd, as PasteAt must keep every row on the same parity.
    b.topRowOdd = (s.anchorY & 1) != 0;
    StatusLine(3, 3, "%s",
               b.topRowOdd ? "Y hex was ODD - can only paste to an ODD Y hex\n"
                           : "Y hex was EVEN - can only paste to an EVEN Y hex\n");
    Delay(kParityPauseMs);
    return true;
}

bool PasteAt(int16_t x, int16_t y) {
    const MapPasteBuffer& b = gMapPasteBuffer;
    if (!b.valid) return false;
    const bool targetOdd = (y & 1) != 0;
    // A zone copied from row 7 and pasted at row 4 goes to row 5 instead: moving down one row
    // always makes the parities agree.
    if (targetOdd != (b.topRowOdd != 0)) {
        y = int16_t(y + 1);
        StatusLine(3, 3, "Y hex was out of synch - Target Y incremented\n");
        Delay(kParityPauseMs);
    }
    HexObjectsScope objects;
    for (int c = 0; c < b.width; ++c)
        for (int r = 0; r < b.height; ++r) {
            const int tx = x + c, ty = y + r;
            // Parts of the zone that overhang the map are dropped, and the rest is still pasted.
            if (!OnMap(tx, ty)) continue;
            const int from = HexIndex(c, r), to = HexIndex(tx, ty);
            gTerrain[to] = b.terrain[from];
            gRiver[to] = b.river[from];
            gRoad[to] = b.road[from];
            gPaved[to] = b.paved[from];
            gField[to] = b.field[from];
            gTerId[to] = b.terId[from];
            gSmoke[to] = b.smoke[from];
            gBlock[to] = b.block[from];
            gEdge[to] = b.edge[from];
            // Has to come after gBlock is written, or the copied record would bring its damage
            // flag back. It also removes objects that stood on the target hex.
            ClearHexDamage(int16_t(tx), int16_t(ty));
        }
    BuildEdgeTiles();
    ResetMapBorder();
    MarkBuildingHexes();
    RefitLineTiles();
    return true;
}

// ---- clearing ----

bool ClearHexDamage(int16_t x, int16_t y) {
    if (!OnMap(x, y)) return false;
    const int i = HexIndex(x, y);
    ClearHexFlags(i, kDamageFlag);
    bool found = false;
    ForEachObjectOnHex(x, y, [&](int o) {
        TakeOffMap(o);
        found = true;
        gSmoke[i] = kNoTile;
        gBlock[i].smoke = 0;
        // Runs when the object has already left the hex, so the hex is passed in and only the
        // shape is read from the object's record.
        ClearRoughFlagForObject(x, y, int16_t(o));
    });
    return found;
}

void ClearRoughFlagForObject(int16_t x, int16_t y, int16_t object) {
    HexRecord* h = HexAt(x, y);
    if (!h || h->flags == 0 || object < 0 || object >= kMapObjectCount) return;
    const uint16_t shape = gLoc[object].shape0;
    if (shape >= kFirstRoughShape && shape <= kLastRoughShape) ClearHexFlags(HexIndex(x, y), kRoughFlag);
}

void ClearHexTerrain(int16_t x, int16_t y) {
    if (!OnMap(x, y)) return;
    const int i = HexIndex(x, y);
    BlankGround(i);
    HexRecord& h = gBlock[i];
    h.elevation = h.coverHeight = h.sightCost = 0;
    h.smoke = h.displayMark = h.label = 0;
    h.flags = 0;
    // The flags are already zero here, so the rough check returns early and this call mainly takes
    // the objects off. Edge tiles and border are left to the caller, which CopySelection rebuilds
    // once after its loop.
    ClearHexDamage(x, y);
}

void ClearSelectionDamage() {
    if (!gMapSelection.zoneSet) return;
    NormaliseSelection();
    {
        // The block ends the scope before the building marks are rebuilt, so the snapshot serves
        // the clearing loop only.
        HexObjectsScope objects;
        ForEachZoneHex([](int16_t x, int16_t y) { ClearHexDamage(x, y); });
    }
    MarkBuildingHexes();
}

void ClearSelectionTerrain() {
    if (!gMapSelection.zoneSet) return;
    NormaliseSelection();
    HexObjectsScope objects;
    ForEachZoneHex([](int16_t x, int16_t y) {
        const int i = HexIndex(x, y);
        HexRecord& h = gBlock[i];
        h.flags = 0;
        h.elevation = 0;
        h.coverHeight = 0;
        h.smoke = 0;
        BlankGround(i);
        // Objects are taken off directly, without ClearHexDamage, because the flags and smoke it
        // would clear are already reset above.
        ForEachObjectOnHex(x, y, TakeOffMap);
    });
    BuildEdgeTiles();
    ResetMapBorder();
    MarkBuildingHexes();
}

// Works in two passes: first every hex on the map with its objects, then every object from
// kObjWreckFirst on, which also catches those placed outside the map's hexes.
void RemoveAllDamage() {
    Progress progress;
    {
        HexObjectsScope objects;
        for (int16_t x = 0; x < gMaxX; ++x)
            for (int16_t y = 0; y < gMaxY; ++y) {
                if (progress.Due(x == gMaxX - 1 && y == gMaxY - 1))
                    StatusLine(2, 2, "Checking hex %3.3d,%3.3d", x, y);
                ClearHexDamage(x, y);
            }
    }
    // The last multiple of ten below the count, as only those numbers report progress: a count of
    // 5000 would give 4990. Testing for the final object itself would miss the closing line.
    constexpr int kLastTen = (kMapObjectCount - 1) / 10 * 10;
    for (int o = kObjWreckFirst; o < kMapObjectCount; ++o) {
        if (o % 10 == 0 && progress.Due(o == kLastTen))
            StatusLine(2, 2, "Checking for surplus trenches %5.5d of %5.5d", o - kObjWreckFirst,
                       kMapObjectCount - kObjWreckFirst);
        MapObjectRecord& obj = gLoc[o];
        if (obj.x != -1 || obj.y != -1) TakeOffMap(o);
        // Reset for every object in this range, including those already off the map, so each is
        // left as a stack of one.
        obj.stackIndex = 0;
        obj.stackCount = 1;
    }
    BuildEdgeTiles();
    ResetMapBorder();
    MarkBuildingHexes();
    RefitLineTiles();
    StatusLine(2, 2, "Task completed!");
    Delay(kParityPauseMs);
}

} // namespace mapeditor
