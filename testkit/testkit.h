// Helpers for tests: a temporary game folder to work in, the scripted window layer ready to drive,
// and PNG pictures of captured frames to look at.
#pragma once

#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// A fresh scratch folder (scratch.h) that is the current directory while the fixture lives; the old
// current directory comes back and the folder is removed at the end.
class TempGameFolder {
  public:
    TempGameFolder();
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Writes a file at a path relative to the folder (slashes), making its folders.
    bool Write(const std::string& relative, const std::string& bytes) const;
    bool Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    // The bytes of a file relative to the folder; empty when it is missing.
    std::string Read(const std::string& relative) const;

  private:
    std::string path_;
    std::string previous_;
};

// While it lives, every write to a file whose path ends in nameEnd ("" any file) fails with the
// error, as on a full disk: the old file stays as it was (winsys::FailWrites).
class FailingWrites {
  public:
    explicit FailingWrites(const std::string& nameEnd = "", int error = ENOSPC);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

// Ends a game run that a scripted player gave up on: the game's top level catches the exception,
// tears down as after any escaped one and returns into the test, which then fails and tears down its
// folder. Closing the window instead would end the test's own process at once with code 0.
[[noreturn]] void AbandonRun(const std::string& why);

// Resets the scripted back end and selects it (the window layer is not started).
void UseScriptedBackend();

// UseScriptedBackend, then starts the layer and creates the main window with the procedure
// installed (null: messages go to the default procedure). Returns the window, null on failure.
winsys::Hwnd StartScriptedWindow(winsys::WndProc proc = nullptr, int width = 640, int height = 480);

// Hands the graphics library's shown frames and display-mode changes to the window layer, as the
// game's start-up does, so gfx::EndDraw with show lands in the scripted frame list.
void ConnectGraphicsToDisplay();

// Writes a frame as an RGB PNG through its palette; false when the frame is empty or the file fails.
bool WritePng(const winsys::scripted::Frame& frame, const std::string& path);

// The folder for frame pictures: $VASK_FRAMES_DIR, or the build tree's frames folder.
std::string FramesDir();
// A path inside the source tree (stored expectations beside the tests). __FILE__ cannot give it:
// the compiler cache may make it relative to the build folder, and tests run in other folders.
std::string SourcePath(const std::string& relative);
// Saves the last presented frame as <FramesDir>/<name>.png and returns its path (empty when there
// is no frame or it cannot be written).
std::string SaveLastFrame(const std::string& name);
// The 64-bit FNV-1a hash of a picture's bytes, as the golden hashes store it.
uint64_t PixelsHash(const std::vector<uint8_t>& pixels);
// Holds a picture to the golden hash <folder>/<name>.hash in the source tree (a test failure when
// it differs, saying `what` changed); with VASK_UPDATE_EXPECTED=1 the stored hash is rewritten
// instead, after the frame was looked at.
void ExpectGoldenHash(const std::string& folder, const std::string& name,
                      const std::vector<uint8_t>& pixels, const char* what = "frame");

} // namespace testkit
