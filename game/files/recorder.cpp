// The battle event recorder. Events are built whole before they are appended, and a replay takes
// an event only when all of its bytes lie below the write position, so neither a full channel nor
// a channel loaded from a file can make a replay read half an event.
#include "game/files/recorder.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/files/saveblock.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/shots.h"
#include "game/map/viewstate.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "platform/winsys/files.h"

// Keeps a battle as a stream of packed events in per-channel buffers and plays it back by running
// the drawing and table updates again. RecordEvent builds one event in gEvent, and AppendEvent
// copies it to the channels that are recording. PlayBackChannel calls PlayBackEvent in a loop,
// which reads the kind and hands over to a routine that takes the fields in the order they were
// put, so both sides of a kind must change together. The positions in gRecChannel are shared by
// writer and reader, and playbackRunning mutes recording during a replay. PlayBackLastTurn parks
// the present in a spare channel while the opponent's turn is shown.
RecorderChannel gRecChannel[kRecorderChannels];
uint8_t* gRecBuffer[kRecorderChannels];
uint8_t playbackRunning = 0;

namespace {

constexpr int kFixedPanes = 10;
// Limits what a replay draws, not what is recorded: a longer text is stored up to 32767 characters
// and cut when played.
constexpr int kReplayTextLength = 159;
constexpr int32_t kLongestWait = 10'000; // a wait read from a stream is bounded, so no file can hang a replay

bool IsChannel(int16_t c) {
    return c >= 0 && c < kRecorderChannels;
}
bool HasBuffer(int16_t c) {
    // The pointer is tested as well as the flag, because gRecChannel is a save block and a stored
    // flag says nothing about memory held by this process.
    return IsChannel(c) && gRecChannel[c].allocated == 1 && gRecBuffer[c] != nullptr;
}

// The event under construction; the largest is a text of 32767 characters.
uint8_t gEvent[4 + 10 + 32767];
uint32_t gEventLength = 0;

// Does no bounds check. It relies on RecordEvent resetting gEventLength and capping the text: 4
// bytes of kind, five 16-bit fields and 32767 characters fill gEvent exactly.
void Put(const void* p, uint32_t n) {
    std::memcpy(gEvent + gEventLength, p, n);
    gEventLength += n;
}
// Keeps the low 16 bits, so -1 is stored as 0xFFFF and is -1 again when the replay reads it into
// an int16_t.
void PutU16(int32_t v) {
    const uint16_t w = uint16_t(v);
    Put(&w, 2);
}
void PutI32(int32_t v) {
    Put(&v, 4);
}
void PutU8(int32_t v) {
    const uint8_t b = uint8_t(v);
    Put(&b, 1);
}

// Appends the whole event to every recording channel that has room for all of it; a channel
// without room stops recording, so what it holds stays a sequence of whole events.
void AppendEvent() {
    for (int16_t c = 0; c < kRecorderChannels; ++c) {
        RecorderChannel& ch = gRecChannel[c];
        if (!HasBuffer(c) || ch.recording != 1) continue;
        // The sum is made in 64 bits so it cannot wrap. The comparison is strict, so an event that
        // would end exactly at size is refused: with size 400 and writePos 267, 132 more bytes fit
        // and 133 do not.
        if (uint64_t(ch.writePos) + gEventLength < ch.size) {
            std::memcpy(gRecBuffer[c] + ch.writePos, gEvent, gEventLength);
            ch.writePos += gEventLength;
        } else {
            ch.recording = 0;
        }
    }
}

bool AnyChannelRecording() {
    for (int16_t c = 0; c < kRecorderChannels; ++c)
        if (HasBuffer(c) && gRecChannel[c].recording == 1) return true;
    return false;
}

// A stream stores a pane's slot number, since a pointer would mean nothing in a later session.
// Null and panes outside the fixed slots give -1.
int FixedSlotOf(const gfx::Pane* pane) {
    if (!pane) return -1;
    for (int i = 0; i < kFixedPanes; ++i)
        if (gPanes[i] == pane) return i;
    return -1;
}

void RecordTextHook(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* colourMap, const char* text) {
    const int slot = FixedSlotOf(pane);
    // Turns away both -1 (not a fixed pane) and slot 0, whose text is not recorded.
    if (slot < 1 || slot >= kFixedPanes) return;
    // Of the whole colour map just entry 9, the ink, is stored; ReplayText puts it back into map 0
    // for the drawing.
    RecordEvent(kEventText, slot, x, y, colourMap ? colourMap[9] : 0, text ? text : "");
}
void RecordFrameHook(int pane) {
    RecordEvent(kEventFrame, pane);
}

// Takes n bytes of the event being replayed; false when they do not all lie below the write position.
bool Take(int16_t c, void* destination, uint32_t n) {
    RecorderChannel& ch = gRecChannel[c];
    // writePos is checked against size too, because both can come from a saved game. On failure
    // readPos stays where it was for this field, though earlier fields of the same event have
    // already been consumed.
    if (uint64_t(ch.readPos) + n > ch.writePos || ch.writePos > ch.size) return false;
    std::memcpy(destination, gRecBuffer[c] + ch.readPos, n);
    ch.readPos += n;
    return true;
}
template <typename T> bool TakeValue(int16_t c, T& v) {
    return Take(c, &v, sizeof v);
}

bool ReplayText(int16_t c) {
    uint16_t pane, ink;
    int16_t x, y, length;
    if (!TakeValue(c, pane) || !TakeValue(c, x) || !TakeValue(c, y) || !TakeValue(c, ink) ||
        !TakeValue(c, length) || length < 0)
        return false;
    // Zero-filled and one byte longer than the longest kept text, so the string is terminated
    // whatever its length.
    char text[kReplayTextLength + 1] = {};
    const uint32_t kept = length > kReplayTextLength ? kReplayTextLength : uint32_t(length);
    if (!Take(c, text, kept)) return false;
    const uint32_t rest = uint32_t(length) - kept;
    // The part that is not shown must still be stepped over, or the next read would take
    // characters for an event kind. A length of 200 gives 159 characters drawn and 41 skipped.
    if (uint64_t(gRecChannel[c].readPos) + rest > gRecChannel[c].writePos) return false;
    gRecChannel[c].readPos += rest;
    // The event has been read completely by now, so a pane number out of range drops the drawing
    // but lets the replay go on.
    if (pane < 1 || pane >= kFixedPanes) return true;
    // The map is shared with other drawing, so entry 9 is borrowed for this one text and put back.
    const uint8_t saved = gTextColourMaps[0][9];
    gTextColourMaps[0][9] = uint8_t(ink);
    DrawTextOnPane(gPanes[pane], x, y, gTextColourMaps[0], text);
    gTextColourMaps[0][9] = saved;
    return true;
}

bool ReplayShot(int16_t c) {
    int16_t x0, y0, x1, y1, animation, weapon;
    uint8_t exact;
    uint16_t effect;
    if (!TakeValue(c, x0) || !TakeValue(c, y0) || !TakeValue(c, x1) || !TakeValue(c, y1) ||
        !TakeValue(c, exact) || !TakeValue(c, animation) || !TakeValue(c, weapon) || !TakeValue(c, effect))
        return false;
    // Set before the animation and left set afterwards; it is the same global that RecordEvent
    // stores with a shot.
    gShotImpactEffect = uint8_t(effect);
    // One negative start value is enough to make both of them unit numbers: x0 = -5 and y0 = 12
    // mean unit 5 firing at unit 12. The end hex is then taken from the target's present entry in
    // gLoc, while AnimateShot still gets x0 and y0 with their signs.
    if (x0 < 0 || y0 < 0) {
        // A shot between units: both numbers must name unit slots, or the shot is not shown.
        const int firer = x0 < 0 ? -int(x0) : x0, target = y0 < 0 ? -int(y0) : y0;
        if (firer >= kUnitSlots || target >= kUnitSlots) return true;
        x1 = gLoc[target].x;
        y1 = gLoc[target].y;
    }
    CentreViewOnHex(x1, y1, 1, gViewSide);
    AnimateShot(x0, y0, x1, y1, exact != 0, animation, weapon);
    return true;
}

// Units, objects and leaders replace table entries; a record that fails the load checks ends the
// replay, since its links would send later code outside the tables.
bool ReplayUnit(int16_t c) {
    uint16_t index;
    if (!TakeValue(c, index)) return false;
    // RecordEvent writes no record after an index outside the table, so there is nothing more to
    // consume and the next event follows directly.
    if (index >= kUnitSlots) return true;
    // Read into a local first, so that a cut or unsound record leaves the table entry untouched.
    UnitRecord u;
    if (!TakeValue(c, u) || !IsSoundUnitRecord(u)) return false;
    gUnit[index] = u;
    CountUnits(-1);
    RegisterUnitWeapons(int16_t(index));
    CountUnits(-1);
    return true;
}
// Works like ReplayUnit, except that the check also needs the index the record is meant for.
bool ReplayMapObject(int16_t c) {
    uint16_t index;
    if (!TakeValue(c, index)) return false;
    if (index >= kMapObjectCount) return true;
    MapObjectRecord o;
    if (!TakeValue(c, o) || !IsSoundMapObject(index, o)) return false;
    gLoc[index] = o;
    return true;
}
bool ReplayLeader(int16_t c) {
    uint16_t index;
    if (!TakeValue(c, index)) return false;
    if (index >= kLeaderSlots) return true;
    LeaderRecord l;
    if (!TakeValue(c, l) || !IsSoundLeaderRecord(l)) return false;
    gLeader[index] = l;
    return true;
}

} // namespace

