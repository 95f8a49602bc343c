// Texts of the cost calculator: its grids of text cells, and numbers to and from text. The grids
// are the calculator's tables: the unit rules read the weapon values back from their cells, so
// they see each value as its text gives it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace unitcost {

class TextGrid {
  public:
    TextGrid(int rows, int columns)
        : rows_(rows), columns_(columns), cells_(size_t(rows) * size_t(columns)) {}
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Cells outside the grid read as empty and ignore writes.
    const std::string& Cell(int row, int column) const;
    void Set(int row, int column, std::string text);
    void Set(int row, int column, int64_t value) { Set(row, column, std::to_string(value)); }

  private:
    int rows_, columns_;
    std::vector<std::string> cells_;
};

// A float as the calculator writes it: at most 15 significant digits, trailing zeros dropped, the
// exponent form ("4E-6", "1.5E20") below 0.00001 and from 10^15 on.
std::string FloatText(double value);
// The text as a number: optional blanks around it, a sign, digits with one '.', an exponent; false
// for anything else (an empty text, "1,5", "inf").
bool ParseFloat(const std::string& text, double& value);
bool ParseSingle(const std::string& text, float& value);
// A whole number in 32 bits, optional blanks and sign; false for anything else.
bool ParseInt(const std::string& text, int32_t& value);

// A 15-byte name field up to its first zero byte, as "%.15s" prints it.
std::string NameText(const char* field);
// The text without leading and trailing characters up to the blank (control characters too).
std::string Trimmed(const std::string& text);

} // namespace unitcost
