// The boxes of a companion program's start of the game's data code. That start-up runs on the window
// layer's headless back end, which only logs a box, and its writes of the preferences and the
// security store fail in a read-only or full game folder: the program tells both in its own boxes.
#pragma once

#include <string>
#include <vector>

namespace forms {

// The last box of a headless window layer's log ("caption: text") as an error box; an entry
// without a caption takes fallbackCaption. Nothing when the log is empty.
void ShowLoggedBox(const std::vector<std::string>& log, const std::string& fallbackCaption);

// The failed writes of a start-up, kept until it is done and then told in one box.
class StartUpWriteFailures {
  public:
    // path as the game names it: relative to gameFolder, or absolute; with either slash.
    void Note(const std::string& gameFolder, const std::string& path, int error, const char* consequence);
    // One error box with every failure noted since the last Tell; nothing when there is none.
    void Tell(const std::string& caption);

  private:
    std::vector<std::string> failures_;
};

} // namespace forms
