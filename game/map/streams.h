// Streams: one-hex-wide watercourses of river-layer pieces on hexes with the stream flag, their beds
// below ground and their banks painted with marsh, bank or rough ground. The editor's stream tool and
// the generator's river course lay them between two hexes; the generator's network walks them.
#pragma once

#include <cstdint>

// -1 when the stream leaves the map or meets a blocking hex; otherwise the last heading.
int16_t BuildStream(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction);
// One stream from the top edge to the bottom edge near the middle, for a wide river to widen.
void LayRiverCourse();
// The stream network of the river/marsh level: a walk with bends, one fork, ponds and marshes.
void GenerateStreams(int16_t level);
// Some stream hexes become fords; heights and building cover are settled.
void SettleStreamHexes();
// The generator's late water pass by the name its pass list gives it: the same settling.
inline void FixWaterHexes() {
    SettleStreamHexes();
}
// Each neighbour on the map that is not water takes the bank terrain with a chance set by the stream
// level; the marsh terrain sinks it into swamp, the rough terrain makes it rough.
void PaintStreamBanks(int16_t x, int16_t y, int16_t bank, int16_t marsh, int16_t rough);
// Claims the generator sector of a hex for a line feature (cells outside the grid are left alone).
void ClaimSector(int16_t x, int16_t y);
