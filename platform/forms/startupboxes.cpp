/*
 * Turns problems recorded during start-up into error boxes once it is over: the last logged box,
 * or all noted write failures joined into one text.
 */
#include "platform/forms/startupboxes.h"

#include "platform/forms/messages.h"

namespace forms {

void ShowLoggedBox(const std::vector<std::string>& log, const std::string& fallbackCaption) {
    if (log.empty()) return;
    const std::string& box = log.back();
    // Splits at the first separator only: "A: b: c" gives the caption "A" and the text "b: c".
    const size_t colon = box.find(": ");
    if (colon == std::string::npos)
        ErrorBox(box, fallbackCaption);
    else
        ErrorBox(box.substr(colon + 2), box.substr(0, colon));
}

void StartUpWriteFailures::Note(const std::string& gameFolder, const std::string& path, int error,
                                const char* consequence) {
    // Slashes are turned first, so a path that starts with a backslash also counts as absolute
    // below.
    std::string shown = path;
    for (char& c : shown)
        if (c == '\\') c = '/';
    if (shown.empty() || shown[0] != '/') shown = gameFolder + "/" + shown;
    std::string text = WithReason("Unable to write the file " + shown, error);
    if (consequence && consequence[0]) text += std::string("\n") + consequence;
    failures_.push_back(text);
}

void StartUpWriteFailures::Tell(const std::string& caption) {
    if (failures_.empty()) return;
    std::string text;
    for (const std::string& failure : failures_)
        text += failure + "\n\n";
    text += "The program works on; the files keep what they had.";
    // Cleared before the box is shown, so a further Tell has nothing to repeat.
    failures_.clear();
    ErrorBox(text, caption);
}

} // namespace forms
