/*
 * Checks sound effects, interface clicks, music and unit movement sounds on a scripted window
 * layer with a virtual clock, so nothing waits in real time. The fixture makes a scratch game
 * folder, a test writes its own sound list and generated waves there, and results are judged by
 * return values, the states in gSoundChannels and the media play log. Completions arrive as window
 * messages, so a finished sound keeps its channel until RunFor pumps the queue. The sound code
 * works on globals, so SetUp puts the preferences, switches and channels back to known values
 * before each fixture test.
 */
#include "game/shell/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/app/app.h"
#include "game/common/appstate.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/shell/settings.h"
#include "platform/media/media.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/scratch.h"

namespace {

namespace fs = std::filesystem;

// A silent mono 8-bit WAVE at 1000 Hz: one byte a millisecond.
std::string Wave(uint32_t ms) {
    // Appends x low byte first, the order RIFF files use: 1000 goes in as E8 03 00 00.
    auto u32 = [](std::string& s, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>(x >> (8 * i));
    };
    std::string s = "RIFF";
    // The RIFF size counts what follows its own field: 36 bytes of headers plus the samples, so
    // 156 for a 120 ms sound.
    u32(s, 36 + ms);
    s += "WAVEfmt ";
    u32(s, 16);
    // PCM and one channel, as two 16-bit numbers. The explicit length keeps the zero bytes, at
    // which a plain literal would end.
    s += std::string("\x01\x00\x01\x00", 4);
    u32(s, 1000);
    // Bytes per second, equal to the sample rate above because a sample takes one byte.
    u32(s, 1000);
    s += std::string("\x01\x00\x08\x00", 4);
    s += "data";
    u32(s, ms);
    // Unsigned 8-bit samples rest at 0x80; zeros would be the lowest level, not silence.
    s += std::string(ms, '\x80');
    return s;
}

// The sounds folder starts empty, so a test calls Sounds and WaveFile before it plays a file, then
// lets RunFor move the clock.
class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        old = fs::current_path();
        dir = testkit::NewScratchFolder("sound_test");
        fs::current_path(dir);
        std::snprintf(gGameFolder, sizeof gGameFolder, "%s", dir.c_str());
        fs::create_directories(dir / "game data" / "sounds");

        winsys::scripted::Reset();
        winsys::SelectBackend(winsys::Backend::Scripted);
        ASSERT_TRUE(winsys::StartLayer("sound test", [] { std::abort(); }));
        winsys::WindowClass cls;
        cls.className = "sound test";
        cls.windowProc = MainWindowProc;
        gMainWindow = winsys::CreateMainWindow(cls);
        winsys::InstallWindowProc(MainWindowProc);
        gSoundEventHandler = HandleSoundEvent;
        gComInitialised = true;
        // The tests lean on this record's defaults: sound and music on, and volume level 2, from
        // which expected volumes such as -900 follow.
        gPref = PreferencesRecord{};
        gBattleSoundsLevel = -600;
        gInterfaceClick = 1;
        gMusicSwitch = 1;
        // -1 means that no channel carries music.
        gMusicChannel = -1;
        gCurrentTrack = 1;
        ResetSoundChannels();
        // Cleared so that index 0 of the log is the first sound the test itself plays.
        media::ClearPlayLog();
    }
    void TearDown() override {
        // Sounds are stopped while the window layer still runs, before it is shut down below.
        StopAllSounds();
        gMusicChannel = -1;
        winsys::ShutdownLayer();
        // The process leaves the scratch folder before the folder is removed.
        fs::current_path(old);
        testkit::RemoveScratchFolder(dir);
    }
    void Sounds(const std::string& effects, const std::string& tracks = "") {
        // Writes the whole list anew, so a second call replaces the first. Each entry brings its
        // own line end, and the temporary stream closes with the statement, so the file is
        // complete before a sound is looked up.
        std::ofstream(dir / "game data" / "sounds" / "SOUNDS.INI") << "[soundeffects]\r\n"
                                                                   << effects << "\r\n[soundtracks]\r\n"
                                                                   << tracks;
    }
    void WaveFile(const std::string& name, uint32_t ms) {
        std::ofstream(dir / "game data" / "sounds" / name, std::ios::binary) << Wave(ms);
    }
    // Serves the queue the way a screen loop does while the virtual clock runs for ms.
    void RunFor(uint32_t ms) {
        uint32_t end = winsys::scripted::Now() + ms;
        while (winsys::scripted::Now() < end) {
            winsys::PumpMessages();
            winsys::Sleep(5);
        }
        // The last Sleep may have brought a completion due; without this pump it would stay queued
        // and the channel would still look busy.
        winsys::PumpMessages();
    }
    int BusyChannels() {
        int n = 0;
        for (const SoundChannel& c : gSoundChannels)
            n += c.state == kSoundChannelPlaying;
        return n;
    }
    // File names in the order the sounds were started, without folders, so that tests can compare
    // them with plain lists.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const media::PlayRecord& r : media::PlayLog())
            names.push_back(fs::path(r.path).filename().string());
        return names;
    }
    fs::path dir, old;
};

