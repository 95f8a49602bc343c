// What the shape editor's windows compute without drawing: the texts of the main window, the number
// rule of its boxes, the collage layout and the palette swatches.
#pragma once

#include <optional>
#include <string>

namespace shapeeditor {

// The program's name: its title, and the caption of its conversion error boxes.
inline constexpr const char* kProgramName = "Spritewright";

// "Editing: " and the path, or for a path of more than 33 characters its first 12, "..." and its last
// 19.
std::string EditLabelText(const std::string& path);
// The at most 15 characters after the path's last separator.
std::string MemoFileName(const std::string& path);

// A decimal integer of 32 bits (blanks around it and one sign allowed); nothing for any other text.
std::optional<int> ParseDecimalInteger(const std::string& text);
// The conversion error of a box that holds no such integer.
std::string ConversionErrorText(const std::string& text);

// Images tiled left to right and top to bottom in bands over the canvas, each one pixel apart from
// the next.
class CollageLayout {
  public:
    struct Place {
        int x = 0, y = 0;
        bool drawn = false; // false once the band starts below the canvas
    };
    // The place of the next image of last row A and last column B.
    Place Next(int lastRow, int lastColumn);
    // No image placed yet in the first band.
    bool AtStart() const { return x_ == 0 && y_ == 0; }
    // The last band placed begins below the canvas.
    bool Full() const;

  private:
    int x_ = 0, y_ = 0, bottom_ = 0, band_ = 0;
};

// The swatch cell of the palette view for entry i (0..253): its number counted row by row, 13 to a
// row, or -1 when the entry is not shown. Entry 0 takes cell 0; the others that are not black follow
// in order.
template <class Palette> int PaletteCell(const Palette& palette, int entry) {
    if (entry == 0) return 0;
    if (entry < 0 || entry > 253) return -1;
    const auto& e = palette[size_t(entry)];
    if (e.r + e.g + e.b == 0) return -1;
    int cell = 0;
    for (int i = 1; i <= entry; ++i) {
        const auto& c = palette[size_t(i)];
        if (c.r + c.g + c.b != 0) ++cell;
    }
    return cell;
}

} // namespace shapeeditor
