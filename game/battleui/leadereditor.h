// "EDIT LEADER DATA": name, rank, rally and the three command ratings of one leader, written into
// the record at once. The unit data editor opens it.
#pragma once

#include <cstdint>

void LeaderEditor(int16_t leader);
