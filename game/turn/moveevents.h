// The events of a move step, each in its own routine (used by the move step only).
#pragma once

#include <cstdint>

struct MoveContext {
    int16_t unit;
    int16_t x0, y0; // the hex left
    int16_t x, y;   // the hex entered
    int32_t cost;   // points the step costs
    bool reverse;
};

// A barge carrier unloads on its hex and launches its barge onto the water hex; without a free unit
// slot for the barge nothing happens.
void LaunchBarge(int16_t unit, int16_t x, int16_t y);
// A unit carrying a raft launches it onto the water hex and boards it; without a free slot nothing
// happens.
void LaunchRaft(int16_t unit, int16_t x, int16_t y);
// A vehicle entering a building hex crushes it, and may be immobilised by the fall.
void CollapseStructure(const MoveContext& m);
// A vehicle entering a wired hex may flatten strands of the wire.
void FlattenWire(const MoveContext& m);
// A vehicle on soft or broken ground may bog down.
void RollBogging(const MoveContext& m);
// A fast vehicle raises dust on the hex it left.
void RaiseDust(const MoveContext& m);
