/*
 * Reads a picture file from disk into memory and hands the bytes to the reader its extension
 * names. The extension is checked before the disk is touched, and the reader's own result and
 * error text go back to the caller unchanged.
 */
#include "tools/oobeditor/pictures.h"

#include <cstdio>
#include <strings.h>

#include "platform/winsys/files.h"
#include "tools/oobeditor/icons.h"
#include "tools/oobeditor/names.h"

namespace oobeditor {

std::string picturesFolder;

namespace {

// Pictures and shape files are small; anything past this is no file of the game.
constexpr size_t kMaxPictureFile = size_t(64) << 20;

// The length test comes first so that the pointer cannot fall before the start of a string shorter
// than the tail.
bool EndsWithBlind(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

} // namespace

// Reads into a local buffer and swaps it in only at the end, so a failed read leaves the caller's
// bytes as they were.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append: a file of exactly limit bytes passes, one byte more is
        // refused.
        if (out.size() + n > limit) {
            ok = false;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    // fread gives 0 at the end of the file and on an error alike; ferror tells the two apart.
    ok = ok && !std::ferror(f);
    std::fclose(f);
    if (ok) bytes.swap(out);
    return ok;
}

bool LoadPictureFile(const std::string& path, Picture& picture, std::string& error) {
    const bool lbm = EndsWithBlind(path, ".lbm"), shp = EndsWithBlind(path, ".shp");
    if (!lbm && !shp) {
        error = "Unknown picture file extension";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kMaxPictureFile)) {
        error = "Cannot open file " + path;
        return false;
    }
    return lbm ? LoadLbmPicture(bytes, picture, error)
               : LoadShpPicture(bytes, WantedShapeImage, uint8_t(transparentColour), picture, error);
}

} // namespace oobeditor
