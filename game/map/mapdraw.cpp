// Map drawing, layer by layer, into the map pane.
#include "game/map/mapdraw.h"

#include <bitset>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/map/mapview.h"
#include "game/map/terrain.h"
#include "game/map/viewstate.h"
#include "game/map/zoomterrain.h"
#include "game/shell/animations.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"

// Paints the map pane from the per-hex tile arrays and the object table. DrawMapView gets the
// terrain sheets ready, clears the pane and then lays the picture from bottom to top, so the order
// of its calls decides what covers what. Tile passes share one walk over the view cells, while
// units and objects turn a shape number into an icon set and a frame. The selected colour table is
// shared state: shadow passes switch it to gShadowRemap and must put gHighlightRemap back for the
// passes that follow.
uint8_t gShowLabels = 1;
uint8_t gShowUnitIds = 0;
uint8_t gSmokeShown = 1;

// Pixel offsets indexed by Zoom(), so six entries are needed. At zoom 5 a tile's shadow falls 3
// pixels left and 12 down, a unit's 2 left and 3 down.
const int8_t kTileShadowDx[6] = {0, 0, -1, -2, -2, -3};
const int8_t kTileShadowDy[6] = {1, 2, 4, 7, 8, 12};
const int8_t kUnitShadowDx[6] = {0, 0, 0, -1, -1, -2};
const int8_t kUnitShadowDy[6] = {0, 0, 1, 2, 2, 3};

