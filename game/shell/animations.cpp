// Effect animations: the start schedule, the draw order and the player.
#include "game/shell/animations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/common/resources.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "platform/winsys/timing.h"
#include "platform/winsys/winsys.h"

// Plays short frame sequences over a saved copy of the map pane until the last one ends.
// StartAnimation fills a free slot and enters its index in two sorted lists: the schedule, which
// says when the slot takes its next step, and the draw order, which says what covers what.
// RunAnimations then blocks; at each frame period it restores the map, advances the slots that are
// due, draws the started ones by layer, and reschedules or ends the due ones. EndAnimation gives
// back what a slot holds and takes it out of both lists, so the slot, the lists and
// gActiveAnimations must change together.
AnimationSlot gAnimations[kAnimationSlots];
int16_t gActiveAnimations = 0;
uint32_t gAnimationFrame = 0, gAnimationLastStep = 0;
uint8_t gAnimationPauseRequest = 0, gAnimationPauseAck = 0;

namespace {

// The count is relative to gAnimationLastStep, not to the start of play, so RunAnimations has to
// lower each waiting entry as frames pass.
struct ScheduleEntry {
    uint32_t remaining;
    int16_t slot;
};
struct DrawEntry {
    int16_t layer;
    int16_t slot;
};
ScheduleEntry gSchedule[kAnimationSlots];
int gScheduleCount = 0;
DrawEntry gDrawOrder[kAnimationSlots];
int gDrawCount = 0;

const uint8_t kZeroTable[256] = {};

// Keeps the list ascending by remaining frames. The full check comes first because the shift moves
// the tail up by one entry and needs room for it.
void InsertSchedule(uint32_t remaining, int16_t slot) {
    if (gScheduleCount >= kAnimationSlots) return;
    int i = 0;
    while (i < gScheduleCount && gSchedule[i].remaining < remaining)
        ++i;
    std::memmove(&gSchedule[i + 1], &gSchedule[i], sizeof(ScheduleEntry) * size_t(gScheduleCount - i));
    gSchedule[i] = {remaining, slot};
    ++gScheduleCount;
}

// Layers ascend, so a higher layer is drawn later and lands on top. The scan stops at the first
// equal layer: with layers 1, 1, 2 stored, a new 1 goes to index 0 and is drawn beneath its
// equals.
void InsertDrawOrder(int16_t layer, int16_t slot) {
    if (gDrawCount >= kAnimationSlots) return;
    int i = 0;
    while (i < gDrawCount && gDrawOrder[i].layer < layer)
        ++i;
    std::memmove(&gDrawOrder[i + 1], &gDrawOrder[i], sizeof(DrawEntry) * size_t(gDrawCount - i));
    gDrawOrder[i] = {layer, slot};
    ++gDrawCount;
}

// Stopping at the first match is enough because a slot has at most one entry per list. A slot that
// is not listed changes nothing, so EndAnimation can run after RunAnimations has already taken out
// the schedule entry.
template <class E> void RemoveSlot(E* list, int& count, int16_t slot) {
    for (int i = 0; i < count; ++i)
        if (list[i].slot == slot) {
            std::memmove(&list[i], &list[i + 1], sizeof(E) * size_t(count - i - 1));
            --count;
            return;
        }
}

// An idle slot is left untouched, which lets StopAllAnimations call this for each index and keeps
// gActiveAnimations from being lowered twice.
void EndAnimation(int16_t n) {
    AnimationSlot& a = gAnimations[n];
    if (!a.active) return;
    // Shapes handed in by the caller stay the caller's; just an image loaded by StartAnimation is
    // freed here.
    if (a.ownsShapes && a.shapes) FreeBlock(const_cast<uint8_t*>(a.shapes));
    if (a.freeStepsOnEnd && a.steps) FreeBlock(a.steps);
    a.active = 0;
    --gActiveAnimations;
    RemoveSlot(gSchedule, gScheduleCount, n);
    RemoveSlot(gDrawOrder, gDrawCount, n);
    // The slot is already inactive, so the scan below sees only other users of the set. If slots 3
    // and 7 both hold set 2, ending 3 finds 7 and keeps the lock, and ending 7 releases it.
    const int16_t set = a.lockedIconSet;
    a.lockedIconSet = -1;
    a.shapes = nullptr;
    a.steps = nullptr;
    if (set >= 0) {
        for (const AnimationSlot& other : gAnimations)
            if (other.active && other.lockedIconSet == set) return;
        if (gIconRun >= 0) AdhUnlock(uint32_t(gIconRun), uint32_t(set));
    }
}

// Both markers, -9999 for not started and -1 for finished, are negative and so give null, as does
// an index past the list.
const FrameStep* CurrentStep(const AnimationSlot& a) {
    if (!a.steps || a.step < 0 || a.step >= a.stepCount) return nullptr;
    return &a.steps[a.step];
}

void Advance(AnimationSlot& a) {
    if (a.step == kStepNotStarted) {
        a.step = a.stepCount > 0 ? 0 : -1;
    } else if (const FrameStep* s = CurrentStep(a)) {
        // A next index outside the list ends the animation rather than reading past it.
        a.step = (s->next >= 0 && s->next < a.stepCount) ? s->next : int16_t(-1);
    } else {
        a.step = -1;
    }
    // Makes Draw fetch the new step's values; otherwise the previous step's frame would be drawn
    // again.
    a.frame = -1;
}

void Draw(AnimationSlot& a) {
    const FrameStep* s = CurrentStep(a);
    if (!s || !a.pane || !a.shapes) return;
    // The step is read once, at its first draw. A step held for several frames is redrawn from the
    // slot's copies, since the map is restored before each draw.
    if (a.frame == -1) {
        a.frame = s->frame;
        a.drawX = int16_t(a.x + s->dx);
        a.drawY = int16_t(a.y + s->dy);
        a.scaleX = s->scaleX;
        a.scaleY = s->scaleY;
        a.drawFlags = s->drawFlags;
    }
    if (a.frame < kFrameNone)
        gfx::DrawShapeFrameTransformed(a.pane, a.drawX, a.drawY, a.shapes, ImageSize(a.shapes), a.frame,
                                       kZeroTable, int(a.drawFlags), int32_t(a.scaleX), int32_t(a.scaleY), 0);
}

// Milliseconds or performance-counter ticks, whichever the system gives.
struct Clock {
    // This one value picks the unit for both Now and Period, so their results can be added and
    // compared.
    int64_t frequency = winsys::QueryPerformanceFrequency();
    int64_t Now() const {
        return frequency > 0 ? winsys::QueryPerformanceCounter() : int64_t(winsys::TimeGetTime());
    }
    // With a frequency of 1,000,000, 10 ms become 10,000 ticks.
    int64_t Period(int32_t ms) const { return frequency > 0 ? frequency * ms / 1000 : ms; }
};

} // namespace