void RecordEvent(int32_t kind, ...) {
    // A replay calls the same drawing code that records, so without the playbackRunning test it
    // would write itself into the channels. The second test saves building an event that no
    // channel would take.
    if (playbackRunning == 1 || !AnyChannelRecording()) return;
    gEventLength = 0;
    PutI32(kind);
    va_list args;
    va_start(args, kind);
    bool write = true;
    switch (kind) {
    case kEventText: {
        // Declarators are initialised from left to right, so these reads follow the argument
        // order. Folding them into the arguments of one call would lose that order.
        const int32_t pane = va_arg(args, int32_t), x = va_arg(args, int32_t), y = va_arg(args, int32_t);
        const int32_t ink = va_arg(args, int32_t);
        const char* text = va_arg(args, const char*);
        size_t n = text ? std::strlen(text) : 0;
        // The replay reads the length as a signed 16-bit value and rejects a negative one, and
        // gEvent has no room for more.
        if (n > 32767) n = 32767;
        PutU16(pane);
        PutU16(x);
        PutU16(y);
        PutU16(ink);
        PutU16(int32_t(n));
        if (n) Put(text, uint32_t(n));
        break;
    }
    case kEventShot:
        // Seven values; the effect is the fire routine's impact effect code at the time of the shot.
        for (int i = 0; i < 4; ++i)
            PutU16(va_arg(args, int32_t));
        PutU8(va_arg(args, int32_t));
        PutU16(va_arg(args, int32_t));
        PutU16(va_arg(args, int32_t));
        PutU16(gShotImpactEffect);
        break;
    case kEventUnit:
    case kEventMapObject:
    case kEventLeader: {
        const uint16_t index = uint16_t(va_arg(args, int32_t));
        PutU16(index);
        // The bounds here must match those in the replay routines, which expect a record exactly
        // when the index is inside the table.
        if (kind == kEventUnit && index < kUnitSlots) Put(&gUnit[index], sizeof(UnitRecord));
        if (kind == kEventMapObject && index < kMapObjectCount) Put(&gLoc[index], sizeof(MapObjectRecord));
        if (kind == kEventLeader && index < kLeaderSlots) Put(&gLeader[index], sizeof(LeaderRecord));
        break;
    }
    case kEventFrame:
    case kEventCentreOnObject:
    case kEventSound:
        PutU16(va_arg(args, int32_t));
        break;
    case kEventShapeFrame:
        PutU16(va_arg(args, int32_t));
        PutI32(va_arg(args, int32_t));
        PutU8(va_arg(args, int32_t));
        break;
    case kEventViewOrigin:
        // Takes no arguments: the origin is read from the view globals at the time of the call.
        PutU16(gViewX);
        PutU16(gViewY);
        break;
    case kEventPaneFill: {
        const int32_t pane = va_arg(args, int32_t);
        PutU16(pane);
        PutU16(va_arg(args, int32_t));
        break;
    }
    case kEventWait:
        PutI32(va_arg(args, int32_t));
        break;
    default:
        // State blocks belong to a direct link this game does not have; unknown kinds would end
        // every later replay of the channel.
        write = false;
        break;
    }
    va_end(args);
    if (write) AppendEvent();
}

