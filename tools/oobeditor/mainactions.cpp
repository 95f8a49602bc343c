/*
 * Carries out the main window's commands: finding and replacing names, resetting icons, writing
 * icon bitmaps and CSV files, saving under another name and asking before quitting. They work
 * directly on the shared gTables, currentPage and mainWindow. Commands that edit records set
 * unsavedEdits only for a real change and then refresh the record page. The CSV dump of all
 * nations borrows the same tables, so it saves them first and puts them back at the end.
 */
#include "tools/oobeditor/mainactions.h"

#include <algorithm>
#include <cctype>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/csvdump.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/pagemodel.h"
#include "tools/oobeditor/unitpage.h"

namespace oobeditor {

namespace {

std::string Upper(std::string text) {
    // toupper is undefined for negative values, so the characters go through unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
// Blanks and control characters off both ends, as names are trimmed (no cut to 15 characters).
std::string Trim(const std::string& text) {
    // b and e enclose what is kept, e being one past the last character; text of blanks only ends
    // with b == e and gives an empty string.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

// Points into gTables, so writing through it edits the record. Pages without names give null,
// which callers find out by trying slot 1. The slot itself is not checked.
std::string* NameOf(int page, int slot) {
    switch (page) {
    case kWeaponsPage:
        return &gTables.weapons[size_t(slot)].name;
    case kUnitsPage:
        return &gTables.units[size_t(slot)].name;
    case kFormationsPage:
        return &gTables.formations[size_t(slot)].name;
    default:
        return nullptr;
    }
}

// Low byte first, so 36 04 00 00 reads as 1078. The caller must make sure that four bytes are
// there.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

void SpeedButtonFindClick() {
    const std::string lower = Lower(Trim(mainWindow.findText));
    if (lower.empty()) return;
    std::vector<std::string>& history = mainWindow.findHistory;
    // The history holds lower-case text with the newest entry first, and a search already in it is
    // not added again.
    if (std::none_of(history.begin(), history.end(), [&](const std::string& h) { return Trim(h) == lower; }))
        history.insert(history.begin(), lower);
    const std::string search = Upper(Trim(mainWindow.findText));
    const int page = currentPage;
    if (!NameOf(page, 1)) return;
    const int c = CurrentSlot(), n = LastSlot();
    // Finds the text anywhere in the name; both sides are in upper case, so letter case does not
    // matter.
    auto matches = [&](int s) { return Upper(Trim(*NameOf(page, s))).find(search) != std::string::npos; };
    int found = 0;
    // The search begins after the current record and then wraps round: with c = 5 and n = 9 it
    // tries 6 to 9 and then 1 to 5, so repeated clicks walk through the matches. Slots count from
    // 1, which leaves 0 free to mean nothing found.
    for (int s = c + 1; s <= n && !found; ++s)
        if (matches(s)) found = s;
    for (int s = 1; s <= c && c > 1 && !found; ++s)
        if (matches(s)) found = s;
    if (found) {
        SelectRecord(found);
        return;
    }
    SelectRecord(c);
    const char* what = page == kWeaponsPage ? "weapon" : page == kUnitsPage ? "unit" : "formation";
    forms::ShowMessageBox(std::string("Could not find a ") + what + " name containing " + search,
                          "Information", forms::BoxIcon::Information);
}

// Unlike the find command, this compares whole names, ignoring letter case and outer blanks:
// searching for tank changes Tank but not Tank II. An empty search changes nothing.
void SearchAndReplace(const std::string& search, const std::string& replace) {
    const int page = currentPage;
    if (!NameOf(page, 1)) return;
    const std::string s = Upper(Trim(search));
    const std::string r = TrimName(replace);
    if (!s.empty()) {
        for (int slot = 1; slot <= LastSlot(); ++slot) {
            std::string& name = *NameOf(page, slot);
            if (Upper(Trim(name)) != s) continue;
            // Compared before the assignment, so replacing a name by itself does not count as an
            // edit.
            if (name != r) unsavedEdits = true;
            name = r;
        }
    }
    RefreshRecordPage();
}

void ResetAllIcons1Click() {
    if (!forms::ConfirmYesNo("Do you really want to set all Icons to Summer?", "Icon Initialise")) return;
    for (int u = 1; u < kOobUnitEntries; ++u) {
        OobUnit& unit = gTables.units[size_t(u)];
        // Has to come before the assignment below, which makes the three icons equal.
        if (unit.winterIcon != unit.icon || unit.desertIcon != unit.icon) unsavedEdits = true;
        unit.winterIcon = unit.desertIcon = unit.icon;
    }
    RefreshRecordPage();
}

// Turns an 8-bit BMP file into a 24-bit one with the background colour replaced by pink. Input it
// does not accept gives an empty result.
std::vector<uint8_t> IconBitmap24(const std::vector<uint8_t>& bmp) {
    // Only the 8-bit bottom-up files the editor's readers build are read.
    if (bmp.size() < 54 + 1024 || bmp[0] != 'B' || bmp[1] != 'M' || bmp[28] != 8 || bmp[29] != 0) return {};
    const int32_t width = int32_t(Le32(bmp, 18)), height = int32_t(Le32(bmp, 22));
    const uint32_t offset = Le32(bmp, 10);
    // The limit keeps the sizes within the 32-bit header fields: 16384 x 16384 x 3 is 805,306,368
    // bytes.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return {};
    // Rows are padded to a multiple of four: a width of 5 takes 8 bytes here and 16 in the 24-bit
    // output.
    const size_t inRow = (size_t(width) + 3) & ~size_t(3);
    if (offset < 54 + 1024 || offset > bmp.size() || (bmp.size() - offset) / inRow < size_t(height))
        return {};
    auto colour = [&](uint8_t index) {
        // The highest index reads up to 54 + 255 x 4 + 2 = 1076, which the size check at the top
        // covers.
        const size_t p = 54 + size_t(index) * 4;
        return std::array<uint8_t, 3>{bmp[p], bmp[p + 1], bmp[p + 2]}; // blue, green, red
    };
    // The bottom row is stored first: its first pixel is the picture's bottom-left one.
    const std::array<uint8_t, 3> background = colour(bmp[offset]);
    // In the order blue, green, red, like the palette entries.
    const std::array<uint8_t, 3> pink = {225, 225, 255};
    const size_t outRow = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> out(54 + outRow * size_t(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, uint32_t(out.size()));
    // The pixels follow the 14 and 40 bytes of headers directly, since a 24-bit file needs no
    // palette.
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, uint32_t(width));
    Put32(out, 22, uint32_t(height));
    out[26] = 1;
    out[28] = 24;
    Put32(out, 34, uint32_t(outRow * size_t(height)));
    // Both files store the bottom row first, so rows are copied in the same order without
    // flipping.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::array<uint8_t, 3> c = colour(bmp[offset + size_t(y) * inRow + size_t(x)]);
            // Colours are compared, not indices, so another palette entry with the background's
            // colour turns pink as well.
            if (c == background) c = pink;
            std::copy(c.begin(), c.end(),
                      out.begin() + std::ptrdiff_t(54 + size_t(y) * outRow + size_t(x) * 3));
        }
    return out;
}

// Returns how many files were written. Hidden or unreadable images are passed over silently; a
// failed write is reported and the next image is still tried.
int DumpIconBitmaps(const std::string& folder) {
    const std::pair<const PreviewImage*, const char*> images[] = {
        {&unitPage.hullImage, "hullimage.bmp"},
        {&unitPage.turretImage, "TurretImage.bmp"},
        {&unitPage.bigImage, "BigImage.bmp"},
    };
    int written = 0;
    for (const auto& [image, name] : images) {
        if (!image->visible) continue;
        const std::vector<uint8_t> bmp = IconBitmap24(image->picture.bmp);
        if (bmp.empty()) continue;
        const std::string path = winsys::PathIn(folder, name);
        if (!winsys::WriteFileAtomic(path, bmp.data(), bmp.size())) {
            forms::ErrorBox("Unable to write " + path, kApplicationTitle);
            continue;
        }
        ++written;
    }
    if (written > 0) mainWindow.status = "Icon bitmaps written to " + folder;
    return written;
}

// Answering no dumps only the loaded nation. Answering yes goes through nations 1 to 99 and reads
// each one from its file.
void ExportBtnClick(const std::function<void()>& pump) {
    if (!fileLoaded) {
        forms::ShowMessageBox("Load an Obat to report from first!", "NO FILE");
        return;
    }
    if (!forms::ConfirmYesNo("Dump all OOB CSV files?", "Dump All?")) {
        DumpNationCsv(loadedNation, oobFolder);
    } else {
        // Each nation is read into the editor's tables for its dump; the nation loaded before and
        // its unsaved edits are put back afterwards.
        const OobTables tables = gTables;
        const OobImage image = gImage;
        const uint16_t nation = loadedNation;
        for (int n = 1; n <= 99; ++n) {
            if (!NationFileExists(n)) continue;
            loadedNation = uint16_t(n);
            // A file that cannot be read is skipped, not dumped from the tables of another.
            if (LoadNation(n) == 0) DumpNationCsv(n, oobFolder);
            mainWindow.status = "Processing OOB Number " + std::to_string(n);
            // Whatever runs in here sees nation n's tables, not those of the nation the user had
            // loaded.
            if (pump) pump();
        }
        gTables = tables;
        gImage = image;
        loadedNation = nation;
        // It was true on entry, as the check at the top returns otherwise.
        fileLoaded = true;
    }
    mainWindow.status = "Text files written to " + oobFolder;
}

// To be asked before SaveAsPath, which does not check for a loaded file itself.
bool SaveAsAllowed() {
    if (fileLoaded) return true;
    forms::ShowMessageBox("Load an Obat to overwrite first!", "NO FILE");
    return false;
}

void SaveAsPath(const std::string& path) {
    if (path.empty()) return;
    // A bare name goes to oobFolder; /a/b.dat splits into /a and b.dat; /b.dat leaves an empty
    // folder, which stands for the root.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? oobFolder : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (SaveNationAs(name, folder.empty() ? "/" : folder) == 0) SetList();
}

// Asks every time, whether or not unsavedEdits is set.
bool FormCloseQuery() {
    return forms::ConfirmYesNo("Do you really want to quit?\r\n\r\n - Have you saved all your edits?",
                               "Program Exit");
}

} // namespace oobeditor
