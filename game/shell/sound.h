// Sound effects, unit movement sounds, the interface click and the music cycle, on the 21 playback
// channels of the media layer. Completion arrives as WM_USER + 10 + channel through the window
// procedure, which hands it to HandleSoundEvent.
#pragma once

#include <cstdint>

inline constexpr int kSoundChannelCount = 21;
inline constexpr int32_t kSoundChannelFree = 3;
inline constexpr int32_t kSoundChannelPlaying = 2;
inline constexpr int32_t kSoundVolumeStep = 450;     // hundredths of a decibel per volume level
inline constexpr uint32_t kSoundMessageBase = 0x40A; // WM_USER + 10

// One playback channel. The media layer holds the sound itself; open stands for the channel's
// player (its control and event reports), audio for its volume control.
struct SoundChannel {
    bool open;
    bool audio;
    int32_t state; // kSoundChannelFree or kSoundChannelPlaying
};

extern SoundChannel gSoundChannels[kSoundChannelCount];
extern int32_t gMusicChannel; // channel of the current music track, -1 none
extern int32_t gCurrentTrack; // track last chosen by the music cycle
// 1 while a game mode started from the opening menu runs; the opening menu sets it.
extern uint8_t gMusicSwitch;

// "\game data\sounds\SOUNDS.INI" under the game folder.
const char* SoundTableIni();

bool PlaySoundEffect(uint16_t n);
bool HasSoundEffect(int n);
void PlayUnitMoveSound(int16_t unit);
// The effect the movement table gives a unit of this class, size, speed and move class.
int UnitMoveSoundEffect(int unitClass, int size, int speed, int moveClass);
void PlayClickSound();
void PlaySoundFile(const char* name, bool isMusic);
bool PlayTrack(uint16_t n);
void PlayNextTrack();
void UpdateMusic();
void StopMusic();
void ApplyMusicVolume();
// The volume rule: base less one step for each level below the loudest of PREF_SOUND_VOL.
int32_t SoundVolume(int32_t base);
int32_t HandleSoundEvent(int32_t channel);
void StopSoundChannel(int32_t channel);
void StopAllSounds();
int32_t FindFreeSoundChannel();
void ResetSoundChannels();