bool OpenRecorderChannel(uint32_t size, int16_t channel, uint8_t recording) {
    if (!IsChannel(channel)) return false;
    RecorderChannel& ch = gRecChannel[channel];
    // An open channel keeps its size, positions and recording flag, and the arguments are ignored.
    // A caller that wants it empty must also reset the positions.
    if (HasBuffer(channel)) return true;
    auto* buffer = static_cast<uint8_t*>(AllocZeroedBlock(int32_t(size), 1));
    if (!buffer) return false;
    gRecBuffer[channel] = buffer;
    ch.size = size;
    ch.writePos = ch.readPos = 0;
    // Just a non-zero mark, hence the + 1: channel 0 would otherwise store 0, which stands for no
    // buffer.
    ch.buffer = uint32_t(channel + 1);
    ch.recording = recording;
    ch.allocated = 1;
    return true;
}

void CloseRecorderChannel(int16_t channel) {
    if (!IsChannel(channel)) return;
    // Goes by the pointer and clears it afterwards, so closing a channel twice or one that was
    // never opened does nothing harmful.
    if (gRecBuffer[channel]) FreeBlock(gRecBuffer[channel]);
    gRecBuffer[channel] = nullptr;
    gRecChannel[channel].buffer = 0;
    gRecChannel[channel].allocated = 0;
}

