/*
 * Copies the whole map into and out of a ring of slots and a separate user snapshot. PushUndo runs
 * before a command changes the map, so a slot holds the state before that command, and the state
 * after the last one is in no slot until UndoStep saves it in newest. The cursor then walks over
 * the used slots, and RedoStep ends at newest.
 */
#include "tools/mapeditor/undoring.h"

#include <cstring>

#include "game/map/mapgen.h"
#include "game/shell/random.h"
#include "tools/mapeditor/statusline.h"

namespace mapeditor {

MapUndoRing gUndoRing = {};
UserSnapshot gUserSnapshot = {};

namespace {

constexpr uint32_t kStepPauseMs = 500;

// Guards NextUsed, whose loop would not end on a ring without a used slot.
bool AnySlotUsed() {
    for (uint8_t u : gUndoRing.used)
        if (u) return true;
    return false;
}

// Adding kUndoSlots keeps the remainder from going negative: from 0 with step -1 it gives 11. With
// one used slot the walk comes round to that slot again.
int16_t NextUsed(int16_t from, int step) {
    int16_t at = from;
    do {
        at = int16_t((at + step + kUndoSlots) % kUndoSlots);
    } while (!gUndoRing.used[at]);
    return at;
}

// The slot of the last push: the newest state the ring holds.
int16_t NewestSlot() {
    return int16_t((gUndoRing.writePos + kUndoSlots - 1) % kUndoSlots);
}

} // namespace

// Copies the full arrays whatever the map's size, so the cost is the same for a small map.
void StoreMapImage(MapImage& image) {
    image.width = uint16_t(gMaxX);
    image.height = uint16_t(gMaxY);
    std::memcpy(image.terrain, gTerrain, sizeof image.terrain);
    std::memcpy(image.river, gRiver, sizeof image.river);
    std::memcpy(image.road, gRoad, sizeof image.road);
    std::memcpy(image.paved, gPaved, sizeof image.paved);
    std::memcpy(image.field, gField, sizeof image.field);
    std::memcpy(image.edge, gEdge, sizeof image.edge);
    std::memcpy(image.terId, gTerId, sizeof image.terId);
    std::memcpy(image.block, gBlock, sizeof image.block);
    std::memcpy(image.loc, gLoc, sizeof image.loc);
}

void RestoreMapImage(const MapImage& image) {
    std::memcpy(gTerrain, image.terrain, sizeof image.terrain);
    std::memcpy(gRiver, image.river, sizeof image.river);
    std::memcpy(gRoad, image.road, sizeof image.road);
    std::memcpy(gPaved, image.paved, sizeof image.paved);
    std::memcpy(gField, image.field, sizeof image.field);
    std::memcpy(gEdge, image.edge, sizeof image.edge);
    std::memcpy(gTerId, image.terId, sizeof image.terId);
    std::memcpy(gBlock, image.block, sizeof image.block);
    std::memcpy(gLoc, image.loc, sizeof image.loc);
    NoteMapRewritten();
    // The size is set before ResetMapBorder so that the border is rebuilt for the restored map.
    // With an equal size the border tiles stay as copied.
    if (image.width != uint16_t(gMaxX) || image.height != uint16_t(gMaxY)) {
        gMaxX = image.width;
        gMaxY = image.height;
        ResetMapBorder();
    }
    ClearHexMarks();
}

void ClearUndoState() {
    std::memset(gUndoRing.used, 0, sizeof gUndoRing.used);
    gUndoRing.newestKept = 0;
    gUndoRing.atNewest = 1;
    gUserSnapshot.taken = 0;
}

// The cursor is left one past the slot just written, so the next UndoStep lands on that slot. Once
// all twelve are in use, the push overwrites the oldest.
void PushUndo() {
    MapUndoRing& r = gUndoRing;
    r.used[r.writePos] = 1;
    StoreMapImage(r.slot[r.writePos]);
    r.writePos = int16_t((r.writePos + 1) % kUndoSlots);
    r.cursor = r.writePos;
    // The map is the newest state again; what an earlier Undo kept is no longer ahead of it.
    r.atNewest = 1;
    r.newestKept = 0;
}

void UndoStep() {
    MapUndoRing& r = gUndoRing;
    if (!AnySlotUsed()) return;
    // Leaving the newest state keeps it, so that Redo can come back to the map as the last command
    // left it.
    if (r.atNewest) {
        // Must come before the restore below, which overwrites the only copy of this state.
        StoreMapImage(r.newest);
        r.newestKept = 1;
        r.atNewest = 0;
    }
    r.cursor = NextUsed(r.cursor, -1);
    StatusLine(3, 3, "At Undo point %d\n", r.cursor + 1);
    Delay(kStepPauseMs);
    RestoreMapImage(r.slot[r.cursor]);
}

void RedoStep() {
    MapUndoRing& r = gUndoRing;
    // At the newest state there is nothing to redo.
    if (r.atNewest || !AnySlotUsed()) return;
    // From the last pushed slot the way forward leads out of the ring to newest. The cursor goes
    // back to writePos, where a push would have left it, so the next Undo starts from the same
    // place as before.
    if (r.cursor == NewestSlot() && r.newestKept) {
        r.cursor = r.writePos;
        r.atNewest = 1;
        StatusLine(3, 3, "Advance to Redo point %d\n", r.cursor + 1);
        Delay(kStepPauseMs);
        RestoreMapImage(r.newest);
        return;
    }
    r.cursor = NextUsed(r.cursor, 1);
    StatusLine(3, 3, "Advance to Redo point %d\n", r.cursor + 1);
    Delay(kStepPauseMs);
    RestoreMapImage(r.slot[r.cursor]);
}

void TakeUserSnapshot() {
    StatusLine(3, 3, "Saving User Snapshot of Map\n");
    Delay(kStepPauseMs);
    gUserSnapshot.taken = 1;
    StoreMapImage(gUserSnapshot.image);
}

// Copies back the image held without looking at taken. The ring and its cursor are not touched, so
// Undo and Redo go on from where they were.
void RestoreUserSnapshot() {
    StatusLine(3, 3, "Restoring User Snapshot of Map\n");
    Delay(kStepPauseMs);
    RestoreMapImage(gUserSnapshot.image);
}

} // namespace mapeditor
