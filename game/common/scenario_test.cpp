// The scenario record's clearing. The records' byte layouts are fixed by the static_asserts of their
// headers, and their stored form is checked through the save-file writer (saveblock_test).
#include "game/common/scenario.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Scenario, ClearedRecordHasNoLocation) {
    std::memset(&gScenario, 0xAB, sizeof gScenario);
    ClearScenario();
    EXPECT_FALSE(HasBattleLocation());
    EXPECT_EQ(int(gScenario.location), 999);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&gScenario);
    for (size_t i = 0; i < sizeof gScenario; ++i)
        if (i != 2 && i != 3) {
            EXPECT_EQ(bytes[i], 0) << i;
        }
    gScenario.location = 0; // location 0 is a real location
    EXPECT_TRUE(HasBattleLocation());
}

} // namespace