// The pause request is set even when the start is refused. The slot is wiped here, so the
// free-on-end mark and the icon set lock can only be set after this returns.
int16_t StartAnimation(gfx::Pane* pane, int16_t x, int16_t y, int16_t number, FrameStep* steps,
                       uint32_t startDelay, int16_t layer, const char* fileName, const uint8_t* shapes) {
    PauseAnimations();
    if (!gDisplayDelays) return -1;
    int16_t n = -1;
    for (int16_t i = 0; i < kAnimationSlots; ++i)
        if (!gAnimations[i].active) {
            n = i;
            break;
        }
    if (n < 0 || !steps) return -1;
    AnimationSlot& a = gAnimations[n];
    a = AnimationSlot{};
    a.number = number;
    a.x = x;
    a.y = y;
    a.steps = steps;
    const uint32_t bytes = BlockDataSize(steps);
    // Four steps of 22 bytes in an 88-byte block give 4. The cap keeps the count within int16_t,
    // the type of the step indexes.
    a.stepCount = int16_t(bytes / sizeof(FrameStep) > 32767 ? 32767 : bytes / sizeof(FrameStep));
    a.step = kStepNotStarted;
    a.frame = -1;
    a.pane = pane;
    // EndAnimation takes 0 as a real icon set, so a zeroed slot still needs -1 put in.
    a.lockedIconSet = -1;
    if (shapes) {
        a.shapes = shapes;
    } else {
        char path[260];
        // A given name is used as the whole path; otherwise number 77 gives anim0077.shp.
        if (fileName)
            std::snprintf(path, sizeof path, "%s", fileName);
        else
            std::snprintf(path, sizeof path, "game data/Graphics/anim%4.4d.shp", number);
        void* image = LoadWholeFile(path, nullptr);
        if (image && !IsValidShapeImage(image, ImageSize(image))) {
            FreeBlock(image);
            image = nullptr;
        }
        a.shapes = static_cast<const uint8_t*>(image);
        a.ownsShapes = image != nullptr;
    }
    // Nothing has been counted or listed yet, so wiping the slot is enough to leave it free.
    if (!a.shapes) {
        a = AnimationSlot{};
        a.lockedIconSet = -1;
        return -1;
    }
    a.active = 1;
    ++gActiveAnimations;
    InsertSchedule(startDelay, n);
    InsertDrawOrder(layer, n);
    return n;
}

