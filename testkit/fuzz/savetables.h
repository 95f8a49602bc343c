// The fuzz targets of the save-block reader: every fixed-size table the reader may place, kept
// one after another as the good state, compared with the tables after a refused file (which must
// leave them as they were) and put back after an accepted one; and the recorder's channels closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/files/recorder.h"
#include "game/files/saveblock.h"

namespace fuzzkit {

class SaveTables {
  public:
    void Capture() {
        bytes_.clear();
        for (const SaveBlockEntry& e : gSaveBlockTable)
            if (Fixed(e)) {
                const auto* p = static_cast<const uint8_t*>(e.address);
                bytes_.insert(bytes_.end(), p, p + e.sizeRule);
            }
    }
    bool Same() const {
        size_t at = 0;
        for (const SaveBlockEntry& e : gSaveBlockTable)
            if (Fixed(e)) {
                if (std::memcmp(bytes_.data() + at, e.address, size_t(e.sizeRule)) != 0) return false;
                at += size_t(e.sizeRule);
            }
        return true;
    }
    void Restore() const {
        size_t at = 0;
        for (const SaveBlockEntry& e : gSaveBlockTable)
            if (Fixed(e)) {
                std::memcpy(e.address, bytes_.data() + at, size_t(e.sizeRule));
                at += size_t(e.sizeRule);
            }
    }

  private:
    static bool Fixed(const SaveBlockEntry& e) { return e.address && e.sizeRule > 0; }
    std::vector<uint8_t> bytes_;
};

// No channel records: a load or a turn may have opened one.
inline void CloseRecorder() {
    for (int16_t c = 0; c < kRecorderChannels; ++c)
        CloseRecorderChannel(c);
    for (RecorderChannel& c : gRecChannel)
        c = RecorderChannel{};
}

} // namespace fuzzkit
