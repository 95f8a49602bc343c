/*
 * Catches the boxes with ScriptedMessageBoxes and compares their exact texts. The script must be
 * alive before the first call, or the boxes would go to standard error unseen.
 */
#include "platform/forms/startupboxes.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/forms/messages.h"

namespace forms {
namespace {

TEST(StartUpBoxes, TheLastLoggedBoxIsShownWithItsOwnCaptionOrTheFallback) {
    ScriptedMessageBoxes boxes;
    ShowLoggedBox({}, "Fatal Error");
    // Two entries but one box: the last one, whose own caption wins over "Program".
    ShowLoggedBox({"Fatal Error: first", "Missing Font: The font is missing"}, "Program");
    ShowLoggedBox({"no caption here"}, "Program");
    EXPECT_EQ(boxes.Log(), (std::vector<std::string>{"Missing Font: The font is missing", "Program: no caption here"}));
    EXPECT_EQ(boxes.Shown()[0].icon, BoxIcon::Error);
}

TEST(StartUpBoxes, WriteFailuresAreToldOnceInOneBoxWithTheirFullPaths) {
    ScriptedMessageBoxes boxes;
    StartUpWriteFailures failures;
    failures.Tell("Program"); // nothing noted: no box
    // A relative path with a backslash: the expected text has the game folder in front and forward
    // slashes.
    failures.Note("/games/trv", "game data\\prefs.dat", ENOSPC, "The preferences are not kept.");
    // An absolute path keeps its folder; error 0 and a null consequence each leave out their line.
    failures.Note("/games/trv", "/elsewhere/store.dll", 0, nullptr);
    failures.Tell("Program");
    failures.Tell("Program"); // told already
    // Of the three Tell calls only the middle one shows a box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Program");
    EXPECT_EQ(boxes.Shown()[0].text, std::string("Unable to write the file /games/trv/game data/prefs.dat\n") +
                                         std::strerror(ENOSPC) +
                                         "\nThe preferences are not kept.\n\n"
                                         "Unable to write the file /elsewhere/store.dll\n\n"
                                         "The program works on; the files keep what they had.");
}

} // namespace
} // namespace forms