namespace {

constexpr int32_t kViewEvent = 8;
constexpr int kSheets = 700;
constexpr int kIconSets = 300;
// Six directions share three drawings: 0 and 3 use frame 1, 1 and 2 use frame 2, 4 and 5 use frame
// 0. The sign table below mirrors directions 2, 3 and 4, so the two tables must be changed
// together.
constexpr int16_t kObjectFrameOffset[6] = {1, 2, 2, 1, 0, 0};
constexpr int8_t kObjectScaleSign[6] = {1, 1, -1, -1, -1, 1};

// The game draws shapes through an all-zero colour table, which the library takes as no remap.
const uint8_t kZeroTable[256] = {};

// Sheets that could neither be loaded nor built during this redraw: tried once, not per hex.
std::bitset<kSheets> gMissingSheets;

// Falls back to the default for a zoom outside 0 to 5, which keeps indexing into the six-entry
// tables in range.
int Zoom() {
    return gZoom >= 0 && gZoom < 6 ? gZoom : kDefaultZoom;
}
int16_t W() {
    return ZoomStepX(int16_t(Zoom()));
}
gfx::Pane* MapPane() {
    return PaneByNumber(int(gMapPane));
}

// A view of a loaded shape cell that owns nothing. Null data with zero frames stands for "no
// image", and callers test both data and the frame number before drawing.
struct Image {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int frames = 0;
};

Image FromCell(void* cell) {
    Image im;
    if (!cell) return im;
    im.data = static_cast<const uint8_t*>(cell);
    im.size = ImageSize(cell);
    im.frames = gfx::ShapeFrameCount(im.data, im.size);
    return im;
}

// The terrain sheet at the current zoom: loaded, or built from the full-size set when build is set.
Image TerrainSheet(int sheet, bool build) {
    if (sheet < 0 || sheet >= kSheets) return {};
    void* cell = gTerrainRunTable[Zoom()][sheet];
    if (!cell) {
        // A sheet that already failed to build during this redraw is given up at once, for shadow
        // lookups as well.
        if (gMissingSheets[size_t(sheet)]) return {};
        bool ok;
        if (build)
            ok = BuildZoomTerrainShapes(int16_t(sheet)) != 0;
        else
            ok = gTerrainRun[Zoom()] >= 0 && AdhLoad(uint32_t(gTerrainRun[Zoom()]), uint32_t(sheet));
        // The table is read again because loading or building reports success separately and puts
        // the cell there.
        cell = gTerrainRunTable[Zoom()][sheet];
        if (!ok || !cell) {
            // Failures without build are not remembered. A shadow lookup can fail just because the
            // sheet has not been built yet, and marking it would stop a later pass from building
            // it.
            if (build) gMissingSheets[size_t(sheet)] = true;
            return {};
        }
    }
    return FromCell(cell);
}

Image IconSet(int set) {
    // Icon sets are loaded on first use and have no build step. A failed load is not recorded, so
    // the next shape of that set tries again.
    if (set < 0 || set >= kIconSets || gIconRun < 0) return {};
    if (!gIconRunTable[set] && !AdhLoad(uint32_t(gIconRun), uint32_t(set))) return {};
    return FromCell(gIconRunTable[set]);
}

const HexRecord& Hex(int16_t x, int16_t y) {
    return gBlock[HexIndex(x, y)];
}

// Runs f(c, r, x, y, px, py) over every view cell on the map with one cell of margin all round.
template <class F> void ForEachViewCell(F&& f) {
    // Both limits are inclusive: with gViewCols at 10, c runs from -1 to 11. Cells are visited
    // column by column, so a tile that overhangs its cell can be covered by a later one.
    for (int16_t c = -1; c <= gViewCols + 1; ++c)
        for (int16_t r = -1; r <= gViewRows + 1; ++r) {
            int16_t x, y, px = 0, py = 0;
            ViewCellToHexAndPixel(c, r, x, y, px, py);
            // An x of -1 marks a cell with no map hex. The second test protects the callbacks,
            // which index the hex arrays without checking again.
            if (x == -1 || !IsInHexTables(x, y)) continue;
            f(c, r, x, y, px, py);
        }
}

// A mapped frame goes through the colour table last selected. Tile passes use this for hexes with
// displayMark set, so gHighlightRemap has to be the current table when they run.
void DrawTile(gfx::Pane* pane, int16_t px, int16_t py, const Image& im, int frame, bool mapped) {
    if (mapped)
        gfx::DrawShapeFrameMapped(pane, px, py, im.data, im.size, frame);
    else
        gfx::DrawShapeFrame(pane, px, py, im.data, im.size, frame);
}

// The owner sees its own objects even when they are hidden; another side sees an object when
// hidden is 0.
bool Shown(const MapObjectRecord& o, int16_t viewSide) {
    return o.owner == uint16_t(viewSide) || o.hidden == 0;
}

// Checks the size of the current map as well as the table bounds, since a small map fills just
// part of the tables.
bool OnMapHex(const MapObjectRecord& o) {
    return o.x >= 0 && o.y >= 0 && o.x < gMaxX && o.y < gMaxY && IsInHexTables(o.x, o.y);
}

// Clamps the count to 0 to kUnitSlots, so a scan cannot run past the unit records into the other
// objects of gLoc.
int16_t UnitsToScan() {
    if (gUnitCount < 0) return 0;
    return gUnitCount > kUnitSlots ? int16_t(kUnitSlots) : gUnitCount;
}

uint8_t MoveClassOf(int16_t unit) {
    return classMoveClass[gUnit[unit].unitClass];
}

// The limits are exclusive and so admit -1 to gViewCols + 1, the same margin that ForEachViewCell
// walks. Shapes just outside the view still show the part that reaches into it.
bool CellInRange(int16_t c, int16_t r) {
    int16_t x, y;
    ViewCellToHex(c, r, x, y);
    return -2 < c && c < gViewCols + 2 && -2 < r && r < gViewRows + 2 && x != -1;
}

// Places a shape at its cell's corner plus the stack place plus dx and dy, which are zero except
// for shadows. Rotation is in tenths of a degree. The horizontal scale is passed separately
// because a negative sx mirrors the shape while the vertical scale stays gZoomScale.
void DrawTransformed(int16_t c, int16_t r, const Image& im, int frame, int rotation, int32_t sx,
                     int16_t stackIndex, int16_t stackCount, int16_t dx, int16_t dy, bool shadow) {
    gfx::Pane* pane = MapPane();
    if (!pane) return;
    int16_t px, py, ox, oy;
    ViewCellToPixel(c, r, px, py);
    StackPlaceOffset(stackIndex, stackCount, ox, oy);
    gfx::DrawShapeFrameTransformed(pane, px + ox + dx, py + oy + dy, im.data, im.size, frame, kZeroTable,
                                   rotation, sx, gZoomScale, shadow ? 1 : 0);
}

void UnitShape(int16_t c, int16_t r, uint16_t shape, int16_t facing, int16_t k, int16_t n, int16_t dx,
               int16_t dy, bool shadow) {
    if (shape == kNoShape || !CellInRange(c, r)) return;
    // Unit shape numbers are split after adding one: shape 1804 gives set 18, frame 5, and shape
    // 199 gives set 2, frame 0. DrawObjectShape splits its numbers without the added one, so the
    // two kinds are not interchangeable.
    const int set = (shape + 1) / 100, frame = (shape + 1) % 100;
    if (set >= kIconSets) return;
    Image im = IconSet(set);
    if (!im.data || frame >= im.frames) return;
    int32_t sx = gZoomScale;
    int angle = facing;
    // Turning alone would draw a unit with bearing 180 upside down. Instead it is mirrored and
    // turned by 180 + 180 = 360 degrees, which leaves it upright. Likewise 200 becomes mirrored at
    // 380, a full turn and 20 degrees. Bearings of exactly 90 and 270 are turned without
    // mirroring.
    if (facing > 90 && facing < 270) {
        sx = -gZoomScale;
        angle = facing + 180;
    }
    DrawTransformed(c, r, im, frame, angle * 10, sx, k, n, dx, dy, shadow);
}

// Both shapes of an object at view cell of its hex, lone or at a unit's stack place.
void ObjectShapes(const MapObjectRecord& o, int16_t k, int16_t n) {
    // Objects carry map positions, so the view origin is subtracted first. The result may lie far
    // outside the view; DrawObjectShape rejects such cells.
    const int16_t c = int16_t(o.x - gViewX), r = int16_t(o.y - gViewY);
    DrawObjectShape(c, r, o.shape0, o.direction0, k, n);
    DrawObjectShape(c, r, o.shape1, o.direction1, k, n);
}

void UnitShapes(int16_t u, bool lone) {
    const MapObjectRecord& o = gLoc[u];
    const int16_t c = int16_t(o.x - gViewX), r = int16_t(o.y - gViewY);
    // Place 0 of 1 puts a lone unit in the middle of the hex and ignores its stack. Air units are
    // drawn this way, along with their shadows.
    const int16_t k = lone ? 0 : o.stackIndex, n = lone ? 1 : o.stackCount;
    DrawUnitShape(c, r, o.shape0, int16_t(gUnit[u].hullBearing), k, n);
    // The second shape follows the turret bearing and must come after the hull, which it lies on.
    DrawUnitShape(c, r, o.shape1, int16_t(gUnit[u].turretBearing), k, n);
}

void UnitShadowShapes(int16_t u, bool lone, int16_t dx, int16_t dy) {
    const MapObjectRecord& o = gLoc[u];
    const int16_t c = int16_t(o.x - gViewX), r = int16_t(o.y - gViewY);
    const int16_t k = lone ? 0 : o.stackIndex, n = lone ? 1 : o.stackCount;
    DrawUnitShapeShadow(c, r, o.shape0, int16_t(gUnit[u].hullBearing), k, n, dx, dy);
    DrawUnitShapeShadow(c, r, o.shape1, int16_t(gUnit[u].turretBearing), k, n, dx, dy);
}

// Text centred on a map-pane point in the map label font, without background, in one ink.
void PrintOnMap(int16_t x, int16_t y, int ink, const char* text) {
    gfx::Pane* pane = MapPane();
    if (!pane) return;
    // Font and text background are globals shared with other text drawing, so they are saved here
    // and restored before returning.
    const uint8_t* savedFont = gCurrentFont;
    const int16_t savedBackground = gTextBackground;
    if (gFont2) SetFont(gFont2);
    gTextBackground = -1;
    uint8_t map[256];
    // The ink is set in a local copy, because writing entry 9 of gTextColourMaps itself would
    // recolour other text.
    std::memcpy(map, gTextColourMaps[0], sizeof map);
    map[9] = uint8_t(ink);
    // Measured after the font is switched, since centring with the previous font's sizes would
    // shift the label.
    const int16_t w = TextWidth(text), h = FontLineHeight(gCurrentFont);
    DrawTextOnPane(pane, int16_t(x - w / 2), int16_t(y - h / 2), map, text);
    SetFont(savedFont);
    gTextBackground = savedBackground;
}

// Loads or builds every terrain sheet the view will draw before anything is drawn: building a zoomed
// sheet uses the screen as its scratch area, which would wipe what a half-done redraw had painted.
void PrepareViewSheets() {
    std::bitset<kSheets> wanted;
    auto want = [&](int16_t tile) {
        // A negative tile means the layer has nothing on that hex. Collecting sheet numbers in a
        // set means a sheet used by hundreds of hexes is asked for once.
        if (tile >= 0 && tile / kTilesPerSheet < kSheets) wanted[size_t(tile / kTilesPerSheet)] = true;
    };
    // Uses the same walk as the drawing passes, so the cells prepared and the cells painted match.
    // If one gets a wider margin, the other needs it too.
    ForEachViewCell([&](int16_t, int16_t, int16_t x, int16_t y, int16_t, int16_t) {
        const int i = HexIndex(x, y);
        for (const int16_t* layer : {gTerrain, gRiver, gRoad, gPaved, gField, gSmoke})
            want(layer[i]);
        const EdgeRecord& e = gEdge[i];
        for (int k = 0; k < e.count && k < 6; ++k)
            want(int16_t(e.tiles[k]));
    });
    // The cursor tile is in none of the layers and has to be added by hand.
    want(gCursorTile);
    for (int sheet = 0; sheet < kSheets; ++sheet)
        if (wanted[size_t(sheet)]) TerrainSheet(sheet, true);
}

} // namespace

