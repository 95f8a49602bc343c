// The Qt side of the message boxes of messages.h.
#pragma once

namespace forms {

// Shows every box of ShowMessageBox as a modal QMessageBox over the active window from now on.
void InstallQtMessageBoxes();

} // namespace forms
