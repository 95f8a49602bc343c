// A file the game could not write: told on standard error and, while a screen is up, in a framed
// box over it until a key or a click, so no failed save or settings write passes unnoticed.
#pragma once

#include <string>

// error: the errno of the failed write; consequence, when given, tells the player under the reason
// what the failure means for the game.
void ReportWriteFailure(const std::string& path, int error, const char* consequence = nullptr);
// A program without a screen of the game's own (the Qt utilities that run the game's start-up)
// tells write failures its own way: while set, ReportWriteFailure passes each one here after the
// line on standard error and draws nothing.
using WriteFailureTeller = void (*)(const std::string& path, int error, const char* consequence);
extern WriteFailureTeller gWriteFailureTeller;
// The same line on standard error alone, for a write whose failure costs nothing but time (a file
// kept only to save rebuilding it) once the first one was told.
void LogWriteFailure(const std::string& path, int error);

// While one is alive, a failed write is only kept here, neither logged nor shown: its owner tells the
// player in its own way (a failure that recurs every turn is not a box every turn).
class WriteFailureCatcher {
  public:
    WriteFailureCatcher();
    ~WriteFailureCatcher();
    WriteFailureCatcher(const WriteFailureCatcher&) = delete;
    WriteFailureCatcher& operator=(const WriteFailureCatcher&) = delete;
    bool failed = false;
    std::string path; // the first failure's file and errno
    int error = 0;

  private:
    WriteFailureCatcher* outer_;
};
