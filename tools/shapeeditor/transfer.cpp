/*
 * Copies the coded record of one image over that of another image in a second shape file and moves
 * the offsets behind it, driven by rows of a comma-separated script. LoadScript fills the rows,
 * RunTransfer picks which to run, and TransferImage does one of them: it checks folder, names and
 * numbers, reads both files, builds the new destination in memory and only then writes. The rows
 * are not unpacked to pixels; WalkRows steps through their codes to measure a record and to
 * exchange its colour values.
 */
#include "tools/shapeeditor/transfer.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/forms/messages.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"
#include "tools/shapeeditor/editor.h"
#include "tools/shapeeditor/headfix.h"
#include "tools/shapeeditor/settings.h"

namespace shapeeditor {

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kHeadBytes = 24;

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void SetU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

void Refuse(const std::string& text, const char* caption) {
    forms::ErrorBox(text, caption);
}

// The byte length of the coded rows that follow a head at `at`, walked as the decoder walks them:
// Top (0 when Top is negative) to the last row, each ended by its end-of-row code. With out, the codes
// are appended there and every pixel value goes through map. Nothing when the file ends first.
std::optional<size_t> WalkRows(const Bytes& f, size_t head, Bytes* out,
                               const std::function<uint8_t(uint8_t)>& map) {
    // The caller must have checked that the 24 head bytes lie in the file, as HeadAt does. A
    // negative top moves the count to start at 0: top -3 and bottom 4 walk rows 0 to 7. A bottom
    // less than top gives no rows and a length of 0.
    const int32_t top = int32_t(U32(f.data() + head + 12)), bottom = int32_t(U32(f.data() + head + 20));
    const long long first = top < 0 ? 0 : top;
    const long long last = top < 0 ? (long long)bottom - top : bottom;
    size_t at = head + kHeadBytes;
    // Every row takes at least its end code, so the walk ends with the file at the latest.
    for (long long row = first; row <= last; ++row) {
        for (;;) {
            if (at >= f.size()) return std::nullopt;
            const uint8_t code = f[at++];
            if (out) out->push_back(code);
            if (code == 0) break;
            // Code 1 and the even codes carry one operand, the other odd codes (code - 1) / 2:
            // code 6 has one, code 5 has two. The operand of code 1 is a skip and not a colour, so
            // it bypasses map below.
            const size_t operands = code == 1 || code % 2 == 0 ? 1 : size_t(code - 1) / 2;
            if (f.size() - at < operands) return std::nullopt;
            for (size_t i = 0; i < operands; ++i, ++at)
                if (out) out->push_back(code == 1 ? f[at] : map(f[at]));
        }
    }
    return at - head - kHeadBytes;
}

struct ShapeFileText {
    std::string shown; // "source/<name>.shp", as the labels and boxes name it
    std::string path;
};

// The file's place under folder/<sub>, or nothing when the name is not plain or the path would leave
// that folder.
std::optional<ShapeFileText> ScriptFile(const std::string& folder, const char* sub, const std::string& name) {
    if (!IsPlainBaseName(name)) return std::nullopt;
    ShapeFileText t{std::string(sub) + "/" + name + ".shp",
                    winsys::PathIn(folder, std::string(sub) + "/" + name + ".shp")};
    // A plain name can still be a link that leads elsewhere, so the finished path is tested as
    // well.
    if (!winsys::PathIsInside(t.path, winsys::PathIn(folder, sub))) return std::nullopt;
    return t;
}

// Where image k's head lies in a file of count images, checked against the file; nothing when the
// table entry, the head or the image's place before the table's end says the file is damaged.
std::optional<size_t> HeadAt(const Bytes& f, uint32_t count, int k) {
    if (8 + 8 * (size_t(k) + 1) > f.size()) return std::nullopt;
    const size_t at = U32(f.data() + 8 + 8 * size_t(k));
    // The size test must come before the unsigned subtraction, which would wrap otherwise. As the
    // head has to lie behind the whole table, TransferImage finds every table entry in the part it
    // copies ahead of the head.
    if (at < 8 + 8 * size_t(count) || at > f.size() || f.size() - at < kHeadBytes) return std::nullopt;
    return at;
}

} // namespace

ScriptRow ParseScriptLine(const std::string& line) {
    ScriptRow row;
    size_t at = 0;
    for (size_t c = 0; c < 4 && at < line.size(); ++c) {
        const size_t comma = line.find(',', at);
        const size_t end = comma == std::string::npos ? line.size() : comma;
        row[c] = line.substr(at, std::min<size_t>(end - at, 127));
        at = comma == std::string::npos ? line.size() : comma + 1;
    }
    size_t end = at;
    // The byte value decides: a minus sign lies just above the comma and stays, while blanks,
    // quotes and a plus sign end the cell. The cast keeps bytes from 128 up from counting as
    // negative.
    while (end < line.size() && uint8_t(line[end]) > uint8_t(','))
        ++end;
    if (at < line.size()) row[kSourceImage] = line.substr(at, end - at);
    return row;
}

