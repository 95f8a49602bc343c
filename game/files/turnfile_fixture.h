// Turn files as the opponent who holds one edits them: unscrambled with the built-in key, a block
// changed in place and scrambled again. For the tests of the turn checks.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/files/pbem.h"
#include "game/files/saveblock.h"

namespace turnfile {

// The file's bytes unscrambled for the slot (and a plain file scrambled: the routine is its own
// inverse).
inline std::string Plain(int32_t slot, const std::string& scrambled) {
    std::string plain = scrambled;
    for (size_t p = 0; p < plain.size(); ++p)
        plain[p] = char(ScrambleByte(uint8_t(plain[p]), uint32_t(p), slot));
    return plain;
}

// The scrambled file with block id changed by edit (on its unpacked bytes), written back unpacked.
inline std::string Edited(int32_t slot, const std::string& scrambled, uint32_t id,
                          const std::function<void(uint8_t*)>& edit) {
    const std::string text = Plain(slot, scrambled);
    const std::vector<uint8_t> plain(text.begin(), text.end());
    std::vector<uint8_t> out(plain.begin(), plain.begin() + kSaveTagLength);
    auto put = [&out](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    for (size_t pos = kSaveTagLength; pos + 9 <= plain.size();) {
        uint32_t blockId, length;
        std::memcpy(&blockId, &plain[pos], 4);
        std::memcpy(&length, &plain[pos + 4], 4);
        uint8_t packed = plain[pos + 8];
        const uint8_t* data = &plain[pos + 9];
        pos += 9 + length;
        std::vector<uint8_t> block(data, data + length);
        if (blockId == id) {
            if (packed) {
                block.assign(size_t(gSaveBlockTable[FindSaveBlock(int32_t(id))].sizeRule), 0);
                UnpackRle(data, length, block.data(), uint32_t(block.size()));
                packed = 0;
            }
            edit(block.data());
        }
        const uint32_t newLength = uint32_t(block.size());
        put(&blockId, 4);
        put(&newLength, 4);
        put(&packed, 1);
        put(block.data(), block.size());
    }
    return Plain(slot, std::string(out.begin(), out.end()));
}

} // namespace turnfile
