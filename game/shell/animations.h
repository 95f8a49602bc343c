// Effect animations: up to 50 short frame sequences (explosions, tracers) started with their own
// frame list, position, start delay and layer, then played together over a snapshot of the map
// pane, one frame per graphics period, until none is left.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx.h"

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

#pragma pack(push, 1)
struct FrameStep {
    int16_t frame; // 9999 or more: nothing drawn during the step
    int16_t delay; // frames the step lasts
    int16_t dx, dy;
    int16_t next; // -1: the animation ends after this step
    uint32_t scaleX, scaleY;
    uint32_t drawFlags; // passed to the scaled drawer as its rotation (tenths of a degree)
};
#pragma pack(pop)
static_assert(sizeof(FrameStep) == 22);
static_assert(offsetof(FrameStep, next) == 8);
static_assert(offsetof(FrameStep, scaleX) == 10);
static_assert(offsetof(FrameStep, drawFlags) == 18);

inline constexpr int kAnimationSlots = 50;
inline constexpr int16_t kStepNotStarted = -9999;
inline constexpr int16_t kFrameNone = 9999;

struct AnimationSlot {
    int16_t number;
    int16_t x, y;
    FrameStep* steps;
    int16_t stepCount; // entries of steps, so a broken next index cannot leave the list
    int16_t step;      // -9999 not started, -1 finished
    int16_t frame;     // -1: fetch from the step at the next draw
    int16_t drawX, drawY;
    uint32_t scaleX, scaleY, drawFlags;
    gfx::Pane* pane;
    uint8_t active;
    const uint8_t* shapes;
    uint8_t freeStepsOnEnd;
    uint8_t ownsShapes;
    int16_t lockedIconSet; // icon set kept locked in the shape cache while the slot draws from it, -1 none
};
extern AnimationSlot gAnimations[kAnimationSlots];
extern int16_t gActiveAnimations;
extern uint32_t gAnimationFrame, gAnimationLastStep;
extern uint8_t gAnimationPauseRequest, gAnimationPauseAck;

// Slot 0..49 or -1 (display delays off, no free slot, no steps, no shapes). steps is an own-heap
// block (MakeFrameSequence): its size bounds the step indexes the player follows. On -1 the caller
// still owns the list.
int16_t StartAnimation(gfx::Pane* pane, int16_t x, int16_t y, int16_t number, FrameStep* steps,
                       uint32_t startDelay, int16_t layer, const char* fileName, const uint8_t* shapes);
void RunAnimations();
// A new own-heap list of count steps: frames firstFrame + i, the delay, the scales; null when no memory.
FrameStep* MakeFrameSequence(int16_t firstFrame, int16_t delay, int16_t count, uint32_t scaleX,
                             uint32_t scaleY);
void StopAllAnimations();
void ResetAnimationClock();
void PauseAnimations();
void ResumeAnimations();
bool IsAnyAnimationActive();
void SetAnimationFreeOnEnd(int16_t slot);
// Hands the slot the lock of an icon set it draws from; the set is unlocked when the last slot
// holding it ends.
void SetAnimationIconSetLock(int16_t slot, int16_t iconSet);
