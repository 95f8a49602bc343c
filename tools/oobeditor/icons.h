// Unit icons in the OOB editor: the shape icon reader (one image of an "Icon%.4d.shp" file of the
// graphics folder as a bitmap), the icon table, the class kinds and the nations' icon styles, and the
// two lookups that choose the shape of a unit's icon.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/common/iconshapes.h"
#include "tools/oobeditor/pictures.h"

namespace oobeditor {

inline constexpr int kUnitIcons = kIconCount;
// Shape numbers; a negative turret: the icon has no turret image.
using IconShapes = IconShapePair;
extern const std::array<IconShapes, kUnitIcons> UnitIconTable;
extern const std::array<uint8_t, 256> ClassKindTable;  // kinds 1..7 (a 0 reads as 1)
extern const std::array<uint8_t, 100> NationIconStyle; // styles 0..3
// The built-in palette of every shape image (red, green, blue); the files' own palettes are not read.
extern const std::array<std::array<uint8_t, 3>, 256> ShapePalette;

// The entry the shape reader takes from a file's image table, counted from 0 (0 at start); a lookup
// sets it to shape number mod 100 + 1 before it loads the file.
extern uint8_t WantedShapeImage;
// The graphics folder the lookups find "Icon%.4d.shp" in: the game folder's "game data/graphics".
extern std::string graphicsFolder;

// The shape reader: entry `entry` of the file's image table (the first 255 entries are read) as an
// 8-bit bitmap in ShapePalette of the head's second value by its first, transparent the colour given
// wherever the image has no pixel. False with error "Invalid file" (no "1.10" version text, or a
// head that lies past the file), "required icon not available" (no such entry) or "Stream read
// error" (the file ends inside its table).
bool LoadShpPicture(const std::vector<uint8_t>& file, int entry, uint8_t transparent, Picture& picture,
                    std::string& error);

// Kind 1..7 of a unit class; 1 for a class above 255.
int UnitClassKind(int unitClass);
// The file of a shape number: graphicsFolder + "Icon" + shape div 100 with four digits + ".shp".
std::string IconFilePath(int shape);
// The hull (turret false) or turret image of the icon (at most 8383): false, the picture unchanged,
// when the icon has no such image or its file is missing. A file that exists but cannot be read
// throws the reader's error as IconReadError.
struct IconReadError {
    std::string message;
};
bool LoadIconImage(Picture& picture, int icon, bool turret);
// The figure of a unit of class kind 4 or 5 by its class, men and nation: false without loading for
// the classes 49, 187 and 188, other kinds and a unit without men.
bool LoadInfantryIcon(Picture& picture, int unitClass, int men, int nation);
// The shape number LoadInfantryIcon takes, or -1 when it takes none.
int InfantryIconShape(int unitClass, int men, int nation);

} // namespace oobeditor
