/*
 * Computes texts, numbers and positions for the editor's windows without drawing. The functions
 * stand alone; only CollageLayout keeps state, so its images must be passed to Next in display
 * order.
 */
#include "tools/shapeeditor/editor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {

std::string EditLabelText(const std::string& path) {
    if (path.size() <= 33) return "Editing: " + path;
    return "Editing: " + path.substr(0, 12) + "..." + path.substr(path.size() - 19);
}

std::string MemoFileName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return (cut == std::string::npos ? path : path.substr(cut + 1)).substr(0, 15);
}

std::optional<int> ParseDecimalInteger(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    const std::string t = text.substr(a, b - a);
    size_t digits = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    // Refuses empty text and a lone sign.
    if (digits == t.size()) return std::nullopt;
    for (size_t i = digits; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would refuse a good number.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno != 0 || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return int(v);
}

std::string ConversionErrorText(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}

CollageLayout::Place CollageLayout::Next(int lastRow, int lastColumn) {
    // The image is lastColumn + 1 wide, plus one free column: last column 59 moves the next image
    // by 61.
    int next = x_ + lastColumn + 2;
    // An image that does not fit behind the others starts the next band, whose height counts it.
    if (next >= kCanvasColumns && x_ > 0) {
        y_ += band_ + 1;
        bottom_ = y_ + lastRow + 1;
        x_ = 0;
        next = lastColumn + 2;
        band_ = 0;
    }
    // The tallest image so far sets where the next band starts.
    band_ = std::max(band_, lastRow + 1);
    Place p{x_, y_, bottom_ < kCanvasRows};
    x_ = next;
    return p;
}

bool CollageLayout::Full() const {
    return bottom_ >= kCanvasRows;
}

} // namespace shapeeditor
