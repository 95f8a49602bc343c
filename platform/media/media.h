// Media services of the game: 21 sound playback channels whose ends are posted to the main window as
// messages, volume in hundredths of a decibel, and the JPEG decoder of the splash picture.
// Two back ends: the mixer (a real audio device) and a silent one (no device, the scripted window
// layer, or SDL_AUDIODRIVER=dummy) that plays nothing but still ends each sound after its length on
// the window layer's clock and logs what was asked of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsys/winsys.h"

namespace media {

inline constexpr int kChannelCount = 21;

// Channel events, drained by the game after a channel's message arrives.
inline constexpr int32_t kEventComplete = 1;
inline constexpr int32_t kEventAborted = static_cast<int32_t>(0x80004004u);

// Registers the SDL_mixer device (library media_mixer); without it every channel plays silently.
void UseSdlMixer();
// Starts the layer once (later calls only report). True when sounds can be played, on either back end.
bool Start();
// Stops every channel and closes the audio device.
void Shutdown();
bool Started();
bool Silent(); // true on the silent back end

// Loads the file and starts it on the channel at the volume. When it ends on its own, the event
// kEventComplete is queued for the channel and message is posted to window (wParam and lParam 0).
// False when the channel is out of range or busy, or the file cannot be read or decoded: then the
// channel stays free.
bool PlayChannel(int channel, const std::string& path, winsys::Hwnd window, uint32_t message,
                 int32_t hundredthsDb);
// Sets the volume of a playing channel.
void SetChannelVolume(int channel, int32_t hundredthsDb);
// Stops the channel and frees what it held; no event is queued and no message posted for it.
void StopChannel(int channel);
bool ChannelBusy(int channel);
// Takes the channel's next queued event; false when none is waiting.
bool TakeChannelEvent(int channel, int32_t& code);

// Hundredths of a decibel (0 full, -10000 silence, as the game's volume rule counts) to the
// mixer's linear 0..128.
int MixerVolume(int32_t hundredthsDb);

// The playing time of a RIFF WAVE file image; 0 for a malformed or non-WAVE file.
uint32_t WaveLengthMs(const uint8_t* data, size_t size);

// What the layer was asked to play, on either back end, oldest first.
struct PlayRecord {
    int channel = -1;
    std::string path;
    int32_t volume = 0;    // hundredths of a decibel, as last set
    uint32_t start = 0;    // the window layer's clock when it started
    uint32_t lengthMs = 0; // known length (silent back end), 0 unknown
};
const std::vector<PlayRecord>& PlayLog();
void ClearPlayLog();

// ---- pictures ----
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // width x height x 3 bytes, rows top to bottom
};
// Decodes a JPEG file image to 8-bit RGB. False for a corrupt, truncated or oversized file
// (above kMaxImagePixels); never ends the process.
inline constexpr int64_t kMaxImagePixels = 16 * 1024 * 1024;
bool DecodeJpeg(const uint8_t* data, size_t size, RgbImage& out);
// Encodes RGB as a baseline JPEG; false on failure (the sample data writes its pictures with it).
bool EncodeJpeg(const RgbImage& image, int quality, std::vector<uint8_t>& out);

} // namespace media