void ResumeRecording(int16_t channel) {
    if (HasBuffer(channel)) gRecChannel[channel].recording = 1;
}
void PauseRecording(int16_t channel) {
    if (HasBuffer(channel)) gRecChannel[channel].recording = 0;
}

void SetChannelPositions(int16_t channel, int32_t writePos, int32_t readPos) {
    if (!HasBuffer(channel)) return;
    RecorderChannel& ch = gRecChannel[channel];
    // Each position is judged by itself, and size itself is refused: in a 400-byte channel 399 is
    // accepted and 400 leaves the old value.
    if (writePos >= 0 && uint32_t(writePos) < ch.size) ch.writePos = uint32_t(writePos);
    if (readPos >= 0 && uint32_t(readPos) < ch.size) ch.readPos = uint32_t(readPos);
}

void StartChannelRecording(int16_t channel) {
    // A repeated call for the channel already noted in the scenario returns here, so the events
    // recorded since the first call are not overwritten.
    if (gRecorderEnabled != 1 || gScenario.recorderChannel == uint16_t(channel)) return;
    // Opened with recording off; the rewind comes before ResumeRecording so that the snapshot
    // lands at the start of the buffer.
    OpenRecorderChannel(kRecorderChannelSize, channel, 0);
    SetChannelPositions(channel, 0, 0);
    ResumeRecording(channel);
    // The snapshot goes to each channel that is recording at this moment, so another channel must
    // be paused beforehand if it is not to receive a copy.
    RecordBattleSnapshot();
    gScenario.recorderChannel = uint16_t(channel);
}