TEST_F(Sound, ChannelIsFreedWhenItsCompletionReachesTheWindowProcedure) {
    Sounds("sound002=shot.wav\r\n");
    WaveFile("shot.wav", 120);
    ASSERT_TRUE(PlaySoundEffect(2));
    EXPECT_EQ(gSoundChannels[0].state, kSoundChannelPlaying);
    ASSERT_EQ(media::PlayLog().size(), 1u);
    EXPECT_EQ(media::PlayLog()[0].volume, -900) << "effects: 0 less two steps at volume level 2";
    // 100 ms is short of the 120 ms wave and the 40 ms below takes the clock past its end, so the
    // two checks enclose the moment of completion.
    RunFor(100);
    EXPECT_EQ(gSoundChannels[0].state, kSoundChannelPlaying);
    RunFor(40);
    EXPECT_EQ(gSoundChannels[0].state, kSoundChannelFree);
    EXPECT_FALSE(media::ChannelBusy(0));
    EXPECT_EQ(FindFreeSoundChannel(), 0);
}

TEST_F(Sound, TwentyOneChannelsFillAndTheTwentySecondSoundIsDropped) {
    Sounds("sound004=boom.wav\r\n");
    WaveFile("boom.wav", 50);
    // The clock stands still in this loop, so no 50 ms sound can end and free a channel. The
    // dropped 22nd call still returns true, because the result tells whether the list names the
    // sound, not whether it was heard.
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(PlaySoundEffect(4)) << i;
    EXPECT_EQ(BusyChannels(), 21);
    EXPECT_EQ(FindFreeSoundChannel(), -1);
    EXPECT_EQ(media::PlayLog().size(), 21u);
    // Channels are handed out from 0 upwards, so the last of the 21 is number 20.
    EXPECT_EQ(media::PlayLog().back().channel, 20);
    RunFor(80);
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_EQ(FindFreeSoundChannel(), 0);
}

TEST_F(Sound, LookupOfTheSoundList) {
    // A file beside the game folder, named by a path that climbs out of it.
    fs::path outside = dir.parent_path() / (dir.filename().string() + "_outside.wav");
    std::ofstream(outside, std::ios::binary) << Wave(50);
    // Three steps up from the sounds folder reach the parent of the game folder, where the file
    // really exists. The silence expected for sound 6 therefore comes from its path and not from a
    // missing file.
    Sounds("sound001=NONEFOUND\r\nsound003=\r\nsound005=gone.wav\r\nsound006=..\\..\\..\\" +
           outside.filename().string() + "\r\nsound255=click.wav\r\n");
    WaveFile("click.wav", 20);
    struct Case {
        int n;
        bool found;
    };
    // Missing and NONEFOUND alike; an empty entry or a missing file is found but plays nothing.
    const Case cases[] = {{0, false}, {1, false},   {3, true},    {5, true},
                          {6, true},  {256, false}, {1000, false}};
    for (const Case& c : cases) {
        // Both calls must agree on whether the list names the number, although only the first
        // tries to play it.
        EXPECT_EQ(PlaySoundEffect(static_cast<uint16_t>(c.n)), c.found) << c.n;
        EXPECT_EQ(HasSoundEffect(c.n), c.found) << c.n;
    }
    EXPECT_EQ(BusyChannels(), 0) << "nothing playable, and nothing from outside the sounds";
    EXPECT_TRUE(media::PlayLog().empty());
    fs::remove(outside);

    // Sound 255 has a real wave, so only the switch keeps it quiet here.
    gPref.PREF_SOUND = 0;
    EXPECT_FALSE(PlaySoundEffect(255));
    EXPECT_TRUE(HasSoundEffect(255)) << "the lookup ignores the sound switch";
    EXPECT_TRUE(media::PlayLog().empty());

    // With the list deleted and the switch on again, both calls fail at once and no reload is
    // asked for.
    std::remove((dir / "game data" / "sounds" / "SOUNDS.INI").c_str());
    gPref.PREF_SOUND = 1;
    EXPECT_FALSE(PlaySoundEffect(255));
    EXPECT_FALSE(HasSoundEffect(255));
}

