/*
 * Every error, warning and question ends in ShowMessageBox, which passes the request to the one
 * installed handler or, without one, prints it and picks the first button. The handler is shared
 * by the whole process and has no lock. ScriptedMessageBoxes swaps itself in and puts the former
 * handler back when destroyed, so nested ones must end in reverse order.
 */
#include "platform/forms/messages.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/winsys/files.h"

namespace forms {

namespace {

// Built on first use, so a box shown while other static objects are still being set up finds a
// valid, empty handler.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

// With no handler, or past a script's queue, questions are thus agreed to: both Confirm functions
// return true.
BoxAnswer FirstButton(BoxButtons buttons) {
    return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel ? BoxAnswer::Yes
                                                                              : BoxAnswer::Ok;
}

} // namespace

BoxAnswer ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) {
    const MessageBoxRequest request{text, caption, icon, buttons};
    if (Handler()) return Handler()(request);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return FirstButton(buttons);
}

void ErrorBox(const std::string& text, const std::string& caption) {
    ShowMessageBox(text, caption, BoxIcon::Error, BoxButtons::Ok);
}

// Takes the error as a value, so the caller must save errno before another call can change it.
std::string WithReason(const std::string& text, int error) {
    if (error == 0) return text;
    return text + "\n" + std::strerror(error);
}

// True means the program must stop. The reason is printed before the box, which may wait for the
// user.
bool RefuseUnusableFolder(const std::string& folder, const char* program, const std::string& caption) {
    if (winsys::IsUsableFolderPath(folder)) return false;
    const std::string text = winsys::FolderPathRefusal(folder);
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
    ErrorBox(text, caption);
    return true;
}

void WarningBox(const std::string& text, const std::string& caption) {
    ShowMessageBox(text, caption, BoxIcon::Warning, BoxButtons::Ok);
}

bool ConfirmYesNo(const std::string& text, const std::string& caption) {
    return ShowMessageBox(text, caption, BoxIcon::Question, BoxButtons::YesNo) == BoxAnswer::Yes;
}

bool ConfirmOkCancel(const std::string& text, const std::string& caption) {
    return ShowMessageBox(text, caption, BoxIcon::Question, BoxButtons::OkCancel) == BoxAnswer::Ok;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    // The handler keeps a pointer to this object, so the object must not be copied and must
    // outlive its own installation.
    previous_ = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
        shown_.push_back(r);
        return next_ < answers_.size() ? answers_[next_++] : FirstButton(r.buttons);
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    SetMessageBoxHandler(std::move(previous_));
}

void ScriptedMessageBoxes::Answer(BoxAnswer answer) {
    answers_.push_back(answer);
}

std::vector<std::string> ScriptedMessageBoxes::Log() const {
    std::vector<std::string> log;
    for (const auto& r : shown_)
        log.push_back(r.caption + ": " + r.text);
    return log;
}

} // namespace forms
