// The headless battle of the tests and benchmarks, in a temporary game folder of the test kit.
#pragma once

#include "game/turn/headless_battle_fixture.h"
#include "testkit/testkit.h"

namespace battletest {

using HeadlessBattle = HeadlessBattleIn<testkit::TempGameFolder>;

} // namespace battletest