// Stack places lie on the vertical middle line of the hex, spread evenly from top to bottom. If
// W() is 31, a stack of three gets dy 8, 16 and 24 with dx 16, and a lone unit gets 16, 16. A
// negative index counts as 0 and a count below 1 as 1, so the divisor is at least 2.
void StackPlaceOffset(int16_t stackIndex, int16_t stackCount, int16_t& dx, int16_t& dy) {
    const int16_t k = stackIndex < 0 ? 0 : stackIndex, n = stackCount < 1 ? 1 : stackCount;
    dx = int16_t((W() + 1) / 2);
    dy = int16_t(((W() + 1) * (k + 1)) / (n + 1));
}

// A tile number holds both sheet and frame: the quotient by kTilesPerSheet picks the sheet, the
// remainder the frame. Hexes with no tile, a sheet out of range or a missing frame are skipped
// without stopping the pass.
void DrawTileLayer(const int16_t* layer, uint32_t flagMask) {
    gfx::Pane* pane = MapPane();
    if (!pane || !layer) return;
    ForEachViewCell([&](int16_t, int16_t, int16_t x, int16_t y, int16_t px, int16_t py) {
        const HexRecord& h = Hex(x, y);
        // kAllHexes bypasses the test, so hexes with no flags at all are drawn too. With another
        // mask, one matching bit is enough.
        if (flagMask != kAllHexes && int32_t(h.flags & flagMask) <= 0) return;
        const int16_t tile = layer[HexIndex(x, y)];
        if (tile < 0 || tile / kTilesPerSheet >= kSheets) return;
        Image im = TerrainSheet(tile / kTilesPerSheet, true);
        const int frame = tile % kTilesPerSheet;
        if (!im.data || frame >= im.frames) return;
        DrawTile(pane, px, py, im, frame, h.displayMark != 0);
    });
}

