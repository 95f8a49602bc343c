// Stands in for the computer player until it lands: what the battle flow calls.
#pragma once

#include <cstdint>

