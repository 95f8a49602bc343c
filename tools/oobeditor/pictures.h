// The OOB editor's pictures: its LBM reader and shape icon reader each turn a file into a whole BMP
// file in memory, which the picture boxes of its forms show. Loading a file by name goes through
// the reader its extension names, as a picture box's loading does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oobeditor {

// The folder of the numbered unit pictures: the game folder's "game data/pictures".
extern std::string picturesFolder;

// A picture box's content. The forms show it in 24-bit colour (forms::ImageFromBmp).
struct Picture {
    std::vector<uint8_t> bmp; // a whole 8-bit BMP file; empty when the picture holds nothing
    bool Empty() const { return bmp.empty(); }
};

// The LBM reader: an IFF ILBM or PBM file to an 8-bit bitmap with the file's colour map. False with
// error set to "Invalid file", "Only supports 8 bit planes", "unsupported compression algorithm" or
// "Stream read error" (the file ends inside a header) when it cannot be read; picture is left alone.
bool LoadLbmPicture(const std::vector<uint8_t>& file, Picture& picture, std::string& error);

// Loads a ".lbm" or ".shp" file (any letter case) into picture through its reader: true when it was
// read; false with error set when the reader refused it or the file cannot be opened.
bool LoadPictureFile(const std::string& path, Picture& picture, std::string& error);

// The whole file, or false when it cannot be opened or is larger than limit bytes.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit);

} // namespace oobeditor
