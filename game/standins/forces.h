// The recorder has landed: kept only so that callers still including this header build; include
// game/forces/recorder.h instead. Delete once nothing includes it.
#pragma once

#include "game/forces/recorder.h"
