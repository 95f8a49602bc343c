// Packing a block: the scan takes bytes one at a time, keeping the current run, and ends a record
// at a run of three that follows other bytes, at a different byte after a run of three, at 127
// bytes or at the end. So a record is a run when the three bytes at its start are equal (as long as
// the run, at most 127), else the literal bytes up to the first run of three beginning at most 124
// bytes on (at most 127). Most blocks are short records, and taking them one after the other makes
// every record wait for the one before; so the places where runs begin are found first, a stretch
// at a time from a bit per byte (equal to the next byte or not), and between two such places a
// record needs only their distance. Everything else - literals longer than the window, runs longer
// than a record, a literal that the window cut inside a run - is taken record by record.
#include "game/files/rlepack.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/files/saveblock.h"

namespace {

constexpr uint32_t kNoTriple = 0xFFFFFFFFu;

// The first q in [from, end) where three equal bytes begin (end + 2 <= n), or kNoTriple. Eight
// places are looked at in one go: a byte of (a ^ b) | (a ^ c) is zero where the byte at q equals the
// two after it, and the lowest zero byte of a word is found exactly by the borrow test.
uint32_t FirstTriple(const uint8_t* data, uint32_t from, uint32_t end, uint32_t n) {
    uint32_t q = from;
    if constexpr (std::endian::native == std::endian::little)
        while (q < end && q + 10 <= n) {
            uint64_t a, b, c;
            std::memcpy(&a, data + q, 8);
            std::memcpy(&b, data + q + 1, 8);
            std::memcpy(&c, data + q + 2, 8);
            const uint64_t x = (a ^ b) | (a ^ c);
            const uint64_t zero = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
            if (zero) {
                const uint32_t at = q + uint32_t(std::countr_zero(zero) >> 3);
                return at < end ? at : kNoTriple;
            }
            q += 8;
        }
    for (; q < end; ++q)
        if (data[q] == data[q + 1] && data[q] == data[q + 2]) return q;
    return kNoTriple;
}

// How many of the first window bytes (at least 1) equal the first, eight compared in one go.
uint32_t RunLength(const uint8_t* data, uint32_t window) {
    uint32_t same = 1;
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t pattern = 0x0101010101010101ull * data[0];
        while (same + 8 <= window) {
            uint64_t w;
            std::memcpy(&w, data + same, 8);
            if (const uint64_t differ = w ^ pattern) return same + uint32_t(std::countr_zero(differ) >> 3);
            same += 8;
        }
    }
    while (same < window && data[same] == data[0])
        ++same;
    return same;
}

// How far the bytes from s equal the byte at s, to the end of the data; 32 compared in one go, for
// the long stretches of one value most tables have.
uint32_t WholeRun(const uint8_t* data, uint32_t s, uint32_t n) {
    const uint64_t pattern = 0x0101010101010101ull * data[s];
    uint32_t i = s;
    while (n - i >= 32) {
        uint64_t a, b, c, d;
        std::memcpy(&a, data + i, 8);
        std::memcpy(&b, data + i + 8, 8);
        std::memcpy(&c, data + i + 16, 8);
        std::memcpy(&d, data + i + 24, 8);
        if (((a ^ pattern) | (b ^ pattern) | (c ^ pattern) | (d ^ pattern)) != 0) break;
        i += 32;
    }
    while (n - i >= 8) {
        uint64_t a;
        std::memcpy(&a, data + i, 8);
        if (const uint64_t x = a ^ pattern) return i - s + uint32_t(std::countr_zero(x) >> 3);
        i += 8;
    }
    while (i < n && data[i] == data[s])
        ++i;
    return i - s;
}