void DrawTileLayerShadow(const int16_t* layer, uint32_t flagMask) {
    gfx::Pane* pane = MapPane();
    if (!pane || !layer) return;
    const int z = Zoom();
    ForEachViewCell([&](int16_t, int16_t, int16_t x, int16_t y, int16_t px, int16_t py) {
        const HexRecord& h = Hex(x, y);
        // Here the mask is applied in all cases, with no shortcut for kAllHexes, so a hex without
        // flags casts no shadow.
        if (int32_t(h.flags & flagMask) <= 0) return;
        const int16_t tile = layer[HexIndex(x, y)];
        if (tile < 0 || tile / kTilesPerSheet >= kSheets) return;
        // Shadows do not start a build. PrepareViewSheets has already asked for the sheets of this
        // view, so a sheet still absent here is one that could not be had.
        Image im = TerrainSheet(tile / kTilesPerSheet, false);
        const int frame = tile % kTilesPerSheet;
        if (!im.data || frame >= im.frames) return;
        gfx::DrawShapeFrameMapped(pane, px + kTileShadowDx[z], py + kTileShadowDy[z], im.data, im.size,
                                  frame);
    });
}

void DrawEdgeLayer() {
    gfx::Pane* pane = MapPane();
    if (!pane) return;
    // One pass over the view sorts the hexes by the level of their terrain row, so each level's
    // edges lie over the lower ones without visiting the view sixteen times.
    for (int16_t level = 0; level < 16; ++level)
        ForEachViewCell([&](int16_t, int16_t, int16_t x, int16_t y, int16_t px, int16_t py) {
            const int16_t id = gTerId[HexIndex(x, y)];
            // The view is walked once per level and a hex draws on the pass for its own level
            // alone, so edges of level 3 cover those of level 2 on neighbouring hexes. A terrain
            // row with a level outside 0 to 15 gets no edges.
            if (id < 0 || id >= kTerrainDefCount || gTerrainDef[size_t(id)].level != level) return;
            const EdgeRecord& e = gEdge[HexIndex(x, y)];
            const int count = e.count > 6 ? 6 : e.count;
            for (int i = 0; i < count; ++i) {
                const int16_t tile = int16_t(e.tiles[i]);
                // A negative entry is passed over and the next one tried, while a sheet out of
                // range or a missing frame ends the work on this hex.
                if (tile < 0) continue;
                if (tile / kTilesPerSheet >= kSheets) return;
                Image im = TerrainSheet(tile / kTilesPerSheet, true);
                const int frame = tile % kTilesPerSheet;
                if (!im.data || frame >= im.frames) return;
                DrawTile(pane, px, py, im, frame, gBlock[HexIndex(x, y)].displayMark != 0);
            }
        });
}

