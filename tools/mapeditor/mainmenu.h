// The editor's main menu, its first and last screen: the season, the two nations and the date the
// edit screen's buttons and the generator depend on, loading a map, editing the map in memory, the
// preferences, six pictures and EXIT.
#pragma once

#include <cstdint>

namespace mapeditor {

inline constexpr int kPictureSetCount = 93;
// Three picture numbers per row ("game data/pictures/pm%5.5d.lbm").
extern const int32_t kPictureSets[kPictureSetCount][3];

// The menu's ids.
enum : int16_t {
    kMenuEditMap = 1,
    kMenuExit = 2,
    kMenuPreferences = 3,
    kMenuDesert = 10, // the season button as it shows desert, summer or winter
    kMenuSummer = 11,
    kMenuWinter = 12,
    kMenuNation0 = 20,
    kMenuNation1 = 21,
    kMenuLoadMap = 22,
    kMenuPreviousMonth = 201,
    kMenuNextMonth = 202,
    kMenuPreviousDecade = 237,
    kMenuNextDecade = 238,
    kMenuPreviousYear = 239,
    kMenuNextYear = 240,
};

// The two picture rows on show; readable by tests.
struct MainMenuPictures {
    int16_t setA, setB;
};
const MainMenuPictures& MainMenuPicturesShown();

// Years are counted from 1900 and run from 1946 to 2020, the step past either end wrapping round.
int16_t StepYear(int16_t year, int16_t by);
int16_t StepMonth(int16_t month, int16_t by);

void EditorMainMenu();

} // namespace mapeditor
