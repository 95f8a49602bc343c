// The README's table of the MAP EDIT commands that a 640 by 480 screen hides under its overview
// map, checked against the buttons the screen really adds there: every hidden command is in the
// table with its key, and every row of the table names a hidden command by its label and key.
#include "tools/mapeditor/editscreen.h"

#include "tools/mapeditor/editorrun_fixture.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "game/shell/screenloop.h"
#include "tools/mapeditor/mainmenu.h"
#include "tools/mapeditor/undoring.h"

namespace {

using namespace editorrun;
using namespace mapeditor;

using KeyedCommand = std::pair<std::string, char>; // the button's label and its key, lower case

std::set<KeyedCommand> gHidden;
std::set<std::string> gShown;

// The screen menu's buttons that a player cannot see: outside the screen, or under the overview map.
void CollectHiddenButtons() {
    const int16_t* pane = gPaneRects[gScreenMenu.pane];
    const int16_t* overview = gPaneRects[7];
    for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next) {
        if (i->id <= 0 || !i->label[0]) continue;
        const int x0 = pane[0] + i->x0, y0 = pane[1] + i->y0, x1 = pane[0] + i->x1, y1 = pane[1] + i->y1;
        const bool off = x0 < 0 || y0 < 0 || x1 > gScreenWidth || y1 > gScreenHeight;
        const bool under = x0 < overview[2] && x1 > overview[0] && y0 < overview[3] && y1 > overview[1];
        const std::string label = i->label;
        if (off || under)
            gHidden.insert({label, char(std::tolower(i->hotKey))});
        else
            gShown.insert(label);
    }
}

// The rows of the README's key table: "| `k` | Label | what it does |", Space for the space bar.
std::set<KeyedCommand> ReadmeKeyTable() {
    std::ifstream in(testkit::SourcePath("README.md"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<KeyedCommand> rows;
    std::istringstream lines(text);
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| Key | Button |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        if (line.rfind("| ", 0) != 0) {
            inTable = false;
            continue;
        }
        std::vector<std::string> cells;
        std::string cell;
        for (size_t at = 1; at < line.size(); ++at) {
            if (line[at] == '|' && line[at - 1] != '\\') {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += line[at];
            }
        }
        auto trim = [](std::string s) {
            while (!s.empty() && s.front() == ' ')
                s.erase(s.begin());
            while (!s.empty() && s.back() == ' ')
                s.pop_back();
            return s;
        };
        if (cells.size() < 2) continue;
        std::string key = trim(cells[0]);
        if (key.size() >= 2 && key.front() == '`' && key.back() == '`') key = key.substr(1, key.size() - 2);
        if (key == "Space") key = " ";
        EXPECT_EQ(key.size(), 1u) << "a key of one character: " << line;
        if (key.size() == 1) rows.insert({trim(cells[1]), char(std::tolower(uint8_t(key[0])))});
    }
    return rows;
}

bool OnEditScreen() {
    return ActiveItem(300) != nullptr;
}

using ReadmeKeysRun = EditorRun;

TEST_F(ReadmeKeysRun, TheReadmeListsTheKeyOfEveryCommandThe640By480ScreenHides) {
    gHidden.clear();
    gShown.clear();
    WriteSettings("[screen]\r\nScreenWidth=640\r\n");
    When([] { return ActiveItem(kMenuEditMap) != nullptr; });
    ThenClickUntil(kMenuEditMap, OnEditScreen);
    // Restore and Paste show once a snapshot is kept and a zone copied: a snapshot, then a zone
    // marked at the cursor hex, set at a hex in view and copied.
    Then([] { sc::Char(':'); });
    When([] { return OnEditScreen() && ActiveItem(kEditRestore); }, [] { sc::Char('z'); });
    When([] { return ActiveItem(kEditMark) != nullptr; }, [] { sc::Char('a'); });
    Then([] { ClickHex(5, 5); });
    Then([] { sc::Char('s'); });
    When([] { return ActiveItem(kEditCopy) != nullptr; },
         [] {
             CollectHiddenButtons(); // selection mode
             sc::Char('c');
         });
    When([] { return OnEditScreen() && ActiveItem(kEditPaste); },
         [] {
             CollectHiddenButtons();
             EXPECT_FALSE(testkit::SaveLastFrame("mapeditor_640_all_commands").empty());
         });
    ThenClickUntil(26, [] { return ActiveItem(kMenuEditMap) != nullptr; });
    Then([] { ClickItem(ActiveItem(kMenuExit)); });
    EXPECT_EQ(Run(), 0);

    ASSERT_FALSE(gHidden.empty()) << "the 640 by 480 screen hides some commands";
    const std::set<KeyedCommand> table = ReadmeKeyTable();
    for (const KeyedCommand& c : gHidden)
        EXPECT_TRUE(table.count(c)) << "the README lists no row \"" << c.first << "\" with key '" << c.second
                                    << "'";
    for (const KeyedCommand& r : table)
        EXPECT_TRUE(gHidden.count(r))
            << "the README's row \"" << r.first << "\" with key '" << r.second << "' is no hidden command"
            << (gShown.count(r.first) ? " (it is shown)" : "");
}

} // namespace