void DrawUnitShape(int16_t c, int16_t r, uint16_t shape, int16_t facing, int16_t stackIndex,
                   int16_t stackCount) {
    UnitShape(c, r, shape, facing, stackIndex, stackCount, 0, 0, false);
}

// The caller has to select gShadowRemap first and gHighlightRemap afterwards, as DrawUnitShadows
// and DrawAirShadows do.
void DrawUnitShapeShadow(int16_t c, int16_t r, uint16_t shape, int16_t facing, int16_t stackIndex,
                         int16_t stackCount, int16_t dx, int16_t dy) {
    UnitShape(c, r, shape, facing, stackIndex, stackCount, dx, dy, true);
}

void DrawObjectShape(int16_t c, int16_t r, uint16_t shape, int16_t direction, int16_t stackIndex,
                     int16_t stackCount) {
    if (shape == kNoShape || !CellInRange(c, r)) return;
    // A direction outside 0..5 would index past the direction table: such an object is not drawn.
    if (direction < 0 || direction > 5) return;
    const int set = shape / 100;
    // Shape numbers point at the first of three frames. Shape 1805 in direction 3 gives set 18 and
    // frame 5 + 1 = 6, mirrored by the sign table.
    const int frame = shape % 100 + kObjectFrameOffset[direction];
    if (set >= kIconSets) return;
    Image im = IconSet(set);
    if (!im.data || frame >= im.frames) return;
    DrawTransformed(c, r, im, frame, 0, kObjectScaleSign[direction] * gZoomScale, stackIndex, stackCount, 0,
                    0, false);
}

void DrawUnitShadows(int16_t viewSide) {
    // Ground shadows get a pass of their own before the units, so one unit's shadow cannot darken
    // another unit in its hex.
    gfx::SelectColourTable(gShadowRemap);
    const int z = Zoom();
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        const MapObjectRecord& o = gLoc[u];
        if (!OnMapHex(o) || !Shown(o, viewSide) || MoveClassOf(u) >= kMoveAir) continue;
        UnitShadowShapes(u, false, kUnitShadowDx[z], kUnitShadowDy[z]);
    }
    gfx::SelectColourTable(gHighlightRemap);
}

void DrawGroundObjects(int16_t viewSide) {
    const int16_t units = UnitsToScan();
    for (int16_t u = 0; u < units; ++u) {
        const MapObjectRecord& o = gLoc[u];
        // Move classes from kMoveAir upwards are left out here, and DrawAirUnits takes kMoveAir
        // itself, so a unit of a higher class is drawn by neither.
        if (!OnMapHex(o) || !Shown(o, viewSide) || MoveClassOf(u) >= kMoveAir) continue;
        UnitShapes(u, false);
        DrawUnitIdLabel(viewSide, u);
    }
    for (int16_t u = 0; u < units; ++u) {
        // Wreck records run parallel to the units: the wreck of unit u is at kObjWreckFirst + u
        // and takes its stack place from the unit's record. There is no test for the viewing side,
        // so both sides see wrecks.
        const MapObjectRecord& w = gLoc[kObjWreckFirst + u];
        if (OnMapHex(w)) ObjectShapes(w, gLoc[u].stackIndex, gLoc[u].stackCount);
    }
    for (int i = kObjPlannedFireFirst; i < kObjIdTagFirst; ++i) {
        const MapObjectRecord& o = gLoc[i];
        if (OnMapHex(o) && Shown(o, viewSide))
            DrawObjectShape(int16_t(o.x - gViewX), int16_t(o.y - gViewY), o.shape0, o.direction0, 0, 1);
    }
    // Other values of viewSide have no row in gPri to read.
    if (viewSide == 0 || viewSide == 1)
        for (int k = 0; k < 10; ++k) {
            // {used u8, mark u8, x u16, y u16} per point.
            const uint8_t* t = gPri[viewSide][k];
            // Coordinates are stored low byte first: bytes 5 and 1 give 5 + 256 = 261. They are
            // not checked against the map here; DrawObjectShape drops a point outside the view.
            const int16_t x = int16_t(t[2] | t[3] << 8), y = int16_t(t[4] | t[5] << 8);
            if (t[0] && t[1])
                DrawObjectShape(int16_t(x - gViewX), int16_t(y - gViewY), uint16_t(1805 + k), 0, 0, 1);
        }
    if (gPref.PREF_ID_TAG)
        for (int i = kObjIdTagFirst; i < kObjMinefieldFirst; ++i) {
            const MapObjectRecord& o = gLoc[i];
            // Tags run parallel to the units, so the index difference is the unit number.
            const int u = i - kObjIdTagFirst;
            if (!OnMapHex(o) || gUnit[u].status >= 4) continue;
            // For the other side it is the unit's hidden mark that counts, not the tag's, so a tag
            // cannot give away a hidden unit.
            if (o.owner != uint16_t(viewSide) && gLoc[u].hidden != 0) continue;
            DrawObjectShape(int16_t(o.x - gViewX), int16_t(o.y - gViewY), o.shape0, o.direction0, 0, 1);
        }
}

