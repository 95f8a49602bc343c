// The SDL_mixer device behind the sound channels.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/media/media.h"
#include "platform/media/mixer.h"

namespace media {
namespace {

// Channel volumes are scaled to this maximum and passed on unconverted, so the two must agree.
static_assert(detail::kMixerMaxVolume == MIX_MAX_VOLUME);

class SdlMixer final : public detail::Mixer {
  public:
    bool Open(int channels, void (*finished)(int)) override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            // Undoes the init above, since Close is not called after a failed Open.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(channels);
        Mix_ChannelFinished(finished);
        return true;
    }
    void Close() override {
        // Detached first, so closing the device reports no channels.
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void* Load(const uint8_t* data, size_t size) override {
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        // The 1 makes SDL_mixer close the reader, even on failure. The chunk holds its own decoded
        // samples, so the caller's bytes may go afterwards.
        return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    void Free(void* sound) override { Mix_FreeChunk(static_cast<Mix_Chunk*>(sound)); }
    void SetVolume(int channel, int volume) override { Mix_Volume(channel, volume); }
    bool Play(int channel, void* sound) override {
        return Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(sound), 0) != -1;
    }
    // Runs the finished callback, which takes the channel lock, so callers must not hold it.
    void Halt(int channel) override { Mix_HaltChannel(channel); }
};

} // namespace

void UseSdlMixer() {
    // Static because only a raw pointer is registered.
    static SdlMixer mixer;
    detail::RegisterMixer(&mixer);
}

} // namespace media
