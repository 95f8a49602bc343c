// Text grids and the cell number rule.
#include "tools/scenutil/grid.h"

#include <cctype>
#include <limits>

namespace scenutil {

// Returns a reference, so a position outside the grid needs a string that outlives the call, hence
// the static one. Cells lie row after row: with 15 columns, column 2 of row 3 is cell 47.
const std::string& Grid::Cell(int column, int row) const {
    static const std::string kNone;
    if (column < 0 || column >= columns_ || row < 0 || row >= Rows()) return kNone;
    return cells_[size_t(row) * size_t(columns_) + size_t(column)];
}

void Grid::SetCell(int column, int row, std::string text) {
    if (column < 0 || column >= columns_ || row < 0 || row >= Rows()) return;
    cells_[size_t(row) * size_t(columns_) + size_t(column)] = std::move(text);
}

// Empties the texts but keeps the cells, so Rows() stays the same.
void Grid::Clear() {
    for (std::string& c : cells_)
        c.clear();
}

// value is written only on success, so a caller can keep its old number when the text is rejected.
bool ParseWholeNumber(const std::string& text, int32_t& value) {
    const std::string t = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        v = v * 10 + (t[i] - '0');
        // Stopping here keeps v far from overflowing on long digit strings. The extra 1 lets
        // 2147483648 through for "-2147483648"; without the minus sign it fails the range check
        // below.
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = int32_t(v);
    return true;
}

std::string Lower(std::string text) {
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace scenutil
