/*
 * Each chooser first passes its request to Answered and opens the native Qt dialog only when no
 * ScriptedFileDialogs is alive. Scripted objects form a stack through gScripted and previous_, so
 * they must be destroyed in the reverse order of their making. Captions and filters reach Qt as
 * Latin-1 text, paths as the file system's own bytes.
 */
#include "platform/forms/dialogs_form.h"

#include <QFileDialog>

#include "platform/forms/text_form.h"

namespace forms {

namespace {
ScriptedFileDialogs* gScripted = nullptr;
}

// scripted tells a scripted cancel from no script at all, since both return an empty text. next_
// moves only while answers remain, so an answer queued after the queue ran dry still goes to the
// next dialog.
std::string Answered(const char* kind, const std::string& caption, const std::string& folder,
                     const std::string& filter, const std::string& selectedFilter, bool& scripted) {
    scripted = gScripted != nullptr;
    if (!gScripted) return {};
    gScripted->shown_.push_back({kind, caption, folder, filter, selectedFilter});
    return gScripted->next_ < gScripted->answers_.size() ? gScripted->answers_[gScripted->next_++]
                                                         : std::string();
}

std::string ChooseOpenFile(QWidget* parent, const std::string& caption, const std::string& folder,
                           const std::string& filter, const std::string& selectedFilter) {
    bool scripted;
    std::string answer = Answered("open", caption, folder, filter, selectedFilter, scripted);
    if (scripted) return answer;
    // Qt reads the starting filter through a pointer and may write the user's choice back, so it
    // needs a local variable; that choice is dropped here.
    QString selected = ToQt(selectedFilter);
    return PathFromQt(QFileDialog::getOpenFileName(parent, ToQt(caption), PathToQt(folder), ToQt(filter),
                                                   selectedFilter.empty() ? nullptr : &selected));
}

std::string ChooseSaveFile(QWidget* parent, const std::string& caption, const std::string& folder,
                           const std::string& filter, const std::string& selectedFilter) {
    bool scripted;
    std::string answer = Answered("save", caption, folder, filter, selectedFilter, scripted);
    if (scripted) return answer;
    QString selected = ToQt(selectedFilter);
    return PathFromQt(QFileDialog::getSaveFileName(parent, ToQt(caption), PathToQt(folder), ToQt(filter),
                                                   selectedFilter.empty() ? nullptr : &selected));
}

std::string ChooseFolder(QWidget* parent, const std::string& caption, const std::string& folder) {
    bool scripted;
    std::string answer = Answered("folder", caption, folder, std::string(), std::string(), scripted);
    if (scripted) return answer;
    return PathFromQt(QFileDialog::getExistingDirectory(parent, ToQt(caption), PathToQt(folder)));
}

// previous_ takes the old pointer before the body overwrites it.
ScriptedFileDialogs::ScriptedFileDialogs() : previous_(gScripted) {
    gScripted = this;
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    gScripted = previous_;
}

void ScriptedFileDialogs::Answer(const std::string& path) {
    answers_.push_back(path);
}

} // namespace forms
