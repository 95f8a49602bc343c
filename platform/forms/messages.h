// Message boxes of the companion programs. Their file and rule code reports through here without
// knowing about Qt: a program's forms install the Qt boxes at start (boxes_form.h), and a test
// answers them from a queue (ScriptedMessageBoxes).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {

enum class BoxIcon { None, Error, Warning, Information, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    std::string text, caption; // in the programs' 8-bit text encoding (Latin-1)
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
};

using MessageBoxHandler = std::function<BoxAnswer(const MessageBoxRequest&)>;

// Shows a modal box and returns the button chosen. With no handler installed the box is written to
// standard error and answered with its first button (OK or Yes).
BoxAnswer ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon = BoxIcon::None,
                         BoxButtons buttons = BoxButtons::Ok);
// The box kinds the programs use: a refusal with one OK button, an advisory, and the questions.
void ErrorBox(const std::string& text, const std::string& caption);
void WarningBox(const std::string& text, const std::string& caption);
bool ConfirmYesNo(const std::string& text, const std::string& caption);
bool ConfirmOkCancel(const std::string& text, const std::string& caption);

// A failed write told in a box: the text, then on a line of its own the system's reason for the
// error (errno as the failing call left it); the text alone when the error is 0.
std::string WithReason(const std::string& text, int error);

// Whether a program started in the folder must stop because its path is unknown or longer than any
// path the system opens: if so the reason goes to standard error (after the program name) and into an
// error box with the caption, and the program ends with kExitFolderPathRefused.
bool RefuseUnusableFolder(const std::string& folder, const char* program, const std::string& caption);
inline constexpr int kExitFolderPathRefused = 6;

// Installs a handler and returns the one it replaces (an empty handler restores the default).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// For tests: answers every box shown while it lives from a queue (the first button when the queue
// is empty) and keeps what was shown.
class ScriptedMessageBoxes {
  public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void Answer(BoxAnswer answer);
    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    // "caption: text" of every box shown, in order.
    std::vector<std::string> Log() const;

  private:
    std::vector<MessageBoxRequest> shown_;
    std::vector<BoxAnswer> answers_;
    size_t next_ = 0;
    MessageBoxHandler previous_;
};

} // namespace forms