void DrawMarkerObjects(int16_t viewSide) {
    for (int i = kObjMinefieldFirst; i < kMapObjectCount; ++i) {
        const MapObjectRecord& o = gLoc[i];
        // The editor shows these objects whichever side owns them and even when hidden.
        if (OnMapHex(o) && (Shown(o, viewSide) || gEditorMode)) ObjectShapes(o, 0, 1);
    }
    for (int i = kObjDragonFirst; i < kObjPlannedFireFirst; ++i) {
        const MapObjectRecord& o = gLoc[i];
        if (OnMapHex(o) && Shown(o, viewSide)) ObjectShapes(o, 0, 1);
    }
    if (gPref.PREF_OBJ_FLAGS)
        for (int i = kObjFlagFirst; i < kObjFlagFirst + kObjFlagCount; ++i) {
            const MapObjectRecord& o = gLoc[i];
            if (OnMapHex(o) && Shown(o, viewSide)) ObjectShapes(o, 0, 1);
        }
}

void DrawAirShadows(int16_t viewSide) {
    gfx::SelectColourTable(gShadowRemap);
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        const MapObjectRecord& o = gLoc[u];
        if (!OnMapHex(o) || !Shown(o, viewSide) || MoveClassOf(u) != kMoveAir) continue;
        // A unit on the ground has no separate shadow, and a status of 5 or more drops it as well.
        if (o.height <= 0 || gUnit[u].status >= 5) continue;
        // The shadow moves away from the unit with height and zoom. At height 20, zoom 4 and
        // ground elevation 2, dx is -80 / 20 - 1 = -5 and dy is 18 * 4 / 8 + 1 = 10. The downward
        // shift uses the height above the ground of the hex, the sideways shift the plain height.
        const int16_t dx = int16_t((-o.height * gZoom) / 20 - 1);
        const int16_t dy = int16_t(((o.height - Hex(o.x, o.y).elevation) * gZoom) / 8 + 1);
        UnitShadowShapes(u, true, dx, dy);
    }
    gfx::SelectColourTable(gHighlightRemap);
}

void DrawAirUnits(int16_t viewSide) {
    const int16_t units = UnitsToScan();
    for (int16_t u = 0; u < units; ++u) {
        const MapObjectRecord& o = gLoc[u];
        if (OnMapHex(o) && Shown(o, viewSide) && MoveClassOf(u) == kMoveAir) UnitShapes(u, true);
    }
    // Labels wait until the air units are drawn, so no later aircraft covers them. DrawUnitIdLabel
    // repeats the checks on side and map position itself.
    for (int16_t u = 0; u < units; ++u)
        if (IsHelicopterClass(gUnit[u].unitClass)) DrawUnitIdLabel(viewSide, u);
}

