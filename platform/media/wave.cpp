// The RIFF WAVE header walk that times a sound for the silent back end. Every chunk size is
// checked against the file before it is followed.
#include <cstring>

#include "platform/media/media.h"

namespace media {
namespace {

uint32_t ReadU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

uint32_t WaveLengthMs(const uint8_t* data, size_t size) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4)) return 0;
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* id = data + pos;
        uint64_t chunkSize = ReadU32(data + pos + 4);
        size_t body = pos + 8;
        size_t avail = size - body;
        if (!std::memcmp(id, "fmt ", 4)) {
            if (chunkSize < 16 || avail < 16) return 0;
            uint16_t channels = ReadU16(data + body + 2);
            uint32_t rate = ReadU32(data + body + 4);
            uint16_t blockAlign = ReadU16(data + body + 12);
            byteRate = ReadU32(data + body + 8);
            if (channels == 0 || rate == 0 || blockAlign == 0) return 0;
            if (byteRate == 0) byteRate = rate * blockAlign;
        } else if (!std::memcmp(id, "data", 4)) {
            if (byteRate == 0) return 0; // data before its format cannot be timed
            // A truncated file plays what it holds.
            uint64_t bytes = chunkSize < avail ? chunkSize : avail;
            uint64_t ms = bytes * 1000 / byteRate;
            if (bytes > 0 && ms == 0) ms = 1;
            return static_cast<uint32_t>(ms > UINT32_MAX ? UINT32_MAX : ms);
        }
        uint64_t next = static_cast<uint64_t>(body) + chunkSize + (chunkSize & 1);
        if (next > size) return 0;
        pos = static_cast<size_t>(next);
    }
    return 0;
}

} // namespace media
