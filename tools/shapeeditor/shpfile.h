// The shape file editor's reading and writing of shape files: the image table, image heads and
// palettes, decoding into a fixed canvas, matching bitmap colours to the palette, coding a picture
// into rows, the one-image work files, and replacing or appending an image in a copy of the current
// file. The row codes are the graphics library's own (platform/gfx/shape.h), so what the editor
// writes the game reads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shapeeditor {

inline constexpr uint32_t kMaxImages = 10000;
inline constexpr int kCanvasColumns = 839, kCanvasRows = 649;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb TransparentColour = {255, 225, 225};

// The current file's table.
struct ShapeIndexTable {
    std::string path;
    uint32_t count = 0;
    std::vector<uint32_t> imageOffsets, paletteOffsets; // count entries each
};
// The head of the image read last, in file order.
struct ImageHead {
    uint16_t lastRow = 0;    // A: the frame's height - 1
    uint16_t lastColumn = 0; // B: the frame's width - 1
    uint32_t offsets = 0;    // X offset in the low 16 bits, Y in the high
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct ShapeCanvas {
    std::vector<uint8_t> pixels =
        std::vector<uint8_t>(size_t(kCanvasColumns) * kCanvasRows, 255); // 255 transparent
    int currentColumn = 0;
    int columnsUsed = 0, rowsUsed = 0; // the largest column and row written + 1
    uint8_t& At(int column, int row) { return pixels[size_t(row) * kCanvasColumns + size_t(column)]; }
};
// The bitmap last imported, rows counted from the top.
struct BitmapBuffer {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // width x height
};

extern ShapeIndexTable ShapeIndex;
extern ImageHead gImageHead;
extern ShapeCanvas gCanvas;
extern std::array<Rgb, 256> BasePalette;    // components 0..255
extern std::array<Rgb, 256> WorkingPalette; // what the decoded image is shown in
extern BitmapBuffer gBitmap;
// The option boxes of the main window that these operations read: "Use Full Pal", "KF-No Flash" and
// "Use Old Header".
extern bool useFullPalette, kfNoFlash, useOldHeader;
// Where the work files "New_shp.sdf", "New_shp.shp" and "~temp.shp" are written: the work folder the
// program was given (the user's own), never the process's current one nor the program's folder.
extern std::string workFolder;

// The built-in palette: entry 0 black, 1..11 a grey ramp, 12..15 the editor's own colours, the others
// the game's.
std::array<Rgb, 256> BuiltInPalette();

// The whole file (at most 256 MB), or false when it cannot be read; shows nothing.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
// The whole file, or false (with the box "Could not open file <path>.") when it cannot be read.
bool ReadShapeFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

enum class IndexResult { Loaded, CannotOpen, TooManyImages, TableBeyondFile };
// Fills ShapeIndex from the file and gives the largest A and B of its images (heads that lie past
// the file count for neither). A count above 10000 or a table longer than the file is refused with
// ShapeIndex unchanged; the caller reports those.
IndexResult ReadShapeIndex(const std::string& path, int& maxLastRow, int& maxLastColumn);
// The head of image (from 0) of the file's bytes into gImageHead; false when the image is not in
// ShapeIndex or its head lies past the file.
bool ReadImageHead(const std::vector<uint8_t>& file, int image);
// 1, nothing changed, when the image is not below the count; otherwise WorkingPalette is all black
// and then takes the image's palette block (components times 4, a component above 63 read as 63;
// entries cut off by the end of the file are not read) and 0 is returned.
int ReadImagePalette(const std::vector<uint8_t>& file, int image);
// The palette Show, the collage and the header fixer use: BasePalette when the image has no palette
// or "Use Full Pal" is checked, else the image's own.
void ChooseDisplayPalette(const std::vector<uint8_t>& file, int image);
// Whether gImageHead is one the editor decodes: Left in -100..641, Top in -100..481.
bool HeadIsDecodable(const ImageHead& head);
// Decodes the rows of the image (gImageHead must be its head) into gCanvas, which it clears first;
// pixels outside the canvas are dropped. False when the image is not in the table.
bool DecodeImageRows(const std::vector<uint8_t>& file, int image);

void ClearCanvas();
// Stores the value at (current column, row), advances the column and keeps the used counts.
void PutCanvasPixel(int row, uint8_t value);

// The BasePalette index nearest to a colour (sum of the three differences, the lowest index on a
// tie), 255 for TransparentColour, never 255 otherwise; with "KF-No Flash" the cycling entries
// 112..127 and 224..254 are not chosen.
uint8_t NearestColourIndex(uint8_t red, uint8_t green, uint8_t blue);

// The rows Top..Bottom of the canvas coded from Left to Right, each ending with its 0 code.
std::vector<uint8_t> EncodeImageRows();
// gBitmap into gCanvas and gImageHead, then the work files "New_shp.sdf" (head and rows) and
// "New_shp.shp" (a one-image shape file with a palette block of entries 0..239 of BasePalette in the
// files' 0..63 components). False, with a box, when the bitmap has no pixel of another colour than
// TransparentColour or a file cannot be written. shown is called once the canvas holds the image,
// before the files are written.
bool ConvertBitmapToImage(const std::function<void()>& shown = {});
// "Bignew.shp" beside the current file: a copy of it with image k (from 0) replaced by "New_shp.sdf",
// later images and palettes moved by the difference in length. False, with a box, when the image is
// not in ShapeIndex, a file cannot be read or written or the table does not fit the file.
bool ReplaceImage(int image);
// "Bignew.shp" beside the current file: a copy of it with "New_shp.sdf" as a new last image sharing
// the last image's palette. False, with a box, as ReplaceImage, and for a file of 10000 images.
bool AppendImage();
// The first image offset after entry k, scanning forward, that is larger than image k's; 0 when none.
uint32_t NextLargerImageOffset(int image);

} // namespace shapeeditor
