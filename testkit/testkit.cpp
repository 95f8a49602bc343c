/*
 * Gives tests a temporary game folder to run in, a scripted window to play in, and two ways to
 * keep a picture: as a PNG to look at and as a hash to compare. The folder object changes the
 * current directory of the whole process and sets it back when destroyed, so such objects must end
 * in reverse order of their making. Pictures pass from gfx through the sinks to winsys, and the
 * scripted back end's last frame is what gets saved.
 */
#include "testkit/testkit.h"
#include "testkit/scratch.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testkit {

namespace fs = std::filesystem;

// Does not throw when the folder cannot be made or entered: path_ is left empty and a line goes to
// stderr. The old directory is noted before the change, for the destructor to return to.
TempGameFolder::TempGameFolder() {
    std::error_code ec;
    previous_ = fs::current_path(ec).string();
    try {
        path_ = NewScratchFolder("game").string();
    } catch (const fs::filesystem_error&) {
    }
    if (!path_.empty() && ::chdir(path_.c_str()) != 0) {
        RemoveScratchFolder(path_);
        path_.clear();
    }
    if (path_.empty()) std::fprintf(stderr, "testkit: cannot make a temporary game folder\n");
}

FailingWrites::FailingWrites(const std::string& nameEnd, int error) {
    winsys::FailWrites(nameEnd, error);
}

FailingWrites::~FailingWrites() {
    winsys::FailWrites("", 0);
}

TempGameFolder::~TempGameFolder() {
    if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) {
        // The old folder went away: leave the current directory somewhere that exists.
        if (::chdir("/") != 0) {
        }
    }
    // Comes after the change of directory, so that the process is not left standing in a deleted
    // folder.
    if (!path_.empty()) RemoveScratchFolder(path_);
}

bool TempGameFolder::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = fs::path(path_) / relative;
    std::error_code ec;
    // An error here is not looked at, because the open below then fails and the result is false.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool TempGameFolder::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    return Write(relative, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string TempGameFolder::Read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Thrown, not exited, so that destructors on the way out run; gtest reports an exception that
// reaches it as a failure of the test.
void AbandonRun(const std::string& why) {
    throw std::runtime_error("the test gave up the run: " + why);
}

void UseScriptedBackend() {
    winsys::scripted::Reset();
    winsys::SelectBackend(winsys::Backend::Scripted);
}

// Returns null when the layer does not start. A null proc is allowed and is then not installed.
winsys::Hwnd StartScriptedWindow(winsys::WndProc proc, int width, int height) {
    UseScriptedBackend();
    if (!winsys::StartLayer("test", [] {})) return nullptr;
    winsys::WindowClass cls;
    cls.windowProc = proc;
    cls.className = "test";
    winsys::Hwnd w = winsys::CreateMainWindow(cls);
    if (proc) winsys::InstallWindowProc(proc);
    winsys::SetDisplayMode(width, height, false);
    winsys::StartDisplay();
    return w;
}

void ConnectGraphicsToDisplay() {
    gfx::SetDisplaySink(
        [](const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768]) {
            winsys::Present(pixels, width, height, pitch, palette);
        });
    gfx::SetDisplayModeSink(
        [](int width, int height, bool fullScreen) { winsys::SetDisplayMode(width, height, fullScreen); });
}

bool WritePng(const winsys::scripted::Frame& frame, const std::string& path) {
    // 768 bytes are 256 colours of three, so any pixel byte finds its colour inside the palette.
    // The cast makes the product a size_t, which int could overflow.
    if (frame.width <= 0 || frame.height <= 0 || frame.palette.size() < 768 ||
        frame.pixels.size() < size_t(frame.width) * frame.height)
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Made before setjmp, so that a jump back from libpng does not skip its destructor.
    std::vector<png_byte> row(size_t(frame.width) * 3);
    volatile bool ok = false; // read after a longjmp from libpng
    // An error inside libpng jumps back here with a nonzero result; the block is then left out and
    // the clean-up below runs with ok still false.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < frame.height; ++y) {
            const uint8_t* src = frame.pixels.data() + size_t(y) * frame.width;
            // Rows are packed without padding. Pixel value 5 at x = 1 copies palette bytes 15 to
            // 17 to row bytes 3 to 5.
            for (int x = 0; x < frame.width; ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + c] = frame.palette[size_t(src[x]) * 3 + c];
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing writes out what is still buffered, so a full disk may show only now; a file that is
    // not whole is removed.
    bool closed = std::fclose(f) == 0;
    if (!closed || !ok) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

std::string FramesDir() {
    const char* env = std::getenv("VASK_FRAMES_DIR");
    if (env && *env) return env;
    return VASK_DEFAULT_FRAMES_DIR;
}

std::string SourcePath(const std::string& relative) {
    return (fs::path(VASK_SOURCE_ROOT) / relative).string();
}

// Returns the path written, or an empty string when there is no frame or the PNG could not be
// written.
std::string SaveLastFrame(const std::string& name) {
    const winsys::scripted::Frame* frame = winsys::scripted::LastFrame();
    if (!frame) return {};
    std::error_code ec;
    fs::create_directories(FramesDir(), ec);
    std::string path = (fs::path(FramesDir()) / (name + ".png")).string();
    return WritePng(*frame, path) ? path : std::string();
}

// Each byte is mixed in by xor and then a multiplication that wraps at 64 bits, so order counts.
// The picture's width and height do not enter. Changing either constant makes every stored hash
// wrong.
uint64_t PixelsHash(const std::vector<uint8_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : pixels)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

void ExpectGoldenHash(const std::string& folder, const std::string& name,
                      const std::vector<uint8_t>& pixels, const char* what) {
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(PixelsHash(pixels)));
    const fs::path file = SourcePath(folder + "/" + name + ".hash");
    const char* update = std::getenv("VASK_UPDATE_EXPECTED");
    // Only the exact value "1" rewrites the stored hash, and that run checks nothing; any other
    // value compares as usual.
    if (update && std::string(update) == "1") {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << hash << "\n";
        return;
    }
    std::ifstream in(file);
    // Stays empty when there is no hash file, which never equals the 16 digits, so a new picture
    // fails until its hash is written.
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, hash) << name << ": the " << what << " changed; look at it and rerun with "
                            << "VASK_UPDATE_EXPECTED=1 if the change is meant";
}

} // namespace testkit