void RecordBattleSnapshot() {
    // The count is clamped so that the loop stays inside gUnit whatever gUnitCount holds.
    const int units = gUnitCount < 0 ? 0 : gUnitCount > kUnitSlots ? kUnitSlots : gUnitCount;
    for (int u = 0; u < units; ++u)
        if (gUnit[u].inUse) RecordEvent(kEventUnit, u);
    // An object whose two shapes are both negative is left out. ClearUnitTables leaves entries in
    // that very state, so a replay onto cleared tables needs no event for it.
    for (int o = 0; o < kMapObjectCount; ++o)
        if (int16_t(gLoc[o].shape0) >= 0 || int16_t(gLoc[o].shape1) >= 0) RecordEvent(kEventMapObject, o);
    for (int l = 0; l < kLeaderSlots; ++l)
        if (gLeader[l].inUse) RecordEvent(kEventLeader, l);
}

void SetDrawRecordingHooks(uint8_t on) {
    SetTextDrawHook(on ? RecordTextHook : nullptr);
    SetFrameHook(on ? RecordFrameHook : nullptr);
}

// The initialiser list runs before the body, so the members hold the earlier hooks and not the
// ones installed here.
DrawRecording::DrawRecording() : text_(gTextDrawHook), frame_(gFrameHook) {
    SetDrawRecordingHooks(1);
}
DrawRecording::~DrawRecording() {
    SetTextDrawHook(text_);
    SetFrameHook(frame_);
}

void FillPaneRecorded(int16_t pane, int16_t colour) {
    gfx::FillPane(PaneByNumber(pane), colour);
    // The fill is done in any case, but it is recorded only while some frame hook is installed.
    // Unlike text, fills of pane 0 are recorded.
    if (gFrameHook && pane >= 0 && pane < kFixedPanes) RecordEvent(kEventPaneFill, pane, colour);
}

void RecordWaitEvent(uint32_t ms) {
    // Without the clamp a very large wait would turn negative in the stream, and the replay plays
    // a negative wait as 0.
    RecordEvent(kEventWait, int32_t(ms > uint32_t(INT32_MAX) ? INT32_MAX : ms));
}

// Starts at the channel's current readPos and does not rewind; callers set it to 0 to see the
// whole stream.
int16_t PlayBackChannel(int16_t channel, int32_t maxEvents) {
    if (!HasBuffer(channel)) return 0;
    playbackRunning = 1;
    int16_t played = 0;
    while (played < maxEvents && gRecChannel[channel].readPos < gRecChannel[channel].writePos) {
        if (!PlayBackEvent(channel)) break;
        // The count sticks at 32767. With a larger maxEvents, such as the channel size passed by
        // PlayBackLastTurn, the loop is therefore ended by the stream and not by the count.
        if (played < 32767) ++played;
    }
    playbackRunning = 0;
    return played;
}

bool PlayBackEvent(int16_t c) {
    if (!HasBuffer(c)) return false;
    RecorderChannel& ch = gRecChannel[c];
    int32_t kind;
    if (!TakeValue(c, kind)) {
        ch.readPos = ch.writePos; // a torn tail: nothing more can be read
        return false;
    }
    switch (kind) {
    case kEventStop:
        // readPos now lies just behind the stop, so a further call would go on with whatever
        // follows it.
        return false;
    case kEventText:
        return ReplayText(c);
    case kEventShot:
        return ReplayShot(c);
    case kEventUnit:
        return ReplayUnit(c);
    case kEventMapObject:
        return ReplayMapObject(c);
    case kEventLeader:
        return ReplayLeader(c);
    case kEventFrame: {
        uint16_t pane;
        // Consumed to keep the stream in step; nothing is drawn for it.
        return TakeValue(c, pane);
    }
    case kEventShapeFrame: {
        uint16_t pane;
        int32_t frame;
        uint8_t present;
        if (!TakeValue(c, pane) || !TakeValue(c, frame) || !TakeValue(c, present)) return false;
        DrawShapeFrame(PaneByNumber(pane), gScreenShapes, frame, 0, 0);
        return true;
    }
    case kEventViewOrigin: {
        uint16_t x, y;
        if (!TakeValue(c, x) || !TakeValue(c, y)) return false;
        gViewX = int16_t(x);
        gViewY = int16_t(y);
        DrawMapView(0, gViewSide);
        return true;
    }
    case kEventPaneFill: {
        uint16_t pane, colour;
        if (!TakeValue(c, pane) || !TakeValue(c, colour)) return false;
        if (pane < kFixedPanes) gfx::FillPane(gPanes[pane], colour);
        return true;
    }
    case kEventWait: {
        int32_t ms;
        if (!TakeValue(c, ms)) return false;
        // Negative waits become 0 and long ones are cut: 25 stays 25, while 60000 plays as 10000.
        Delay(uint32_t(ms < 0 ? 0 : ms > kLongestWait ? kLongestWait : ms));
        return true;
    }
    case kEventCentreOnObject: {
        uint16_t object;
        if (!TakeValue(c, object)) return false;
        if (object < kMapObjectCount) CentreViewOnHex(gLoc[object].x, gLoc[object].y, 1, gViewSide);
        return true;
    }
    case kEventSound: {
        uint16_t effect;
        if (!TakeValue(c, effect)) return false;
        PlaySoundEffect(effect);
        return true;
    }
    default:
        // State blocks included: their sizes belong to a link this game does not have, so the rest
        // of the channel cannot be read.
        ch.readPos = ch.writePos;
        return false;
    }
}