void RunAnimations() {
    if (gActiveAnimations <= 0) return;
    gfx::Pane* map = gPanes[0];
    const int sw = gScreenWidth > 0 ? gScreenWidth : 640, sh = gScreenHeight > 0 ? gScreenHeight : 480;
    gfx::Window* snapWindow = gfx::CreateWindow(sw, sh);
    gfx::Pane* snap = snapWindow ? gfx::CreatePane(snapWindow, 0, 0, sw, sh) : nullptr;
    if (snap && map) gfx::CopyPane(map, 0, 0, snap, 0, 0, -1);
    ResetAnimationClock();
    const Clock clock;
    const int64_t period = clock.Period(gGraphDelay > 0 ? gGraphDelay : 1);
    int64_t next = clock.Now();
    // The animation's own length is its frames at their period, the first at once; the timing log
    // counts the rest as lost to drawing.
    winsys::timing::Wait timed(0);
    uint32_t frames = 0;
    while (gActiveAnimations > 0) {
        const int64_t now = clock.Now();
        // Request 2 is answered with 0 and request 3 with 1; any other value keeps the last
        // answer.
        gAnimationPauseAck = gAnimationPauseRequest == 2   ? 0
                             : gAnimationPauseRequest == 3 ? 1
                                                           : gAnimationPauseAck;
        if (now > next) {
            ++gAnimationFrame;
            // Normally 1, as both counters start at 0 and the last step catches up after each
            // frame. A start delay of 3 is lowered to 2, then 1, and comes due on the third frame.
            const uint32_t elapsed = gAnimationFrame - gAnimationLastStep;
            int16_t due[kAnimationSlots];
            int dueCount = 0;
            // Due slots are copied out first because the last loop below removes and reinserts
            // schedule entries. The subtraction cannot wrap, since it is reached only when
            // remaining exceeds elapsed.
            for (int i = 0; i < gScheduleCount; ++i) {
                if (gSchedule[i].remaining <= elapsed)
                    due[dueCount++] = gSchedule[i].slot;
                else
                    gSchedule[i].remaining -= elapsed;
            }
            if (snap && map) gfx::CopyPane(snap, 0, 0, map, 0, 0, -1);
            for (int i = 0; i < dueCount; ++i)
                Advance(gAnimations[due[i]]);
            for (int i = 0; i < gDrawCount; ++i) {
                AnimationSlot& a = gAnimations[gDrawOrder[i].slot];
                // Skips slots still waiting for their start delay and those that finished in this
                // very frame, which stay in the draw list until the loop below ends them.
                if (a.active && a.step != kStepNotStarted && a.step != -1) Draw(a);
            }
            for (int i = 0; i < dueCount; ++i) {
                const int16_t n = due[i];
                // Must precede the reinsertion, or the slot would be listed twice. A negative
                // delay counts as 0, and 0 lasts one frame just as 1 does.
                RemoveSlot(gSchedule, gScheduleCount, n);
                AnimationSlot& a = gAnimations[n];
                const FrameStep* s = CurrentStep(a);
                if (a.step == -1 || !s)
                    EndAnimation(n);
                else
                    InsertSchedule(uint32_t(s->delay > 0 ? s->delay : 0), n);
            }
            gAnimationLastStep += elapsed;
            PresentFrame();
            ++frames;
            next += period;
            // Missed periods are dropped rather than played in a burst: with next 100, period 10
            // and now 135, next becomes 110, which is past, and so 145.
            if (next < now) next = now + period;
        } else {
            // Asleep until the whole milliseconds before the next frame are gone, then the step
            // that passes it.
            const int64_t ms = clock.frequency > 0 ? (next - now) * 1000 / clock.frequency : next - now;
            if (ms > 1) winsys::WaitForMessagesFor(uint32_t(std::min<int64_t>(ms - 1, 1000)));
            winsys::Sleep(1);
        }
    }
    // Five presented frames at 10 ms ask for 40 ms.
    timed.Asked((frames > 0 ? frames - 1 : 0) * uint32_t(gGraphDelay > 0 ? gGraphDelay : 1));
    if (snap) gfx::DestroyPane(snap);
    if (snapWindow) gfx::DestroyWindow(snapWindow);
}