void DrawUnitIdLabel(int16_t viewSide, int16_t unit) {
    if (!gShowUnitIds || unit < 0 || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    // Labels are for the viewing side's own units that are in play on the map and not carried by
    // another unit.
    if (u.inUse != 1 || u.side != viewSide || u.finished || u.offMap || u.carriedBy >= 0) return;
    const MapObjectRecord& o = gLoc[unit];
    if (!OnMapHex(o)) return;
    const int16_t sel = gSelectedFormation;
    // Both formation numbers are checked before either is used as an index into gForm. Without a
    // valid selection no label appears.
    if (sel < 0 || sel >= kFormationSlots || u.formation >= kFormationSlots) return;
    const FormationRecord& f = gForm[sel];
    // The group of the label colours: the selected company or group, else the selected platoon's company.
    int group = -1;
    // parentHq holds a unit number, not a formation number, so the group is the formation of that
    // unit. If the number is not a valid slot, group stays -1 and just the selected formation is
    // labelled.
    if (f.hqLevel == 1 || f.hqLevel == 3)
        group = sel;
    else if (f.parentHq < kUnitSlots)
        group = gUnit[f.parentHq].formation;
    const FormationRecord& own = gForm[u.formation];
    int ink;
    // The selected formation is tested first, because it may also be the group and would then get
    // the weaker ink. Its headquarters unit has an ink of its own. Units outside both the
    // selection and its group return without a label.
    if (u.formation == sel)
        ink = own.hqUnit == uint16_t(unit) ? 240 : 14;
    else if (group >= 0 &&
             (u.formation == group || (own.parentHq < kUnitSlots && gUnit[own.parentHq].formation == group)))
        ink = gScenario.season == kSeasonWinter ? 13 : 10;
    else
        return;
    const char* suffix = "";
    // The suffix marks the headquarters unit alone. With designator "A" and slot 1, it reads
    // "A1-CO" at level 1, "A1-BN" at level 3 and "A1-PL" otherwise.
    if (own.hqUnit == uint16_t(unit)) suffix = own.hqLevel == 1 ? "-CO" : own.hqLevel == 3 ? "-BN" : "-PL";
    char text[32];
    std::snprintf(text, sizeof text, "%s%d%s", FormationDesignator(int16_t(u.formation)), u.formationSlot,
                  suffix);
    int16_t px, py, ox, oy;
    ViewCellToPixel(int16_t(o.x - gViewX), int16_t(o.y - gViewY), px, py);
    StackPlaceOffset(o.stackIndex, o.stackCount, ox, oy);
    PrintOnMap(int16_t(px + ox), int16_t(py + oy), ink, text);
}

void OutlineHex(int16_t px, int16_t py) {
    gfx::Pane* pane = MapPane();
    if (!pane) return;
    // The edge table holds line ends relative to the cell's corner for the current zoom, so px and
    // py are added to both ends.
    for (const auto& e : gMapZoomRows[Zoom()].edge)
        gfx::DrawLine(pane, px + e[0], py + e[1], px + e[2], py + e[3], 0, 0);
}

void DrawHexGrid() {
    if (!gPref.PREF_HEX_SIDE || gZoom == 0) return;
    ForEachViewCell([](int16_t, int16_t, int16_t, int16_t, int16_t px, int16_t py) { OutlineHex(px, py); });
}

void DrawMapLabels() {
    if (!gShowLabels) return;
    const int ink = gScenario.season == kSeasonWinter ? 14 : 10;
    // Only the view's cells and a margin wide enough for a long label: the same picture as walking
    // the whole map from the origin, without visiting 32,000 cells on every redraw.
    const int16_t margin = int16_t(200 / W() + 2);
    // The extra columns lie to the right: if W() is 50, margin is 200 / 50 + 2 = 6. Cells start at
    // 0, so a label whose hex is left of the view or above it is not drawn.
    for (int16_t c = 0; c <= gViewCols + margin; ++c)
        for (int16_t r = 0; r <= gViewRows + 1; ++r) {
            int16_t x, y;
            ViewCellToHex(c, r, x, y);
            if (x == -1 || !IsInHexTables(x, y)) continue;
            const uint8_t label = Hex(x, y).label;
            // Labels 1 to 99 name a text; 0 and larger values mean the hex has none.
            if (label < 1 || label > 99) continue;
            const char* text = MapLabelText(label);
            if (!text) continue;
            int16_t px, py;
            HexToPixelCentre(c, r, px, py);
            PrintOnMap(px, py, ink, text);
        }
}

void DrawCursor() {
    if (gCursorHidden) return;
    const int16_t c = int16_t(gCursorX - gViewX), r = int16_t(gCursorY - gViewY);
    int16_t x, y;
    ViewCellToHex(c, r, x, y);
    if (x == -1 || gCursorTile < 0) return;
    Image im = TerrainSheet(gCursorTile / kTilesPerSheet, true);
    const int frame = gCursorTile % kTilesPerSheet;
    gfx::Pane* pane = MapPane();
    if (!pane || !im.data || frame >= im.frames) return;
    int16_t px, py;
    ViewCellToPixel(c, r, px, py);
    // The transformed draw takes the middle of the cell, hence the half step, while plain tiles
    // are placed at the corner.
    const int16_t h = int16_t((W() + 1) / 2);
    // Both scales are fixed and do not use gZoomScale, because the sheet is already the one for
    // the current zoom.
    gfx::DrawShapeFrameTransformed(pane, px + h, py + h, im.data, im.size, frame, kZeroTable, 0, 65536, 65536,
                                   0);
}

void DrawMapView(bool present, int16_t viewSide) {
    // With gDisplayDelays at zero the whole redraw is skipped, including the running of animations
    // and the recorded event.
    if (!gDisplayDelays) return;
    if (IsAnyAnimationActive()) RunAnimations();
    if (gFrameHook) RecordEvent(kViewEvent);
    gfx::Pane* pane = MapPane();
    if (!pane) return;
    // Forgets earlier failures, so a sheet that could not be had last time gets one new try in
    // this redraw.
    gMissingSheets.reset();
    // Has to stay ahead of FillPane and the layers, since building a sheet overwrites what is on
    // the screen.
    PrepareViewSheets();
    gfx::FillPane(pane, 0);
    DrawTileLayer(gTerrain, kAllHexes);
    DrawEdgeLayer();
    DrawTileLayer(gRiver, kAllHexes);
    // Road and paved shadows go down before their own tiles, which then cover all but the shifted
    // rim.
    gfx::SelectColourTable(gShadowRemap);
    DrawTileLayerShadow(gPaved, 0xE08);
    DrawTileLayerShadow(gRoad, 0xD08);
    gfx::SelectColourTable(gHighlightRemap);
    // The masks choose which hexes take part by their flags. Roads on hexes with flag 0x4 are also
    // drawn further down, above the field layer.
    DrawTileLayer(gRoad, 0x18000D4A);
    DrawTileLayer(gPaved, 0xE8A);
    gfx::SelectColourTable(gShadowRemap);
    DrawTileLayerShadow(gField, 0x4);
    DrawTileLayerShadow(gPaved, 0x30);
    gfx::SelectColourTable(gHighlightRemap);
    DrawUnitShadows(viewSide);
    // Fields come after the unit shadows and so cover them, while the units themselves are drawn
    // later and stand on top.
    DrawTileLayer(gField, kAllHexes);
    DrawTileLayer(gRoad, 0x4);
    // Repeats the paved layer without a mask. Hexes missed by the masked pass get their tile now,
    // and pieces that the field or road tiles covered come back to the top.
    DrawTileLayer(gPaved, kAllHexes);
    DrawHexGrid();
    // Markers are laid before ground units, so a unit in the same hex stays visible on top of
    // them.
    DrawMarkerObjects(viewSide);
    DrawGroundObjects(viewSide);
    DrawAirShadows(viewSide);
    DrawAirUnits(viewSide);
    DrawMapLabels();
    // Smoke is laid over units and labels alike; the cursor follows, so it can still be seen in
    // smoke.
    if (gSmokeShown == 1) DrawTileLayer(gSmoke, kAllHexes);
    DrawCursor();
    // With present false the finished picture stays in the pane and the caller has to refresh the
    // screen.
    if (present) RefreshScreenForPane(0);
    StartPaletteCycle();
}

void DrawHexLineColoured(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int colour) {
    gfx::Pane* pane = MapPane();
    if (!pane) return;
    int16_t ax, ay, bx, by;
    // Both ends are map hexes turned into view cells. They are not checked against the view, so a
    // line may start or end outside it.
    HexToPixelCentre(int16_t(x0 - gViewX), int16_t(y0 - gViewY), ax, ay);
    HexToPixelCentre(int16_t(x1 - gViewX), int16_t(y1 - gViewY), bx, by);
    gfx::DrawLine(pane, ax, ay, bx, by, 0, colour);
}

void DrawHexLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    DrawHexLineColoured(x0, y0, x1, y1, 15);
}

void DrawPaneShapeFrame(int pane, int frame, bool present) {
    gfx::Pane* p = PaneByNumber(pane);
    // Without the menu shapes loaded nothing is drawn, and the pane is not refreshed even when
    // present is set.
    if (!p || !gActMenuShapes) return;
    gfx::DrawShapeFrame(p, 0, 0, gActMenuShapes, ImageSize(gActMenuShapes), frame);
    if (present) RefreshScreenForPane(pane);
}