bool LoadScript(const std::string& path, TransferScript& script) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, 127, lines)) return false;
    int row = 1;
    for (size_t i = 0; i < lines.size() && row <= kScriptRows; ++i, ++row)
        script[size_t(row)] = ParseScriptLine(lines[i]);
    // Without this, a short script would run on into rows left by a longer one. After four lines
    // the clearing starts at row 5 and stops at the first row without a destination file; rows
    // beyond that stay.
    for (; row <= kScriptRows && !script[size_t(row)][kDestFile].empty(); ++row)
        script[size_t(row)] = ScriptRow{};
    return true;
}

bool RowIsComplete(const ScriptRow& row) {
    return !row[kDestFile].empty() && !row[kDestImage].empty() && !row[kSourceFile].empty() &&
           !row[kSourceImage].empty();
}

bool SaveScript(const std::string& path, const TransferScript& script) {
    std::string text;
    for (int r = 1; r <= kScriptRows && RowIsComplete(script[size_t(r)]); ++r) {
        const ScriptRow& row = script[size_t(r)];
        text += row[0] + "," + row[1] + "," + row[2] + "," + row[3] + "," + row[4] + "\r\n";
    }
    return winsys::WriteFileAtomic(path, text.data(), text.size());
}

bool IsPlainBaseName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.'))
            return false;
    return true;
}

