/*
 * Turns the editor's small line-based text files into settings and palettes, and settings back
 * into text. Both readers take their lines from ReadTextLines and their numbers from
 * LeadingIntegers, and find each value by its line number, so the order of lines is the format. A
 * line or number that is not there leaves the default or the former value in place and is no
 * failure. The folder functions only work out where these files lie, apart from UserEditorFolders,
 * which also makes folders.
 */
#include "tools/shapeeditor/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/forms/userfolders.h"
#include "platform/winsys/files.h"

namespace shapeeditor {

namespace {

// Text files of the editor are a few kilobytes.
constexpr size_t kMaxTextFile = size_t(1) << 20;

// The leading integers of a line, as "%d %d ..." reads them: stops at the first that is not there.
std::vector<long> LeadingIntegers(const std::string& line, size_t wanted) {
    std::vector<long> out;
    // strtol skips blanks before a number, so "12 7x" with two wanted gives 12 and 7, while "5,6"
    // gives only 5.
    const char* p = line.c_str();
    while (out.size() < wanted) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        out.push_back(v);
        p = end;
    }
    return out;
}

// strtol already stops at the ends of long, so a huge number such as 99999999999 ends up here as
// 1000000 instead of wrapping in the cast to int.
int ClampInt(long v) {
    return int(std::clamp<long>(v, -1000000, 1000000));
}

} // namespace

bool ReadTextLines(const std::string& path, size_t maxChars, std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes) || bytes.size() > kMaxTextFile) return false;
    lines.clear();
    std::string line;
    // Tells a last line without a line end from nothing after the last one: "a\nb" gives two
    // lines, "a\n" only one.
    bool open = false;
    for (uint8_t c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            continue;
        }
        open = true;
        // A carriage return is dropped wherever it stands, and characters past maxChars are
        // dropped too, not carried into a further line, so line numbers stay true.
        if (c != '\r' && line.size() < maxChars) line.push_back(char(c));
    }
    if (open) lines.push_back(line);
    return true;
}

std::string TrimTrailingBlanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string BareFileName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

EditorSettings ReadEditorSettings(const std::string& path) {
    EditorSettings s;
    std::vector<std::string> lines;
    if (!ReadTextLines(path, 255, lines) || lines.empty()) return s;
    const std::vector<long> flag = LeadingIntegers(lines[0], 1);
    s.flag = flag.empty() ? 0 : ClampInt(flag[0]);
    if (s.flag == 0) return s;
    if (lines.size() > 1) s.startPalette = TrimTrailingBlanks(lines[1]);
    if (lines.size() > 2) s.secondPalette = TrimTrailingBlanks(lines[2]);
    // Place w stands on lines[3 + w], the fifth on lines[7]; a shorter file leaves the remaining
    // places at 0, 0.
    for (size_t w = 0; w < s.places.size() && 3 + w < lines.size(); ++w) {
        const std::vector<long> v = LeadingIntegers(lines[3 + w], 2);
        if (v.size() > 0) s.places[w].left = ClampInt(v[0]);
        if (v.size() > 1) s.places[w].top = ClampInt(v[1]);
    }
    return s;
}

EditorFolders EditorFoldersIn(const std::string& folder) {
    return {folder, folder, winsys::PathIn(folder, kSettingsFileName)};
}

EditorFolders UserEditorFolders(const std::string& programFolder) {
    EditorFolders f;
    f.program = programFolder;
    f.work = forms::UserDataFolder(kUserFolderName);
    for (const char* sub : {"source", "dest"})
        forms::MakeFolders(f.work + "/" + sub);
    f.settings = forms::UserSettingsFile(kSettingsFileName, winsys::PathIn(programFolder, kSettingsFileName));
    return f;
}

bool WriteEditorSettings(const std::string& path, const EditorSettings& s) {
    // The order must match ReadEditorSettings, and a name must hold no line break, or all that
    // follows it would be read one line off.
    std::string text = std::to_string(s.flag) + "\r\n" + s.startPalette + "\r\n" + s.secondPalette + "\r\n";
    for (const WindowPlace& p : s.places)
        text += std::to_string(p.left) + " " + std::to_string(p.top) + "\r\n";
    return winsys::WriteFileAtomic(path, text.data(), text.size());
}

bool ReadPaletteText(const std::string& path, std::array<Rgb, 256>& palette) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, 127, lines)) return false;
    long count = 0;
    if (lines.size() > 2) {
        const std::vector<long> n = LeadingIntegers(lines[2], 1);
        count = n.empty() ? 0 : std::clamp<long>(n[0], 0, 256);
    }
    for (long i = 0; i < count && size_t(3 + i) < lines.size(); ++i) {
        const std::vector<long> c = LeadingIntegers(lines[size_t(3 + i)], 3);
        // A bad line is skipped but still uses up its index, so the entries after it keep their
        // positions.
        if (c.size() < 3) continue;
        auto component = [](long v) { return uint8_t(std::clamp<long>(v, 0, 255)); };
        palette[size_t(i)] = {component(c[0]), component(c[1]), component(c[2])};
    }
    return true;
}

} // namespace shapeeditor
