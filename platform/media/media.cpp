// Sound channels on the mixer, or on the silent back end when no device is wanted or found, or the
// program registered no mixer.
#include "platform/media/media.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/media/mixer.h"
#include "platform/winsys/files.h"

namespace media {
namespace {

// Window timers of the silent back end; far from the game's own timer ids (1 and 8).
constexpr uintptr_t kSilentTimerBase = 0x4D10;
// A sound file larger than this is refused rather than read into memory.
constexpr long kMaxSoundFileBytes = 64L * 1024 * 1024;
// Length given to a file the silent back end cannot time (not WAVE, but maybe decodable by the mixer).
constexpr uint32_t kUnknownLengthMs = 1000;
constexpr size_t kPlayLogCap = 2048;

// The mixer that plays through a sound device, when the program registered one.
detail::Mixer* gMixer = nullptr;

struct ChunkFree {
    void operator()(void* c) const {
        if (c && gMixer) gMixer->Free(c);
    }
};

struct Channel {
    bool busy = false;
    std::unique_ptr<void, ChunkFree> chunk;
    std::deque<int32_t> events;
    winsys::Hwnd window = nullptr;
    uint32_t message = 0;
    bool timer = false;
    size_t logIndex = SIZE_MAX;
};

bool gStarted = false;
bool gAvailable = false;
bool gSilent = true;
bool gAudioSubsystem = false;
// Guards the channels' busy flags and event queues: the mixer reports a finished channel on its
// own thread.
std::mutex gLock;
std::array<Channel, kChannelCount> gChannels;
std::vector<PlayRecord> gPlayLog;

bool InRange(int channel) {
    return channel >= 0 && channel < kChannelCount;
}

// Queues the completion and tells the window; called with nothing locked.
void Complete(int channel) {
    winsys::Hwnd window = nullptr;
    uint32_t message = 0;
    {
        std::lock_guard<std::mutex> hold(gLock);
        Channel& ch = gChannels[channel];
        if (!ch.busy) return; // stopped meanwhile: the stop owns the channel now
        ch.events.push_back(kEventComplete);
        window = ch.window;
        message = ch.message;
    }
    winsys::PostMessage(window, message, 0, 0);
}

// Mixer thread. Halting a channel also lands here, but StopChannel clears busy first.
void OnMixerChannelFinished(int channel) {
    if (InRange(channel)) Complete(channel);
}

void OnSilentTimer(winsys::Hwnd window, uint32_t, uintptr_t timerId, uint32_t) {
    int channel = static_cast<int>(timerId - kSilentTimerBase);
    if (!InRange(channel)) return;
    winsys::KillTimer(window, timerId);
    gChannels[channel].timer = false;
    Complete(channel);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = ok && size > 0 && size <= kMaxSoundFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

void Log(int channel, const std::string& path, int32_t volume, uint32_t lengthMs) {
    if (gPlayLog.size() >= kPlayLogCap) {
        // Keep the newer half; forget indexes into the dropped part.
        gPlayLog.erase(gPlayLog.begin(), gPlayLog.begin() + kPlayLogCap / 2);
        for (Channel& ch : gChannels)
            ch.logIndex = ch.logIndex >= kPlayLogCap / 2 && ch.logIndex != SIZE_MAX
                              ? ch.logIndex - kPlayLogCap / 2
                              : SIZE_MAX;
    }
    gChannels[channel].logIndex = gPlayLog.size();
    gPlayLog.push_back({channel, path, volume, winsys::TimeGetTime(), lengthMs});
}

} // namespace

bool Start() {
    if (gStarted) return gAvailable;
    gStarted = true;
    gAvailable = true;
    gSilent = true;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    bool wantSilent =
        winsys::CurrentBackend() == winsys::Backend::Scripted || (driver && !std::strcmp(driver, "dummy"));
    if (!wantSilent && gMixer && gMixer->Open(kChannelCount, OnMixerChannelFinished)) {
        gAudioSubsystem = true;
        gSilent = false;
    }
    return gAvailable;
}

void Shutdown() {
    if (!gStarted) return;
    for (int c = 0; c < kChannelCount; ++c)
        StopChannel(c);
    if (gAudioSubsystem) gMixer->Close();
    gAudioSubsystem = false;
    gStarted = false;
    gAvailable = false;
    gSilent = true;
}

bool Started() {
    return gStarted;
}
bool Silent() {
    return gSilent;
}

bool PlayChannel(int channel, const std::string& path, winsys::Hwnd window, uint32_t message,
                 int32_t hundredthsDb) {
    if (!InRange(channel) || !Start()) return false;
    Channel& ch = gChannels[channel];
    {
        std::lock_guard<std::mutex> hold(gLock);
        if (ch.busy) return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;

    if (gSilent) {
        uint32_t length = WaveLengthMs(bytes.data(), bytes.size());
        if (length == 0) {
            // A RIFF file we cannot time is broken; anything else may be a format the mixer knows.
            if (bytes.size() >= 4 && !std::memcmp(bytes.data(), "RIFF", 4)) return false;
            length = kUnknownLengthMs;
        }
        {
            std::lock_guard<std::mutex> hold(gLock);
            ch.busy = true;
            ch.events.clear();
            ch.window = window;
            ch.message = message;
        }
        ch.timer = winsys::SetTimer(window, kSilentTimerBase + channel, length, OnSilentTimer) != 0;
        Log(channel, path, hundredthsDb, length);
        return true;
    }

    std::unique_ptr<void, ChunkFree> chunk(gMixer->Load(bytes.data(), bytes.size()));
    if (!chunk) return false;
    gMixer->SetVolume(channel, MixerVolume(hundredthsDb));
    {
        std::lock_guard<std::mutex> hold(gLock);
        ch.busy = true; // before playing: a very short sound may finish at once
        ch.events.clear();
        ch.window = window;
        ch.message = message;
    }
    if (!gMixer->Play(channel, chunk.get())) {
        std::lock_guard<std::mutex> hold(gLock);
        ch.busy = false;
        return false;
    }
    ch.chunk = std::move(chunk);
    Log(channel, path, hundredthsDb, 0);
    return true;
}

void SetChannelVolume(int channel, int32_t hundredthsDb) {
    if (!InRange(channel) || !ChannelBusy(channel)) return;
    if (!gSilent) gMixer->SetVolume(channel, MixerVolume(hundredthsDb));
    size_t i = gChannels[channel].logIndex;
    if (i < gPlayLog.size()) gPlayLog[i].volume = hundredthsDb;
}

void StopChannel(int channel) {
    if (!InRange(channel)) return;
    Channel& ch = gChannels[channel];
    {
        std::lock_guard<std::mutex> hold(gLock);
        if (!ch.busy) return;
        ch.busy = false;
        ch.events.clear();
    }
    if (gSilent) {
        if (ch.timer) winsys::KillTimer(ch.window, kSilentTimerBase + channel);
        ch.timer = false;
    } else {
        gMixer->Halt(channel); // its finished report finds the channel no longer busy
    }
    ch.chunk.reset();
    ch.logIndex = SIZE_MAX;
}

bool ChannelBusy(int channel) {
    if (!InRange(channel)) return false;
    std::lock_guard<std::mutex> hold(gLock);
    return gChannels[channel].busy;
}

bool TakeChannelEvent(int channel, int32_t& code) {
    if (!InRange(channel)) return false;
    std::lock_guard<std::mutex> hold(gLock);
    auto& q = gChannels[channel].events;
    if (q.empty()) return false;
    code = q.front();
    q.pop_front();
    return true;
}

int MixerVolume(int32_t hundredthsDb) {
    using detail::kMixerMaxVolume;
    if (hundredthsDb >= 0) return kMixerMaxVolume;
    if (hundredthsDb <= -10000) return 0;
    long v = std::lround(kMixerMaxVolume * std::pow(10.0, hundredthsDb / 2000.0));
    return static_cast<int>(v < 0 ? 0 : v > kMixerMaxVolume ? kMixerMaxVolume : v);
}

namespace detail {
void RegisterMixer(Mixer* mixer) {
    gMixer = mixer;
}
} // namespace detail

const std::vector<PlayRecord>& PlayLog() {
    return gPlayLog;
}
void ClearPlayLog() {
    gPlayLog.clear();
    for (Channel& ch : gChannels)
        ch.logIndex = SIZE_MAX;
}

} // namespace media