void ClearUnitTables() {
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gLeader, 0, sizeof gLeader);
    gUnitCount = 0;
    // All bits set makes the 16-bit shapes read as -1, which RecordBattleSnapshot treats as an
    // object without shapes. Zero would count as a shape.
    std::memset(gLoc, 0xFF, sizeof gLoc);
}

bool ReadChannelBytes(int16_t channel, void* destination, uint32_t n) {
    if (!HasBuffer(channel)) return false;
    RecorderChannel& ch = gRecChannel[channel];
    // Bounded by the buffer size, where Take stops at writePos. The comparison is strict as in
    // AppendEvent: with size 400 and readPos 396, three bytes can be read but not four.
    if (uint64_t(ch.readPos) + n >= ch.size) return false;
    std::memcpy(destination, gRecBuffer[channel] + ch.readPos, n);
    ch.readPos += n;
    return true;
}

void PlayBackLastTurn(int16_t side) {
    if (side < 0 || side > 1) return;
    const int16_t other = int16_t(1 - side);
    if (!HasBuffer(other) || gRecChannel[other].writePos == 0) return;
    // Must succeed before anything is changed, since clearing the tables without a place for the
    // present would lose the battle.
    if (!OpenRecorderChannel(kRecorderChannelSize, kReplayChannel, 0)) return;
    ClearHexMarks();
    // Both sides' channels are paused so that the snapshot below is not appended to their turns.
    PauseRecording(0);
    PauseRecording(1);
    gRecChannel[other].readPos = 0;
    gRecChannel[kReplayChannel].readPos = 0;
    ResumeRecording(kReplayChannel);
    // Has to come before ClearUnitTables, which empties what is being saved, and before the
    // playback, during which RecordEvent returns at once.
    RecordBattleSnapshot();
    ClearUnitTables();
    PauseRecording(kReplayChannel);
    // The turn begins with its own snapshot, so it is played onto empty tables and does not mix
    // with units of the present.
    PlayBackChannel(other, int32_t(kRecorderChannelSize));
    // Played last, so the saved entries overwrite those the turn left behind.
    PlayBackChannel(kReplayChannel, int32_t(kRecorderChannelSize));
    CloseRecorderChannel(kReplayChannel);
    // Just the watching side records again; the other channel stays paused with its turn still in
    // it.
    ResumeRecording(side);
    DrawMapView(1, gViewSide);
}

void TruncateTextFile(const char* path) {
    if (!path) return;
    if (FILE* f = winsys::OpenFile(path, "w")) std::fclose(f);
}

void AppendTextLine(const char* path, const char* format, ...) {
    if (!path || !format) return;
    char line[120];
    va_list args;
    va_start(args, format);
    // Cuts the text at 119 characters and always terminates it. Neither this nor fputs adds a line
    // break, so the format must bring its own.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    FILE* f = winsys::OpenFile(path, "a");
    if (!f) return;
    std::fputs(line, f);
    std::fclose(f);
}
