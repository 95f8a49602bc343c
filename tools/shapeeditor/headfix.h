// The header fixer's work on one image: its rows decoded as they are stored, whatever the head says,
// a head proposed from what was measured, the two shifts of the box, and the head written back into
// the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {

// The eight values of a head as the fixer shows them.
enum HeadField { kXSize, kYSize, kXOffs, kYOffs, kLeft, kTop, kRight, kBottom };
using HeadValues = std::array<int, 8>;

// "X Size" is A, "Y Size" B, "X Offs" the low half of the offsets word unsigned, "Y Offs" its high half
// signed, then the box.
HeadValues HeadValuesOf(const ImageHead& head);

struct RawRows {
    int width = 0;  // the largest number of pixels a row reached
    int height = 0; // the end-of-row codes read
};
// The codes after the head of image (from 0) into gCanvas from (0, 0), a new row at each end-of-row
// code, until the file ends or, for any image but the last of the table, a code would lie at or past
// the next image's offset. Pixels outside the canvas are dropped.
RawRows RawDecodeRows(const std::vector<uint8_t>& file, int image);

// The old head with Right and Bottom taken from the stored rows: width - |Left| - 1 and
// height - |Top| - 1.
HeadValues ProposedHead(const HeadValues& old, const RawRows& rows);
// The horizontal arrows move the box by one column: right while New Right is above 0, left while New
// Left is below 0. The vertical ones move Top and Bottom together without a limit.
void ShiftBoxHorizontally(int& left, int& right, bool rightArrow);
void ShiftBoxVertically(int& top, int& bottom, bool upArrow);

// The 24-byte head of image number (counted from 1) of the file written in place: the first four
// values as their low 16 bits, the box as 32-bit values; nothing else changes. The file as it was is
// kept as "<file>.bak" first. False with a box when the image is not in the file's table, the file
// cannot be read, or the backup or the file cannot be written (then the file is as it was).
bool WriteImageHead(const std::string& path, int number, const HeadValues& values);
// The name of the copy kept before a file is replaced.
std::string BackupPath(const std::string& path);

} // namespace shapeeditor
