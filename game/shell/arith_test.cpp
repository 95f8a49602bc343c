#include "game/shell/arith.h"

#include <gtest/gtest.h>

namespace {

// A value times a decimal factor is the exact product with the factor's double constant, truncated:
// 1.2, 1.4 and 0.7 are stored a little below their values, 0.66 a little above.
TEST(DecimalFactor, ProductsTruncateAsTheRulesWant) {
    struct Case {
        int32_t value;
        double factor;
        int32_t want;
    } cases[] = {
        {50, 1.2, 59},     {100, 1.4, 139},    {10, 0.7, 6},   {100, 0.66, 66},     {100, 0.5, 50},
        {100, 0.75, 75},   {100, 1.5, 150},    {-10, 0.7, -6}, {467, 1.2, 560},     {18125, 0.45, 8156},
        {8156, 0.8, 6524}, {10353, 0.9, 9317}, {0, 1.2, 0},    {30000, 1.1, 33000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulFactor(c.value, c.factor), c.want) << c.value << " x " << c.factor;
    EXPECT_LT(FactorProduct(50, 1.2), 60.0L) << "the untruncated product stays below 60";
    EXPECT_GT(FactorProduct(100, 0.66), 66.0L);
}

TEST(DecimalFactor, ScoresWrapAsThirtyTwoBits) {
    EXPECT_EQ(Wrap32(int64_t(1) << 31), INT32_MIN);
    EXPECT_EQ(Wrap32(-5), -5);
    EXPECT_EQ(Wrap32(int64_t(70000) * 70000), int32_t(int64_t(70000) * 70000 - (int64_t(1) << 32)));
}

} // namespace
