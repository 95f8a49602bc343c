// Sound effects and the music cycle. The sound list is read afresh on every lookup, so a list edited
// while the game runs takes effect at once.
#include "game/shell/sound.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/common/appstate.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/shell/settings.h"
#include "platform/media/media.h"
#include "platform/winsys/files.h"

// Static storage starts each state at 0, which is not kSoundChannelFree, so FindFreeSoundChannel
// finds nothing until ResetSoundChannels has run.
SoundChannel gSoundChannels[kSoundChannelCount];
int32_t gMusicChannel = -1;
int32_t gCurrentTrack = 1;
uint8_t gMusicSwitch = 0;

namespace {

// Handed to the list lookup as its default, so getting it back means that the key is missing.
constexpr const char* kNoSound = "NONEFOUND";
constexpr size_t kValueCapacity = 260; // the list's values are cut to this buffer, with its zero

std::string ReadSoundList(const char* section, const std::string& key) {
    std::string value = winsys::GetPrivateProfileString(section, key, kNoSound, SoundTableIni());
    if (value.size() > kValueCapacity - 1) value.resize(kValueCapacity - 1);
    return value;
}

std::string EffectName(int n) {
    char key[16];
    std::snprintf(key, sizeof key, "sound%3.3d", n);
    return ReadSoundList("soundeffects", key);
}

bool ValidChannel(int32_t channel) {
    return channel >= 0 && channel < kSoundChannelCount;
}

} // namespace

// The string is rebuilt on each call to follow gGameFolder, so a returned pointer is good only
// until the next call.
const char* SoundTableIni() {
    static std::string path;
    path = std::string(gGameFolder) + "\\game data\\sounds\\SOUNDS.INI";
    return path.c_str();
}

// True means that the list names a file for n, not that the sound started: PlaySoundFile reports
// nothing back. Effect 7 is looked up as sound007.
bool PlaySoundEffect(uint16_t n) {
    if (gPref.PREF_SOUND == 0 || n >= 256) return false;
    std::string name = EffectName(n);
    if (name == kNoSound) return false;
    PlaySoundFile(name.c_str(), false);
    return true;
}

// Looks only at the list and ignores the sound preference, unlike PlaySoundEffect.
bool HasSoundEffect(int n) {
    if (n < 0 || n >= 256) return false;
    return EffectName(n) != kNoSound;
}

// The unit class lists come first and override the move class. Class 44 gives 7 at speed 8 and 84
// at speed 9, whatever its move class; an unlisted class with move class 3 gives 31 at size 3 and
// 33 at size 4.
int UnitMoveSoundEffect(int unitClass, int size, int speed, int moveClass) {
    auto in = [unitClass](std::initializer_list<int> classes) {
        for (int c : classes)
            if (c == unitClass) return true;
        return false;
    };
    if (in({44, 62, 214, 215, 223, 253})) return speed <= 8 ? 7 : 84;
    if (in({3, 150})) return 17;
    if (in({49, 187, 188})) return 16;
    switch (moveClass) {
    case 0:
        return 36;
    case 5:
        return 38;
    case 3:
        return size <= 3 ? 31 : 33;
    case 7:
        // Within move class 7 the listed classes are settled before speed counts. Class 60 gives
        // 203 at any speed, while an unlisted class gives 203 at 79 and 202 at 80.
        if (unitClass == 47) return 83;
        if (in({60, 50})) return 203;
        if (in({53, 203, 221, 222, 204, 205})) return 133;
        return speed < 80 ? 203 : 202;
    default:
        return speed == 6 ? 222 : 34;
    }
}

// Slot numbers outside the unit table are ignored. Only one level of carrying is followed: a
// carrier that is itself carried still sounds like itself.
void PlayUnitMoveSound(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const UnitRecord* u = &gUnit[unit];
    // A carried unit moves with its carrier and sounds like it.
    if (u->carriedBy >= 0 && u->carriedBy < kUnitSlots) u = &gUnit[u->carriedBy];
    // The unit's own effect comes first; if the list has no entry for it, the movement table
    // decides.
    if (u->unitSound != 0 && PlaySoundEffect(u->unitSound)) return;
    PlaySoundEffect(
        static_cast<uint16_t>(UnitMoveSoundEffect(u->unitClass, u->size, u->speed, u->moveClass)));
}

void PlayClickSound() {
    // Asks for exactly 1, where PlaySoundEffect accepts any setting but 0. Effect 255 is the
    // highest number that function takes.
    if (gPref.PREF_SOUND == 1 && gInterfaceClick != 0) PlaySoundEffect(255);
}

void PlaySoundFile(const char* name, bool isMusic) {
    if (!gComInitialised || !name) return;
    // Cleared before the checks below, so a track that is refused for its name, its path or a lack
    // of channels leaves no music channel set.
    if (isMusic) gMusicChannel = -1;
    int32_t channel = FindFreeSoundChannel();
    if (channel < 0) return;
    std::string path = std::string("game data\\sounds\\") + name;
    // 259 characters and the closing zero make 260.
    if (path.size() > 259) return;
    // The name comes from a file the player may edit: it must not lead out of the game folder.
    if (!winsys::PathIsInside(path, winsys::GetCurrentDirectory())) return;
    if (!winsys::FileExists(path)) return;
    if (isMusic) gMusicChannel = channel;
    if (!media::Start()) return;
    // Only music starts from the gBattleSoundsLevel setting; effects start from 0. The volume
    // preference then lowers both alike.
    int32_t volume = SoundVolume(isMusic ? gBattleSoundsLevel : 0);
    // Each channel reports under its own message number: channel 3 uses 0x40A + 3, which is 0x40D.
    if (!media::PlayChannel(channel, winsys::ResolvePath(path), gMainWindow, kSoundMessageBase + channel,
                            volume)) {
        // A file that cannot be decoded would hold its channel for ever; leave the channel free
        // (and the music stopped until the cycle is restarted).
        if (isMusic) gMusicChannel = -1;
        return;
    }
    // Marked only after playback was accepted, so a failed start leaves the channel free for the
    // next sound.
    SoundChannel& ch = gSoundChannels[channel];
    ch.open = true;
    ch.audio = true;
    ch.state = kSoundChannelPlaying;
}

