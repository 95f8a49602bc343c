// The sound list, short synthesised effects and three small music tracks. Everything is made here
// from noise, sine and square waves, as 22050 Hz 8-bit mono WAVE files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/media.h"
#include "sampledata/generator.h"

namespace {

// Synthesises sound effects and tunes, stores them as WAVE files and writes the INI list that maps
// numbers to them. Each recipe starts from a silent buffer of doubles, and the Add functions mix
// noise, tones or engine buzz into it by addition, so layers may overlap and exceed 1. WaveFile
// squeezes the sum into bytes, and WriteSound checks the result before storing it. WriteSounds
// runs the recipes and writes the list last, so a failing sound stops the step before the list
// exists. Seeds are fixed, which makes the noise repeat from run to run.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A linear congruential generator that wraps at 32 bits. The seed is the whole state, so two
// bursts with one seed get the same noise; recipes that repeat a burst therefore vary the seed.
struct Noise {
    uint32_t state;
    double Next() { // -1 .. 1
        state = state * 1664525u + 1013904223u;
        // The low eight bits are dropped because they repeat with short periods in such a
        // generator. The remaining 24 bits, divided by 2^23, give 0 to just under 2 before the
        // shift by -1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

using Samples = std::vector<double>;

Samples Silence(double seconds) {
    // The cast rounds down: 0.03 seconds is 661.5 samples and becomes 661.
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

// Noise through a one-pole low pass (smaller cutoff: darker), shaped by an exponential decay.
void AddNoiseBurst(Samples& s, double at, double seconds, double gain, double decay, double cutoff,
                   uint32_t seed) {
    Noise n{seed};
    double y = 0;
    size_t start = static_cast<size_t>(at * kRate);
    size_t len = static_cast<size_t>(seconds * kRate);
    // A burst that would run past the buffer is cut off there; the buffer is not lengthened.
    for (size_t i = 0; i < len && start + i < s.size(); ++i) {
        // Here t is in seconds, so decay is a rate per second: 18 leaves about a sixth of the
        // level after 0.1 s.
        double t = static_cast<double>(i) / kRate;
        // A smaller cutoff also makes the noise quieter, so changing it usually means changing
        // gain as well.
        y += cutoff * (n.Next() - y);
        s[start + i] += gain * y * std::exp(-t * decay);
    }
}

// A tone gliding from f0 to f1 with a soft attack and release; square when square is set.
void AddTone(Samples& s, double at, double seconds, double f0, double f1, double gain, bool square = false) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t len = static_cast<size_t>(seconds * kRate);
    double phase = 0;
    for (size_t i = 0; i < len && start + i < s.size(); ++i) {
        // Here t is the fraction of the tone from 0 to 1, not seconds, so the glide and both ramps
        // stretch with its length. A zero len never gets this far, as the loop does not run.
        double t = static_cast<double>(i) / len;
        double f = f0 + (f1 - f0) * t;
        // The phase is summed sample by sample, so it stays continuous while the frequency glides;
        // computing it from f * t would bend the pitch wrongly.
        phase += 2 * kPi * f / kRate;
        double v = std::sin(phase);
        if (square) v = v >= 0 ? 0.6 : -0.6;
        // Rises over the first 1/40 and falls over the last 1/8, which avoids clicks at both ends:
        // a 0.4 s tone gets 10 ms and 50 ms.
        double env = std::min({1.0, t * 40, (1 - t) * 8});
        s[start + i] += gain * v * env;
    }
}

// An engine: a low buzz with a wobble and some rumble.
void AddEngine(Samples& s, double freq, double wobble, double gain, uint32_t seed) {
    // Unlike the other two mixers this one has no start or length and fills the entire buffer, so
    // the buffer must have its final size first.
    Noise n{seed};
    double phase = 0, y = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = freq * (1 + 0.05 * std::sin(2 * kPi * wobble * t));
        phase += 2 * kPi * f / kRate;
        y += 0.05 * (n.Next() - y);
        double saw = std::fmod(phase / (2 * kPi), 1.0) * 2 - 1;
        // Time is in seconds here: the sound fades in over 1/8 s and out over the last 1/4 s.
        double env = std::min({1.0, t * 8, (s.size() / double(kRate) - t) * 4});
        s[i] += gain * env * (0.6 * saw + 2.0 * y);
    }
}

std::vector<uint8_t> WaveFile(const Samples& s) {
    std::vector<uint8_t> v;
    auto u32 = [&v](uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    };
    auto u16 = [&v](uint16_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    };
    uint32_t n = static_cast<uint32_t>(s.size());
    // Tags go in byte by byte: GCC 12 misreads an initializer-list insert into a short vector.
    auto tag = [&v](const char* t) {
        for (; *t; ++t)
            v.push_back(static_cast<uint8_t>(*t));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte tag and size but counts the pad byte, while the data
    // size below does not. For 661 samples these are 698 and 661.
    u32(36 + n + (n & 1));
    tag("WAVEfmt ");
    u32(16);
    // Uncompressed PCM, then one channel. With one byte a sample, the byte rate equals the sample
    // rate and the block size is 1.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate);
    u16(1);
    u16(8);
    tag("data");
    u32(n);
    // 8-bit WAVE samples are unsigned with silence at 128. tanh bends loud sums smoothly towards
    // 18 or 238 instead of chopping them: 1.0 becomes 211.
    for (double x : s)
        v.push_back(static_cast<uint8_t>(std::clamp(128.0 + 110.0 * std::tanh(x), 0.0, 255.0)));
    if (n & 1) v.push_back(128);
    return v;
}

Samples Click() {
    Samples s = Silence(0.03);
    AddTone(s, 0, 0.03, 2400, 1800, 0.8);
    return s;
}
Samples Rifle() {
    Samples s = Silence(0.35);
    AddNoiseBurst(s, 0, 0.35, 2.5, 18, 0.6, 11);
    return s;
}
Samples MachineGun() {
    Samples s = Silence(0.6);
    for (int i = 0; i < 6; ++i)
        AddNoiseBurst(s, i * 0.09, 0.09, 2.0, 40, 0.5, 20 + i);
    return s;
}
Samples Cannon() {
    Samples s = Silence(0.9);
    AddNoiseBurst(s, 0, 0.9, 3.0, 6, 0.15, 31);
    AddTone(s, 0, 0.4, 90, 45, 0.8);
    return s;
}
Samples Explosion(double seconds, uint32_t seed) {
    Samples s = Silence(seconds);
    AddNoiseBurst(s, 0, seconds, 3.5, 3.5, 0.06, seed);
    AddNoiseBurst(s, 0.05, seconds * 0.5, 1.0, 10, 0.4, seed + 1);
    return s;
}
Samples Ping() {
    Samples s = Silence(0.4);
    AddTone(s, 0, 0.4, 1900, 1700, 0.7);
    AddNoiseBurst(s, 0, 0.1, 1.0, 30, 0.7, 41);
    return s;
}
Samples Clang() {
    Samples s = Silence(0.8);
    AddTone(s, 0, 0.8, 620, 600, 0.6);
    AddTone(s, 0, 0.6, 930, 900, 0.4);
    AddNoiseBurst(s, 0, 0.8, 2.5, 5, 0.12, 43);
    return s;
}
Samples Whine() {
    Samples s = Silence(1.6);
    AddTone(s, 0, 1.3, 900, 250, 0.6);
    // Begins 0.1 s before the falling tone ends, so the impact overlaps its fade-out.
    AddNoiseBurst(s, 1.2, 0.4, 3.0, 6, 0.08, 51);
    return s;
}
Samples Aircraft(double freq) {
    Samples s = Silence(1.4);
    AddEngine(s, freq, 0.7, 0.5, 61);
    AddNoiseBurst(s, 0, 1.4, 0.8, 0.3, 0.3, 62);
    return s;
}
Samples Glider() {
    Samples s = Silence(1.2);
    AddNoiseBurst(s, 0, 1.2, 1.2, 0.5, 0.05, 63);
    return s;
}
Samples Helicopter() {
    Samples s = Silence(1.2);
    for (int i = 0; i < 14; ++i)
        AddNoiseBurst(s, i * 0.085, 0.07, 2.0, 30, 0.1, 70 + i);
    AddEngine(s, 140, 2, 0.2, 69);
    return s;
}
Samples Hooves() {
    Samples s = Silence(1.0);
    // Odd beats come 0.03 s late, so the gaps alternate between 0.15 and 0.09 s and give a gallop
    // instead of an even tick.
    for (int i = 0; i < 8; ++i)
        AddNoiseBurst(s, i * 0.12 + (i & 1) * 0.03, 0.05, 1.8, 60, 0.35, 80 + i);
    return s;
}
Samples Footsteps() {
    Samples s = Silence(1.0);
    for (int i = 0; i < 5; ++i)
        AddNoiseBurst(s, i * 0.2, 0.08, 1.5, 45, 0.08, 90 + i);
    return s;
}
Samples Engine(double freq, double gain, uint32_t seed) {
    Samples s = Silence(1.1);
    AddEngine(s, freq, 3, gain, seed);
    return s;
}
Samples Tracks(double freq) {
    Samples s = Engine(freq, 0.5, 101);
    for (int i = 0; i < 10; ++i)
        AddTone(s, i * 0.1, 0.03, 1400, 1300, 0.25, true);
    return s;
}
Samples Boat() {
    Samples s = Engine(95, 0.35, 111);
    // The 1.1 s matches the buffer Engine returns; a longer burst would be cut at its end.
    AddNoiseBurst(s, 0, 1.1, 1.2, 0.2, 0.5, 112);
    return s;
}

// A short tune: notes as semitones from A3 (-1 a rest), each a beat long, over a bass drone.
Samples Tune(const std::vector<int>& notes, double beat, double bassFreq) {
    Samples s = Silence(notes.size() * beat + 0.3);
    for (size_t i = 0; i < notes.size(); ++i) {
        // Any negative number is a rest, so notes below A3 cannot be written. A rest also skips
        // the drum tap on its beat, but not the drone, which has its own loop.
        if (notes[i] < 0) continue;
        // Equal temperament: 12 semitones double 220 Hz to 440 Hz.
        double f = 220.0 * std::pow(2.0, notes[i] / 12.0);
        AddTone(s, i * beat, beat * 0.95, f, f, 0.35, true);
        if (i % 4 == 0) AddNoiseBurst(s, i * beat, 0.08, 0.8, 40, 0.05, 120 + static_cast<uint32_t>(i));
    }
    for (size_t i = 0; i < notes.size(); i += 4)
        AddTone(s, i * beat, beat * 3.9, bassFreq, bassFreq, 0.3);
    return s;
}

// Writes one sound, checked by the media layer's own reader so that the game can time it.
void WriteSound(const sample::Context& ctx, const std::string& file, const Samples& samples) {
    std::vector<uint8_t> wave = WaveFile(samples);
    if (media::WaveLengthMs(wave.data(), wave.size()) == 0)
        throw std::runtime_error("sound " + file + " is unreadable");
    ctx.Write("game data/sounds/" + file, wave);
}

void WriteSounds(const sample::Context& ctx) {
    struct Effect {
        const char* file;
        std::function<Samples()> make;
        std::vector<int> numbers;
    };
    const std::vector<Effect> effects = {
        {"click.wav", Click, {255}},
        {"rifle.wav", Rifle, {2, 22, 72, 40, 41}},
        {"mg.wav", MachineGun, {3, 71, 42, 43}},
        {"cannon.wav", Cannon, {10, 21, 232, 44, 45, 46}},
        {"mine.wav", [] { return Explosion(0.8, 7); }, {1}},
        {"explode.wav", [] { return Explosion(1.5, 9); }, {4, 6, 8, 47}},
        {"crash.wav", Whine, {5}},
        {"hitsmall.wav", Ping, {82}},
        {"hitbig.wav", Clang, {81}},
        {"jet.wav", [] { return Aircraft(190); }, {84, 202, 25}},
        {"prop.wav", [] { return Aircraft(75); }, {7, 203}},
        {"glider.wav", Glider, {83}},
        {"heli.wav", Helicopter, {133}},
        {"hooves.wav", Hooves, {17}},
        {"cycle.wav", [] { return Engine(160, 0.45, 131); }, {16}},
        {"foot.wav", Footsteps, {36}},
        {"boat.wav", Boat, {38}},
        {"trackslt.wav", [] { return Tracks(70); }, {31}},
        {"trackshv.wav", [] { return Tracks(48); }, {33}},
        {"truck.wav", [] { return Engine(60, 0.5, 141); }, {34, 222}},
    };
    std::string ini = "[soundeffects]\r\n";
    // Sorts the list by number, whatever the order of the table. If two effects claimed one
    // number, the later one would win.
    std::map<int, std::string> byNumber;
    for (const Effect& e : effects) {
        WriteSound(ctx, e.file, e.make());
        for (int n : e.numbers)
            byNumber[n] = e.file;
    }
    char line[64];
    for (const auto& [n, file] : byNumber) {
        std::snprintf(line, sizeof line, "sound%3.3d=%s\r\n", n, file.c_str());
        ini += line;
    }

    const std::vector<std::pair<const char*, Samples>> tracks = {
        {"march.wav",
         Tune({0, 4, 7, 12, 7, 4, 0, -1, 2, 5, 9, 14, 9, 5, 2, -1, 0, 4, 7, 12, 14, 12, 7, 4, 0, -1, 0, -1},
              0.24, 110)},
        {"dusk.wav",
         Tune({12, -1, 10, 8, 7, -1, 5, 3, 5, -1, 7, 8, 7, -1, -1, -1, 3, 5, 7, 8, 10, 8, 7, 5, 3, -1, 0, -1},
              0.3, 98)},
        {"advance.wav", Tune({7, 7,  12, 7, 5,  5,  10, 5,  3,  3,  7,  3,  2,  5,
                              7, -1, 7,  7, 12, 14, 15, 14, 12, 10, 12, -1, 12, -1},
                             0.2, 131)},
    };
    ini += "\r\n[soundtracks]\r\n";
    for (size_t i = 0; i < tracks.size(); ++i) {
        WriteSound(ctx, tracks[i].first, tracks[i].second);
        // Track numbers come from the position in the table, starting at 1, so reordering the
        // entries renumbers them.
        std::snprintf(line, sizeof line, "track%2.2d=%s\r\n", static_cast<int>(i + 1), tracks[i].first);
        ini += line;
    }
    ctx.WriteText("game data/sounds/SOUNDS.INI", ini);
}

} // namespace

SAMPLE_STEP(sounds, 40, WriteSounds);