TEST_F(Sound, ClickPlaysOnlyWithSoundExactlyOnAndTheClickSetting) {
    Sounds("sound255=click.wav\r\n");
    WaveFile("click.wav", 20);
    struct Case {
        int16_t sound;
        int16_t click;
        bool plays;
    };
    // The sound preference must be exactly 1, so 2 stays silent, while a click setting of 5 works
    // as well as 1.
    const Case cases[] = {{1, 1, true}, {1, 5, true}, {2, 1, false}, {0, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        media::ClearPlayLog();
        gPref.PREF_SOUND = c.sound;
        gInterfaceClick = c.click;
        PlayClickSound();
        EXPECT_EQ(media::PlayLog().size(), c.plays ? 1u : 0u) << c.sound << " " << c.click;
        // Frees the channel, so each case starts with none in use.
        StopAllSounds();
    }
}

TEST_F(Sound, VolumeRule) {
    // Each level below 4 takes off 450: level 1 gives -600 - 3 * 450 = -1950. Values outside 0 to
    // 4, here 5 and -1, count as level 4.
    const std::pair<int16_t, int32_t> levels[] = {{0, -2400}, {1, -1950}, {2, -1500}, {3, -1050},
                                                  {4, -600},  {5, -600},  {-1, -600}};
    for (auto [level, volume] : levels) {
        gPref.PREF_SOUND_VOL = level;
        EXPECT_EQ(SoundVolume(-600), volume) << level;
    }

    Sounds("sound002=shot.wav\r\n", "track01=tune.wav\r\n");
    WaveFile("shot.wav", 500);
    WaveFile("tune.wav", 5000);
    gPref.PREF_SOUND_VOL = 2;
    // Music starts first and so is log entry 0; the effect is entry 1. At level 2 both lose 900,
    // music from gBattleSoundsLevel (-600) and the effect from 0.
    UpdateMusic();
    PlaySoundEffect(2);
    ASSERT_EQ(media::PlayLog().size(), 2u);
    EXPECT_EQ(media::PlayLog()[0].volume, -1500);
    EXPECT_EQ(media::PlayLog()[1].volume, -900);
    gPref.PREF_SOUND_VOL = 4;
    // The log shows a channel's present volume, so the change appears in the music's existing
    // entry. The 5000 ms tune is still playing at this point.
    ApplyMusicVolume();
    EXPECT_EQ(media::PlayLog()[0].volume, -600);
    EXPECT_EQ(media::PlayLog()[1].volume, -900) << "effects keep their volume";
}

TEST_F(Sound, MusicCycleSkipsUnnamedTracksAndRepeatsALoneTrack) {
    Sounds("", "track03=three.wav\r\n");
    WaveFile("three.wav", 100);
    // The search starts at track 1, passes 1 and 2, which the list does not name, and settles on
    // 3.
    UpdateMusic();
    EXPECT_EQ(gCurrentTrack, 3);
    EXPECT_EQ(gMusicChannel, 0);
    // Two runs of 110 ms make 220 ms, enough for the 100 ms wave to end twice and be started a
    // third time, but not to end again.
    RunFor(110);
    RunFor(110);
    EXPECT_EQ(Played(), (std::vector<std::string>{"three.wav", "three.wav", "three.wav"}));
    EXPECT_EQ(gCurrentTrack, 3);
    EXPECT_GE(gMusicChannel, 0);

    // Turning the switch off acts at the next UpdateMusic, which stops the playing track and gives
    // up its channel.
    gMusicSwitch = 0;
    UpdateMusic();
    EXPECT_EQ(gMusicChannel, -1);
    EXPECT_EQ(BusyChannels(), 0);
}

TEST_F(Sound, AllTenTracksPlayInTurnAndRestartAtOne) {
    std::string tracks;
    for (int n = 1; n <= 10; ++n) {
        // Keys have two digits, track01 to track10, while the file names have no leading zero.
        tracks += "track" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=t" + std::to_string(n) +
                  ".wav\r\n";
        WaveFile("t" + std::to_string(n) + ".wav", 30);
    }
    Sounds("", tracks);
    // There is no track 11; the refused call leaves no entry in the log, as the comparison below
    // shows.
    EXPECT_FALSE(PlayTrack(11));
    UpdateMusic();
    std::vector<std::string> expected;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2})
        expected.push_back("t" + std::to_string(n) + ".wav");
    // Steps of 5 ms stop the loop soon after the twelfth start, before a 30 ms track can end and
    // add a thirteenth. The limit of 200 steps ends the test if the music stalls.
    for (int i = 0; i < 200 && Played().size() < expected.size(); ++i)
        RunFor(5);
    EXPECT_EQ(Played(), expected);

    // Music switched off in the preferences: the next completion ends the cycle.
    gPref.PREF_MUSIC = 0;
    EXPECT_FALSE(PlayTrack(1));
    // 40 ms outlasts the current 30 ms track, so its completion is served and must start nothing.
    RunFor(40);
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_EQ(Played().size(), expected.size());
}

