// The start of every form program, and the application-wide tool hints.
#pragma once

#include <QApplication>
#include <memory>

namespace forms {

// The application object under the program's name, with the message boxes of messages.h shown as
// Qt boxes.
std::unique_ptr<QApplication> StartFormsApplication(int& argc, char** argv, const char* programName);

// Tool hints on or off for the whole application; when on they appear after pauseMs milliseconds.
void SetHints(bool on, int pauseMs);
bool HintsOn();
int HintPause();

} // namespace forms