// One record from p as the scan takes it; false when the packing buffer's room rule gives up (k,
// the bytes the scan took in, and the control byte no longer fit below its size).
bool OneRecord(const uint8_t* data, uint32_t n, uint32_t& p, uint8_t* out, uint32_t& emitted) {
    const uint32_t window = std::min<uint32_t>(n - p, 127);
    const uint32_t same = RunLength(data + p, window);
    if (same >= 3) {
        if (same + emitted + 1 >= kPackBufferSize) return false;
        out[emitted++] = uint8_t(128 + same);
        out[emitted++] = data[p];
        p += same;
        return true;
    }
    // A run found at q is seen once its third byte is taken in, while that is inside the window.
    uint32_t k = window, literal = window;
    const uint32_t q = FirstTriple(data, p + 1, std::min<uint32_t>(p + 125, n < 2 ? 0 : n - 2), n);
    if (q != kNoTriple) {
        k = q + 3 - p;
        literal = q - p;
    }
    if (k + emitted + 1 >= kPackBufferSize) return false;
    out[emitted++] = uint8_t(literal);
    std::memcpy(out + emitted, data + p, literal);
    emitted += literal;
    p += literal;
    return true;
}

// A block near the packing buffer's size, record by record with the room rule.
uint32_t PackEachRecord(const uint8_t* data, uint32_t n, uint8_t* out) {
    uint32_t p = 0, emitted = 0;
    while (p < n)
        if (!OneRecord(data, n, p, out, emitted)) return n;
    return std::min(emitted, n);
}

// The packing under way, for the records around a run that the window or the record size cuts.
struct Packing {
    const uint8_t* data;
    uint32_t n;
    uint8_t* out;
    uint32_t p, emitted; // the next record's first byte; the bytes written
};

// The records from p up to the end of the run at s (run bytes long, or 64 and longer): literal
// records of 127 while the run is out of the window's reach, and a run longer than a record in
// records of 127. False when n bytes were written before the end, so that packing gives nothing.
[[gnu::noinline]] bool PackAroundRun(Packing& k, uint32_t s, uint32_t run) {
    const uint8_t* data = k.data;
    const uint32_t n = k.n;
    uint8_t* out = k.out;
    while (k.p <= s && s - k.p > 124) {
        out[k.emitted] = 127;
        std::memcpy(out + k.emitted + 1, data + k.p, 127);
        k.emitted += 128;
        k.p += 127;
        if (k.emitted >= n) return false;
    }
    if (run >= 64) run = WholeRun(data, s, n);
    if (k.p > s) {
        // The window ended inside the run: what is left of it is taken record by record, and on
        // until a record ends where a new value begins.
        while (k.p < s + run || (k.p < n && data[k.p - 1] == data[k.p])) {
            if (k.emitted >= n) return false;
            OneRecord(data, n, k.p, out, k.emitted);
        }
        return true;
    }
    if (const uint32_t gap = s - k.p) {
        out[k.emitted] = uint8_t(gap);
        std::memcpy(out + k.emitted + 1, data + k.p, gap);
        k.emitted += gap + 1;
    }
    k.p = s;
    while (run >= 127) {
        out[k.emitted] = 255;
        out[k.emitted + 1] = data[s];
        k.emitted += 2;
        k.p += 127;
        run -= 127;
        if (k.emitted >= n) return false;
    }
    if (run >= 3) {
        out[k.emitted] = uint8_t(128 + run);
        out[k.emitted + 1] = data[s];
        k.emitted += 2;
        k.p += run;
    }
    // One or two bytes of the run left begin a literal, which may go on into the next run.
    while (k.p < n && data[k.p - 1] == data[k.p]) {
        if (k.emitted >= n) return false;
        OneRecord(data, n, k.p, out, k.emitted);
    }
    return true;
}

// Bit j set where byte j of a differs from byte j of b: the high bit of each byte of t is set
// exactly where that byte of a ^ b is not zero, and the multiply gathers the eight high bits.
uint64_t DifferBits(uint64_t a, uint64_t b) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    const uint64_t x = a ^ b;
    const uint64_t t = (((x & kLow7) + kLow7) | x) & kHigh;
    return (t * 0x0002040810204081ull) >> 56;
}

// A stretch of 64 words of 64 bytes; a run of three or more takes three bytes, so a stretch holds
// at most a third of its bytes' starts, and each word may write four places past its last start.
constexpr uint32_t kStretchWords = 64;
constexpr uint32_t kMostStarts = kStretchWords * 22 + 8;
constexpr uint64_t kTop = 1ull << 63; // keeps a count of trailing zeros below 64 without a branch

} // namespace