// Offsets and drawFlags stay zero from the allocation. A count of 4 links the steps 1, 2, 3, -1.
FrameStep* MakeFrameSequence(int16_t firstFrame, int16_t delay, int16_t count, uint32_t scaleX,
                             uint32_t scaleY) {
    if (count < 1) return nullptr;
    auto* steps = static_cast<FrameStep*>(AllocZeroedBlock(count, int32_t(sizeof(FrameStep))));
    if (!steps) return nullptr;
    for (int16_t i = 0; i < count; ++i) {
        steps[i].frame = int16_t(firstFrame + i);
        steps[i].delay = delay;
        steps[i].next = int16_t(i + 1 < count ? i + 1 : -1);
        steps[i].scaleX = scaleX;
        steps[i].scaleY = scaleY;
    }
    return steps;
}

void StopAllAnimations() {
    PauseAnimations();
    for (int16_t i = 0; i < kAnimationSlots; ++i)
        EndAnimation(i);
}

void ResetAnimationClock() {
    gAnimationFrame = 0;
    gAnimationLastStep = 0;
}

void PauseAnimations() {
    gAnimationPauseRequest = 2;
}

void ResumeAnimations() {
    gAnimationPauseRequest = 3;
}

bool IsAnyAnimationActive() {
    return gActiveAnimations > 0;
}

// Any negative slot marks all the active ones, but not those started later. Slots sharing one step
// list must not both be marked, since each would free it.
void SetAnimationFreeOnEnd(int16_t slot) {
    for (int16_t i = 0; i < kAnimationSlots; ++i)
        if ((slot < 0 || slot == i) && gAnimations[i].active) gAnimations[i].freeStepsOnEnd = 1;
}

// Only records the set; the caller must already have locked it, and EndAnimation does the
// unlocking.
void SetAnimationIconSetLock(int16_t slot, int16_t iconSet) {
    if (slot < 0 || slot >= kAnimationSlots || !gAnimations[slot].active) return;
    gAnimations[slot].lockedIconSet = iconSet;
}
