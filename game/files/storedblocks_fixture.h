// Walking the stored blocks of a save file's bytes, for tests and benchmarks that look inside files
// the writer made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/files/saveblock.h"

// Calls visit(header, data) for every stored block after the tag, in file order, while a whole
// header is left and its block lies inside the bytes; visit returns false to stop there.
template <class Visit> void ForEachStoredBlock(const uint8_t* bytes, size_t size, Visit visit) {
    for (size_t at = kSaveTagLength; at + sizeof(SaveBlockHeader) <= size;) {
        SaveBlockHeader h;
        std::memcpy(&h, bytes + at, sizeof h);
        at += sizeof h;
        if (h.length > size - at) return;
        if (!visit(h, bytes + at)) return;
        at += h.length;
    }
}

template <class Visit> void ForEachStoredBlock(const std::string& file, Visit visit) {
    ForEachStoredBlock(reinterpret_cast<const uint8_t*>(file.data()), file.size(), visit);
}
