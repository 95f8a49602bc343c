// A grid of text cells, as the utility's string grids hold them: row 0 the titles, row r + 1 the
// record r. The forms show such a grid; the rule code reads and writes its cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scenutil {

inline constexpr int kUnits = 1000;

class Grid {
  public:
    Grid(int rows, int columns) : columns_(columns), cells_(size_t(rows) * size_t(columns)) {}
    int Rows() const { return int(cells_.size() / size_t(columns_)); }
    int Columns() const { return columns_; }
    // A cell outside the grid reads empty and takes no text.
    const std::string& Cell(int column, int row) const;
    void SetCell(int column, int row, std::string text);
    void Clear();

  private:
    int columns_;
    std::vector<std::string> cells_;
};

// A cell's text as a whole number: optional blanks, an optional sign, digits, optional blanks, and
// within 32 bits; false for anything else.
bool ParseWholeNumber(const std::string& text, int32_t& value);
// Lower-cased copy (ASCII letters).
std::string Lower(std::string text);
// Blanks off both ends.
std::string Trim(const std::string& text);

} // namespace scenutil
