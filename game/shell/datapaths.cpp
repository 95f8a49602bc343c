// Data paths, whole-file loaders, the screen shape set and pictures.
#include "game/shell/datapaths.h"

#include <cstdarg>
#include <cstring>
#include <strings.h>

#include "game/common/upcalls.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

// Loads data files whole into heap blocks and puts shapes, pictures and notices on the screen
// panes. Loaders build a path, refuse one too long for its buffer, and return null on failure; a
// new block is otherwise the caller's to free. One shape set outlives the calls: gScreenShapes,
// with its name kept beside it, which LoadShapeFile replaces and FreeScreenShapes drops. Pictures
// go through pane 6, which is redefined for each one, while frames and notices are drawn in pane
// 5.
void* gScreenShapes = nullptr;
char gScreenShapesName[120];
PicturePos gUnitPicturePos = {240, 40};

namespace {

// IsShiftKeyDown reports false until EnableShiftKeyTest sets this; nothing clears it again.
bool gShiftKeyTest = false;

// Formats a path into a buffer of the given size; false when it would not fit.
bool BuildPath(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
bool BuildPath(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out, size, format, args);
    va_end(args);
    // vsnprintf returns the full length without the terminator, so 119 characters fit a 120-byte
    // buffer and 120 do not.
    return n >= 0 && size_t(n) < size;
}

// Loads the picture file whole and decodes it into pane 6; true when it was shown.
bool DecodePictureIntoPane6(int32_t picture) {
    char path[120];
    // Picture 42 gives pm00042.lbm.
    if (!BuildPath(path, sizeof path, "game data/pictures/pm%5.5d.lbm", int(picture))) return false;
    void* file = LoadWholeFile(path, nullptr);
    if (!file) return false;
    bool shown =
        gPanes[6] && gfx::IlbmDecode(static_cast<const uint8_t*>(file), ImageSize(file), gPanes[6], 0, 0);
    FreeBlock(file);
    return shown;
}

} // namespace

// The capacity of a given buffer is asked from the heap, which is why it must be a heap block; a
// size of 0 refuses the load.
void* LoadWholeFile(const char* path, void* buffer) {
    if (!path) return nullptr;
    if (buffer) {
        uint32_t capacity = ImageSize(buffer);
        if (capacity == 0) return nullptr;
        return ReadFileIntoBlock(path, buffer, capacity);
    }
    return ReadFileIntoBlock(path, nullptr);
}

// The folder prefix takes 19 characters, so a name of up to 100 fits; a longer one gives null
// instead of a cut path.
void* LoadGraphicsFile(const char* name) {
    char path[120];
    if (!name || !BuildPath(path, sizeof path, "game data/graphics/%s", name)) return nullptr;
    return LoadWholeFile(path, nullptr);
}

// Locates each frame the header counts, so one bad table entry refuses the whole file.
bool IsValidShapeImage(const void* image, uint32_t size) {
    auto* file = static_cast<const uint8_t*>(image);
    uint32_t count = 0;
    if (!file || gfx::ShapeFileForm(file, size, &count) == gfx::ShapeForm::Invalid) return false;
    gfx::ShapeFrame frame;
    for (uint32_t i = 0; i < count; ++i)
        if (!gfx::LocateShapeFrame(file, size, int(i), frame)) return false;
    return true;
}

// The name is left behind, which does no harm because LoadShapeFile tests the pointer before
// comparing names. Pointers into the old set are dead after this.
void FreeScreenShapes() {
    if (gScreenShapes) FreeBlock(gScreenShapes);
    gScreenShapes = nullptr;
}

// The old set is freed before the new one is read, so a failed load leaves none. The new name is
// stored even then, but the null pointer makes the next call try the file again.
bool LoadShapeFile(const char* name) {
    if (!name) return false;
    if (gScreenShapes && strcasecmp(name, gScreenShapesName) == 0) return true;
    FreeScreenShapes();
    std::strncpy(gScreenShapesName, name, sizeof gScreenShapesName - 1);
    // strncpy writes no terminator when the name fills the space it is given.
    gScreenShapesName[sizeof gScreenShapesName - 1] = 0;
    void* shapes = LoadGraphicsFile(name);
    // A malformed file is refused as if it were missing.
    if (shapes && !IsValidShapeImage(shapes, ImageSize(shapes))) {
        FreeBlock(shapes);
        shapes = nullptr;
    }
    gScreenShapes = shapes;
    return shapes != nullptr;
}