uint8_t NearestBaseIndex(uint8_t red, uint8_t green, uint8_t blue) {
    int best = 0, bestDistance = 1 << 30;
    // Index 255 is left out because it means transparent: a colour mapped to it would become a
    // hole. The start distance lies above the largest possible sum, 765, so some entry is always
    // taken.
    for (int i = 0; i < 255; ++i) {
        const Rgb& e = BasePalette[size_t(i)];
        const int d = std::abs(red - e.r) + std::abs(green - e.g) + std::abs(blue - e.b);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return uint8_t(best);
}

TransferResult TransferImage(const ScriptRow& row, const TransferSettings& settings, TransferLabels& labels) {
    constexpr const char* kFileError = "File Error";
    constexpr const char* kInputError = "Input Error";
    std::error_code ec;
    if (settings.folder.empty() || !std::filesystem::is_directory(winsys::ResolvePath(settings.folder), ec)) {
        Refuse("Could not set path " + settings.folder + ". Aborting.", kFileError);
        return TransferResult::Failed;
    }
    const auto source = ScriptFile(settings.folder, "source", row[kSourceFile]);
    const auto dest = ScriptFile(settings.folder, "dest", row[kDestFile]);
    for (const auto& [file, name] :
         {std::pair{&source, &row[kSourceFile]}, std::pair{&dest, &row[kDestFile]}})
        if (!*file) {
            Refuse(*name + " is not a plain file name. Aborting.", kInputError);
            return TransferResult::Failed;
        }
    // Set this early, the source's name reaches the caller even when a later check fails; the icon
    // number is added only after success.
    labels.from = source->shown;
    const std::optional<int> s = ParseDecimalInteger(row[kSourceImage]);
    const std::optional<int> d = ParseDecimalInteger(row[kDestImage]);
    if (!s || !d) {
        forms::ErrorBox(ConversionErrorText(!s ? row[kSourceImage] : row[kDestImage]), kProgramName);
        return TransferResult::NotANumber;
    }
    if (*s < 0) {
        Refuse("Icon " + std::to_string(*s) + " does not exist. Aborting.", kInputError);
        return TransferResult::Failed;
    }
    if (*d < 0) {
        Refuse("Icon " + std::to_string(*d) + " does not exist in " + dest->shown, kInputError);
        return TransferResult::Failed;
    }

    Bytes src;
    if (!ReadFileBytes(source->path, src)) {
        Refuse("Could not open " + source->shown + ". Aborting.", kFileError);
        return TransferResult::Failed;
    }
    const uint32_t srcCount = src.size() >= 8 ? U32(src.data() + 4) : 0;
    // Negative numbers were refused above, so the cast keeps the value. A file shorter than 8
    // bytes counts as having no images, which refuses every number.
    if (uint32_t(*s) >= srcCount) {
        Refuse("Icon " + std::to_string(*s) + " of " + std::to_string(srcCount) +
                   " does not exist. Aborting.",
               kInputError);
        return TransferResult::Failed;
    }
    auto damaged = [&](const ShapeFileText& f, int k) {
        Refuse("Icon " + std::to_string(k) + " of " + f.shown + " lies outside the file. Aborting.",
               kFileError);
        return TransferResult::Failed;
    };
    const std::optional<size_t> srcHead = HeadAt(src, srcCount, *s);
    if (!srcHead) return damaged(*source, *s);
    // image becomes the complete new record: the head copied unchanged here, then the codes that
    // WalkRows appends. Re-mapping changes values but not the number of bytes.
    Bytes image(src.begin() + long(*srcHead), src.begin() + long(*srcHead + kHeadBytes));
    const auto remap = [&](uint8_t v) {
        // Index 255 is the transparent one in every palette.
        if (!settings.twoPalettes || v == 255) return v;
        const Rgb& c = settings.palette[v];
        return NearestBaseIndex(c.r, c.g, c.b);
    };
    if (!WalkRows(src, *srcHead, &image, remap)) return damaged(*source, *s);

    labels.to = dest->shown;
    Bytes dst;
    if (!ReadFileBytes(dest->path, dst)) {
        Refuse("Could not open " + dest->shown + ". Aborting.", kFileError);
        return TransferResult::Failed;
    }
    const uint32_t dstCount = dst.size() >= 8 ? U32(dst.data() + 4) : 0;
    if (uint32_t(*d) >= dstCount) {
        Refuse("Icon " + std::to_string(*d) + " does not exist in " + dest->shown, kInputError);
        return TransferResult::Failed;
    }
    const std::optional<size_t> o = HeadAt(dst, dstCount, *d);
    if (!o) return damaged(*dest, *d);
    // With no output the walk only measures. Palette data behind the rows is not part of this
    // length and so stays in the file.
    const std::optional<size_t> oldRows = WalkRows(dst, *o, nullptr, remap);
    if (!oldRows) return damaged(*dest, *d);
    const size_t oldLength = kHeadBytes + *oldRows;

    const std::string tmp = winsys::PathIn(settings.folder, "TransTmp.sdf");
    // The record is written out but not read back; the steps below go on from image in memory.
    if (!winsys::WriteFileAtomic(tmp, image.data(), image.size())) {
        Refuse("Couldn't open temp file " + tmp + ". Aborting.", kFileError);
        return TransferResult::Failed;
    }
    Bytes rebuilt(dst.begin(), dst.begin() + long(*o));
    rebuilt.insert(rebuilt.end(), image.begin(), image.end());
    rebuilt.insert(rebuilt.end(), dst.begin() + long(*o + oldLength), dst.end());
    const long long delta = (long long)image.size() - (long long)oldLength;
    // Only offsets past the replaced head move. If a 40 byte record at 100 gives way to one of 52,
    // delta is 12: an entry of 100 stays and one of 140 becomes 152. A shorter record gives a
    // negative delta, hence the signed sum.
    for (uint32_t i = 0; i < dstCount; ++i)
        for (size_t field : {8 + 8 * size_t(i), 12 + 8 * size_t(i)}) {
            const uint32_t v = U32(rebuilt.data() + field);
            if (v > *o) SetU32(rebuilt.data() + field, uint32_t((long long)v + delta));
        }
    // dst still holds the bytes as read, so the backup is the old file. It has to be written
    // before the destination is replaced; if that fails, the destination is left alone.
    const std::string backup = BackupPath(dest->path);
    if (!winsys::WriteFileAtomic(backup, dst.data(), dst.size())) {
        Refuse("Could not open " + BackupPath(dest->shown) + ". Aborting.", kFileError);
        return TransferResult::Failed;
    }
    if (!winsys::WriteFileAtomic(dest->path, rebuilt.data(), rebuilt.size())) {
        Refuse("Could not open bignew.shp. Aborting.", kFileError);
        return TransferResult::Failed;
    }
    labels.from = source->shown + " Icon " + std::to_string(*s);
    labels.to = dest->shown + " Icon " + std::to_string(*d);
    return TransferResult::Done;
}

int RunTransfer(const TransferScript& script, int currentRow, bool autoMode, const TransferSettings& settings,
                TransferLabels& labels, const std::function<void()>& repaint) {
    int done = 0;
    // Outside auto mode a currentRow of 0 runs nothing, as row 0 is no script row.
    for (int row = autoMode ? 1 : currentRow; row >= 1 && row <= kScriptRows; ++row) {
        if (!RowIsComplete(script[size_t(row)])) break;
        const TransferResult r = TransferImage(script[size_t(row)], settings, labels);
        if (repaint) repaint();
        if (r == TransferResult::NotANumber) break;
        // A Failed row is not counted, but auto mode goes on to the next one.
        if (r == TransferResult::Done) ++done;
        if (!autoMode) break;
    }
    return done;
}

} // namespace shapeeditor
