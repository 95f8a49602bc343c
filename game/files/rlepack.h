// The run-length packing of save blocks: records of up to 127 literal bytes or runs of 3 to 127
// equal bytes, cut exactly where the format's byte-by-byte scan cuts them.
#pragma once

#include <cstdint>

// Room a packing target needs beyond the block's own size: records are copied in fixed sizes and
// the packing stops once it has written as many bytes as the block has.
inline constexpr uint32_t kPackSlack = 256;

// Packs n bytes of data into out, which has room for n + kPackSlack bytes (or the whole packing
// buffer, for a block larger than it less the slack). Returns the packed length when that is
// shorter than n, else n: the block is then stored as it is. A block too large for the packing
// buffer's room rule gives up where that rule does.
uint32_t PackRecords(const uint8_t* data, uint32_t n, uint8_t* out);