int32_t GetDataFileSize(const char* path) {
    return FileSize(path);
}

// The caller closes the returned file. A path that does not fit gives null, so a shortened name is
// never opened.
FILE* OpenDataFile(const char* format, ...) {
    if (!format) return nullptr;
    char path[260];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(path, sizeof path, format, args);
    va_end(args);
    if (n < 0 || size_t(n) >= sizeof path) return nullptr;
    return winsys::OpenFile(path, "rb");
}

void EnableShiftKeyTest() {
    gShiftKeyTest = true;
}

bool IsShiftKeyDown() {
    return gShiftKeyTest && winsys::IsKeyDown(winsys::VK_SHIFT);
}

// The pane is redefined before the file is read, so it keeps the new 160 by 80 box even when the
// picture fails to load.
void ShowPicture(int32_t picture, int16_t x, int16_t y) {
    DefinePane(6, x, y, x + 160, y + 80);
    DecodePictureIntoPane6(picture);
}

void ShowUnitPicture(int32_t picture) {
    ShowPicture(picture, gUnitPicturePos.x, gUnitPicturePos.y);
}

void ShowPictureFramed(int32_t picture, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (picture <= 0) return;
    int32_t ox, oy;
    GetCentringOffset(ox, oy);
    // A negative x0 asks for the default box, and the other three coordinates are then ignored.
    if (x0 < 0) {
        x0 = int16_t(ox + 300);
        y0 = int16_t(oy + 160);
        x1 = int16_t(ox + 460);
        y1 = int16_t(oy + 240);
    }
    DefinePane(6, x0, y0, x1, y1);
    if (!DecodePictureIntoPane6(picture)) return;
    gfx::Pane* whole = gPanes[5];
    if (!whole) return;
    // Pane 6 was placed in screen coordinates, but the frame is drawn in pane 5, so the centring
    // offset comes off: with ox 80, x0 380 becomes 300. No frame is drawn when the picture failed.
    int ax = x0 - ox, ay = y0 - oy, bx = x1 - ox, by = y1 - oy;
    gfx::DrawLine(whole, ax, ay, ax, by, 0, 14);
    gfx::DrawLine(whole, ax, ay, bx, ay, 0, 14);
    gfx::DrawLine(whole, bx, ay, bx, by, 0, 14);
    gfx::DrawLine(whole, ax, by, bx, by, 0, 14);
}

void DrawGraphicsFile(const char* name) {
    void* file = LoadGraphicsFile(name);
    if (!file) return;
    DrawShapeFrame(gPanes[5], file, 0, 0, 0);
    FreeBlock(file);
}

void TellMissingScreenShapes(const char* name) {
    gfx::Pane* whole = gPanes[5];
    if (!whole || !name) return;
    // The printing below works through these globals, so they are saved and put back to leave the
    // caller's text state unchanged.
    const int16_t savedPane = gCurrentPane, savedBackground = gTextBackground;
    const uint8_t savedInk = gTextColourMaps[0][9];
    gCurrentPane = 5;
    gTextBackground = 0;
    SetTextInk(13);
    PrintCentred(0, 200, 639, 214, "\"game data/graphics/%.40s\" is missing or damaged", name);
    PrintCentred(0, 216, 639, 230, "Press Escape to leave this screen");
    gCurrentPane = savedPane;
    gTextBackground = savedBackground;
    SetTextInk(savedInk);
}

// Leaves pane 3 current and the text background at -1 on return, so the text state is changed for
// whatever prints next.
void ClearMessageBar() {
    gTextBackground = -1;
    FillPaneRecorded(3, 0); // a replayed turn clears the bar where it was cleared
    gCurrentPane = 3;
}
