// The device mixer behind the sound channels: an interface the channel code plays through, so that
// only the mixer's own file includes SDL_mixer and a program without it plays silently.
#pragma once

#include <cstddef>
#include <cstdint>

namespace media::detail {

inline constexpr int kMixerMaxVolume = 128;

class Mixer {
  public:
    virtual ~Mixer() = default;
    // Opens the device with `channels` channels; `finished` is called, on the mixer's thread, with
    // each channel whose sound ended or was halted.
    virtual bool Open(int channels, void (*finished)(int channel)) = 0;
    virtual void Close() = 0;
    // A decoded sound, or null when the bytes are not one the mixer decodes.
    virtual void* Load(const uint8_t* data, size_t size) = 0;
    virtual void Free(void* sound) = 0;
    virtual void SetVolume(int channel, int volume) = 0; // 0..kMixerMaxVolume
    virtual bool Play(int channel, void* sound) = 0;
    virtual void Halt(int channel) = 0;
};

void RegisterMixer(Mixer* mixer);

} // namespace media::detail