TEST_F(Sound, UndecodableTrackLeavesItsChannelFree) {
    Sounds("", "track01=bad.wav\r\n");
    std::ofstream(dir / "game data" / "sounds" / "bad.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
    // The list names the track and its file exists, so the failure comes only when it is to be
    // played. Neither gMusicChannel nor channel 0 may stay taken after that.
    UpdateMusic();
    EXPECT_EQ(gMusicChannel, -1);
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_EQ(FindFreeSoundChannel(), 0);
}

TEST_F(Sound, NoMediaPlaysNothingButLookupsAnswer) {
    Sounds("sound002=shot.wav\r\n");
    WaveFile("shot.wav", 50);
    gComInitialised = false;
    // True because the list names the sound, although without media no channel is taken.
    EXPECT_TRUE(PlaySoundEffect(2));
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_TRUE(media::PlayLog().empty());
}

TEST_F(Sound, MovingUnitSoundsLikeItsCarrierOrFallsBackToTheTable) {
    Sounds("sound031=tracks.wav\r\nsound036=foot.wav\r\nsound050=own.wav\r\n");
    for (const char* f : {"tracks.wav", "foot.wav", "own.wav"})
        WaveFile(f, 20);
    // Clears the record first, so fields not set here hold their defaults. A carrier of -1 means
    // the unit rides in nothing.
    auto unit = [](int i, int cls, int move, int carrier, int sound) {
        gUnit[i] = UnitRecord{};
        gUnit[i].unitClass = static_cast<uint8_t>(cls);
        gUnit[i].size = 2;
        gUnit[i].speed = 10;
        gUnit[i].moveClass = static_cast<uint8_t>(move);
        gUnit[i].carriedBy = static_cast<int16_t>(carrier);
        gUnit[i].unitSound = static_cast<uint8_t>(sound);
    };
    unit(1, 1, 0, -1, 0);   // infantry on foot
    unit(2, 20, 3, -1, 0);  // light tracked carrier
    unit(3, 1, 0, 2, 0);    // infantry riding in it
    unit(4, 20, 3, -1, 77); // its own sound names no file: the table
    unit(5, 20, 3, -1, 50); // its own sound
    // Unit 3 must sound like unit 2, its carrier, so tracks.wav is expected rather than foot.wav.
    // Unit 4 asks for sound 77, which the list lacks, and gets its table sound, 31.
    for (int16_t u : {1, 2, 3, 4, 5})
        PlayUnitMoveSound(u);
    EXPECT_EQ(Played(),
              (std::vector<std::string>{"foot.wav", "tracks.wav", "tracks.wav", "tracks.wav", "own.wav"}));
    // SetUp does not reset gUnit, so the records are cleared here for later tests.
    for (int i = 1; i <= 5; ++i)
        gUnit[i] = UnitRecord{};
}

// Needs no fixture, as the effect is worked out from the four numbers alone.
TEST(UnitMoveSound, TableOfClassesAndMoveClasses) {
    struct Case {
        int unitClass, size, speed, moveClass, effect;
    };
    // Some rows differ in one value to pin what decides: class 45 changes from 203 to 202 between
    // speeds 79 and 80, and class 20 from 31 to 33 between sizes 3 and 4.
    const Case cases[] = {
        {44, 5, 8, 7, 7},    {62, 5, 9, 7, 84},   {253, 5, 100, 7, 84}, {3, 2, 10, 0, 17},
        {150, 2, 10, 1, 17}, {49, 1, 20, 1, 16},  {188, 1, 20, 1, 16},  {1, 1, 4, 0, 36},
        {40, 2, 10, 5, 38},  {20, 3, 12, 3, 31},  {20, 4, 12, 3, 33},   {47, 4, 40, 7, 83},
        {60, 4, 40, 7, 203}, {50, 2, 90, 7, 203}, {53, 3, 90, 7, 133},  {205, 3, 60, 7, 133},
        {45, 3, 79, 7, 203}, {45, 3, 80, 7, 202}, {30, 3, 6, 1, 222},   {30, 3, 7, 2, 34},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitMoveSoundEffect(c.unitClass, c.size, c.speed, c.moveClass), c.effect)
            << c.unitClass << " " << c.size << " " << c.speed << " " << c.moveClass;
}

} // namespace
