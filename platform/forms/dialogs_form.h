// The system's open, save and folder dialogs for the companion programs. A test queues the answers
// instead (ScriptedFileDialogs), since no test can click a native dialog.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace forms {

// filter as Qt writes it: "OOB files (*.obf);;All files (*)"; selectedFilter, when given, is the
// one of them the dialog starts on. Each gives the chosen path, or an empty text when the user
// cancels.
std::string ChooseOpenFile(QWidget* parent, const std::string& caption, const std::string& folder,
                           const std::string& filter, const std::string& selectedFilter = std::string());
std::string ChooseSaveFile(QWidget* parent, const std::string& caption, const std::string& folder,
                           const std::string& filter, const std::string& selectedFilter = std::string());
std::string ChooseFolder(QWidget* parent, const std::string& caption, const std::string& folder);

class ScriptedFileDialogs {
  public:
    struct Request {
        std::string kind; // "open", "save" or "folder"
        std::string caption, folder;
        std::string filter, selectedFilter;
    };
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next dialog's answer; an empty text is a cancel, and so is every dialog past the queue.
    void Answer(const std::string& path);
    const std::vector<Request>& Shown() const { return shown_; }

  private:
    friend std::string Answered(const char* kind, const std::string& caption, const std::string& folder,
                                const std::string& filter, const std::string& selectedFilter, bool& scripted);
    std::vector<Request> shown_;
    std::vector<std::string> answers_;
    size_t next_ = 0;
    ScriptedFileDialogs* previous_ = nullptr;
};

} // namespace forms
