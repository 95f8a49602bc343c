// The battle event recorder: each side's turn as a byte stream of events in its own channel (a
// snapshot of every unit, map object and leader, then the changes and effects in order), replayed to
// show the other player what happened. Channels 0 and 1 travel in saved games as blocks 49 and 50.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "game/common/upcalls.h"
#include "game/shell/text.h"

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

inline constexpr int kRecorderChannels = 4;
inline constexpr uint32_t kRecorderChannelSize = 6'000'000;
inline constexpr int16_t kReplayChannel = 2; // the present, kept while a turn is replayed

// The event kinds, RecordEvent, RecordWaitEvent and FillPaneRecorded are declared with the upcalls.

#pragma pack(push, 1)
struct RecorderChannel {
    uint32_t size;     // buffer size in bytes
    uint32_t writePos; // bytes recorded so far
    uint32_t readPos;  // next playback position
    uint32_t buffer;   // stored word of the buffer; non-zero while the channel has one (gRecBuffer holds it)
    uint8_t allocated; // 1: the channel owns a buffer
    uint8_t recording; // 1: appends go into this channel
};
#pragma pack(pop)
static_assert(sizeof(RecorderChannel) == 18);
static_assert(offsetof(RecorderChannel, writePos) == 4);
static_assert(offsetof(RecorderChannel, readPos) == 8);
static_assert(offsetof(RecorderChannel, buffer) == 12);
static_assert(offsetof(RecorderChannel, allocated) == 16);
static_assert(offsetof(RecorderChannel, recording) == 17);

extern RecorderChannel gRecChannel[kRecorderChannels]; // save block 48
// The channels' own-heap buffers: a 32-bit stored word cannot hold an address on every platform.
extern uint8_t* gRecBuffer[kRecorderChannels];
extern uint8_t playbackRunning; // 1 while a channel is replayed; nothing is recorded then

bool OpenRecorderChannel(uint32_t size, int16_t channel, uint8_t recording);
void CloseRecorderChannel(int16_t channel);
void ResumeRecording(int16_t channel);
void PauseRecording(int16_t channel);
// A negative position leaves that position as it is; a position past the buffer is refused.
void SetChannelPositions(int16_t channel, int32_t writePos, int32_t readPos);
// At the start of a side's turn: the channel rewritten from its start with a snapshot of the battle.
void StartChannelRecording(int16_t channel);
void RecordBattleSnapshot();
// Installs (1) or removes (0) the text and frame hooks that record drawing.
void SetDrawRecordingHooks(uint8_t on);
// The recording hooks for one action (a shot, charges going off, surrenders); on every way out the
// hooks installed before come back: an outer action's recording that this one ran inside keeps
// recording, and a hook of another kind is not dropped.
class DrawRecording {
  public:
    DrawRecording();
    ~DrawRecording();
    DrawRecording(const DrawRecording&) = delete;
    DrawRecording& operator=(const DrawRecording&) = delete;

  private:
    TextDrawHook text_;
    FrameHook frame_;
};
// Replays up to maxEvents events of an allocated channel; returns the number played.
int16_t PlayBackChannel(int16_t channel, int32_t maxEvents);
bool PlayBackEvent(int16_t channel);
// Every unit and leader cleared, every map object off the map with no shapes.
void ClearUnitTables();
// Copies n bytes from the read position and advances it, when they lie inside the buffer.
bool ReadChannelBytes(int16_t channel, void* destination, uint32_t n);
// Shows the opponent's last turn to side s and then restores the present.
void PlayBackLastTurn(int16_t side);

// Text-file helpers of the PBEM report: empty a file; append one formatted line (at most 119
// characters). Both do nothing when the file cannot be opened.
void TruncateTextFile(const char* path);
void AppendTextLine(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