uint32_t PackRecords(const uint8_t* data, uint32_t n, uint8_t* out) {
    // Far below the buffer's size its room rule never applies: a record begins only while fewer
    // than n bytes were written.
    if (n > kPackBufferSize - kPackSlack) return PackEachRecord(data, n, out);
    const uint32_t words = (n + 63) / 64;
    const uint32_t loadable = n >= 65 ? (n - 65) / 64 + 1 : 0; // words whose eight-byte loads stay inside
    uint64_t same[kStretchWords + 1];                           // bit i: byte i equals the byte after it
    uint32_t starts[kMostStarts];                               // where runs of three or more begin
    uint32_t p = 0, emitted = 0;                                // p: the next record's first byte
    for (uint32_t first = 0; first < words;) {
        const uint32_t end = std::min(first + kStretchWords, words);
        for (uint32_t w = first; w <= end; ++w) {
            uint64_t bits = 0;
            if (w < loadable) {
                const uint8_t* d = data + 64 * size_t(w);
                uint64_t differ = 0;
                for (int j = 0; j < 8; ++j) {
                    uint64_t a, b;
                    std::memcpy(&a, d + 8 * j, 8);
                    std::memcpy(&b, d + 8 * j + 1, 8);
                    differ |= DifferBits(a, b) << (8 * j);
                }
                bits = ~differ;
            } else if (w < words) {
                for (uint32_t i = 64 * w; i < std::min<uint32_t>(64 * w + 64, n - 1); ++i)
                    bits |= uint64_t(data[i] == data[i + 1]) << (i - 64 * w);
            }
            same[w - first] = bits;
        }
        // A run of three begins where a byte equals the next two and not the one before.
        uint64_t before = first ? uint64_t(data[64 * first - 1] == data[64 * first]) : 0;
        uint32_t count = 0;
        for (uint32_t w = first; w < end; ++w) {
            const uint64_t e0 = same[w - first], e1 = same[w - first + 1];
            uint64_t bits = e0 & ((e0 >> 1) | (e1 << 63)) & ~((e0 << 1) | before);
            before = e0 >> 63;
            // Four places written whatever the word holds, so that a word of few runs takes no branch.
            for (int k = 0; k < 4; ++k) {
                starts[count] = 64 * w + uint32_t(std::countr_zero(bits | kTop));
                count += bits != 0;
                bits &= bits - 1;
            }
            while (bits) {
                starts[count++] = 64 * w + uint32_t(std::countr_zero(bits));
                bits &= bits - 1;
            }
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t s = starts[i];
            if (s < p) continue; // inside what the records so far took
            if (emitted >= n) return n;
            const uint32_t b = s & 63, w = (s >> 6) - first;
            const uint64_t ahead = (same[w] >> b) | ((same[w + 1] << 1) << (63 - b));
            const uint32_t run = uint32_t(std::countr_zero(~ahead | kTop)) + 1; // 64: that long or longer
            const uint32_t gap = s - p; // literal bytes: no run of three begins among them
            // A short literal is copied as 16 bytes, which must lie inside the data.
            if (gap > 124 || run >= 64 || n - p < 16) [[unlikely]] {
                Packing k{data, n, out, p, emitted};
                if (!PackAroundRun(k, s, run)) return n;
                p = k.p;
                emitted = k.emitted;
                continue;
            }
            if (gap) {
                out[emitted] = uint8_t(gap);
                if (gap <= 16)
                    std::memcpy(out + emitted + 1, data + p, 16); // what lies past it is written over
                else
                    std::memcpy(out + emitted + 1, data + p, gap);
                emitted += gap + 1;
            }
            out[emitted] = uint8_t(128 + run);
            out[emitted + 1] = data[s];
            emitted += 2;
            p = s + run;
        }
        first = std::max(end, p >> 6); // a long run may have taken whole stretches
    }
    // No run of three begins after p.
    while (p < n) {
        if (emitted >= n) return n;
        const uint32_t literal = std::min<uint32_t>(n - p, 127);
        out[emitted] = uint8_t(literal);
        std::memcpy(out + emitted + 1, data + p, literal);
        emitted += literal + 1;
        p += literal;
    }
    return std::min(emitted, n);
}