// Level 2 takes off 2 * 450, so a music base of -600 becomes -1500. Level 4 and any value outside
// 0 to 3 leave the base as it is.
int32_t SoundVolume(int32_t base) {
    switch (gPref.PREF_SOUND_VOL) {
    case 0:
        return base - 4 * kSoundVolumeStep;
    case 1:
        return base - 3 * kSoundVolumeStep;
    case 2:
        return base - 2 * kSoundVolumeStep;
    case 3:
        return base - kSoundVolumeStep;
    default:
        return base;
    }
}

// Track 3 is looked up as track03. Unlike an effect, a track with an empty entry counts as
// missing, which lets PlayNextTrack go on to the next number.
bool PlayTrack(uint16_t n) {
    if (gPref.PREF_MUSIC == 0 || n > 10) return false;
    char key[16];
    std::snprintf(key, sizeof key, "track%2.2d", n);
    std::string name = ReadSoundList("soundtracks", key);
    if (name == kNoSound || name.empty()) return false;
    PlaySoundFile(name.c_str(), true);
    return true;
}

void PlayNextTrack() {
    if (gPref.PREF_MUSIC == 0) {
        StopSoundChannel(gMusicChannel);
        return;
    }
    // Below 1 starts at 1, 1 to 9 move on by one, and 10 or more goes back to 1.
    int32_t n = gCurrentTrack < 1 ? 1 : gCurrentTrack < 10 ? gCurrentTrack + 1 : 1;
    // Twelve tries cover all ten track numbers from any start, and the limit ends the search when
    // the list has no tracks.
    for (int tries = 0; tries < 12; ++tries) {
        if (tries > 0) n = n + 1 > 10 ? 1 : n + 1;
        if (PlayTrack(static_cast<uint16_t>(n))) break;
    }
    gCurrentTrack = n;
}

// Brings the music in line with the preference and the switch. A repeated call while a track holds
// its channel changes nothing.
void UpdateMusic() {
    if (gPref.PREF_MUSIC == 0 || gMusicSwitch == 0) {
        StopMusic();
    } else if (gMusicChannel < 0) {
        // From 0, PlayNextTrack picks track 1 first, so restarted music begins the cycle anew.
        gCurrentTrack = 0;
        PlayNextTrack();
    }
}

void StopMusic() {
    if (gMusicChannel != -1) {
        StopSoundChannel(gMusicChannel);
        gMusicChannel = -1;
    }
}

void ApplyMusicVolume() {
    if (!ValidChannel(gMusicChannel)) return;
    SoundChannel& ch = gSoundChannels[gMusicChannel];
    // Only a playing channel with volume control is touched; a later track gets its volume when it
    // starts.
    if (ch.state != kSoundChannelPlaying || !ch.audio) return;
    media::SetChannelVolume(gMusicChannel, SoundVolume(gBattleSoundsLevel));
}

// Takes events until none is left or one ends the sound; events with other codes are passed over.
int32_t HandleSoundEvent(int32_t channel) {
    if (!ValidChannel(channel) || !gSoundChannels[channel].open) return 0;
    int32_t result = 0;
    int32_t code = 0;
    while (media::TakeChannelEvent(channel, code)) {
        result = 0; // releasing an event's parameters cannot fail here
        if (code == media::kEventComplete) {
            // The channel is freed first so that the next track can find it. StopSoundChannel
            // leaves gMusicChannel alone, so the comparison below still recognises the music.
            StopSoundChannel(channel);
            if (channel == gMusicChannel) PlayNextTrack();
            return result;
        }
        // An aborted sound only frees its channel; the music cycle moves on at completion alone.
        if (code == media::kEventAborted) {
            StopSoundChannel(channel);
            return result;
        }
    }
    return result;
}

// Accepts -1 and channels that are not open, so callers need not check first. It does not change
// gMusicChannel, which StopMusic clears itself.
void StopSoundChannel(int32_t channel) {
    if (!ValidChannel(channel)) return;
    SoundChannel& ch = gSoundChannels[channel];
    if (!ch.open) return;
    media::StopChannel(channel);
    ch.open = false;
    ch.audio = false;
    ch.state = kSoundChannelFree;
}

void StopAllSounds() {
    for (int32_t c = 0; c < kSoundChannelCount; ++c)
        StopSoundChannel(c);
}

// Returns the lowest free channel, or -1 when all are taken; a playing sound is not cut off to
// make room.
int32_t FindFreeSoundChannel() {
    for (int32_t c = 0; c < kSoundChannelCount; ++c)
        if (gSoundChannels[c].state == kSoundChannelFree) return c;
    return -1;
}

// Stops each channel in the media layer whatever the open flag says, then marks it free. This is
// what first makes the channels available.
void ResetSoundChannels() {
    media::Start();
    for (int32_t c = 0; c < kSoundChannelCount; ++c) {
        media::StopChannel(c);
        gSoundChannels[c] = {false, false, kSoundChannelFree};
    }
}
