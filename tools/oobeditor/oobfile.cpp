/*
 * Moves a nation's OOB file between disk, a byte image and the editor's tables. Loading runs from
 * LoadNation through DecodeImage, which keeps the bytes in gImage and fills gTables. Saving runs
 * from SaveNation or SaveNationAs to WriteImage, which tidies the tables, packs them over the
 * image and writes it out. As only known columns are packed, the image must still be that of the
 * file being edited. Both tidy steps compare records with loadedNation, so its value matters on
 * load and on save.
 */
#include "tools/oobeditor/oobfile.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"

namespace oobeditor {

// Bytes that belong to no column, the entries of slot 0 and anything beyond the known layout are
// not packed, so they return to disk as they were read.
OobImage gImage;
OobTables gTables;
// Set once a file has been decoded; a failed load leaves it as it was, along with the tables.
bool fileLoaded = false;
// Not set by LoadNation: the caller has to keep it in step with the tables, or tidying looks for
// the wrong nation's unused slots.
uint16_t loadedNation = 0;
std::string oobFolder;

namespace {

// Moves the value i of a slot between a column and a field: one list of fields serves the load and
// the save, so the two can never disagree on a column.
struct ReadColumns {
    const uint8_t* image;
    int slot;
    // A column is an array with one entry of c.width bytes per slot: with width 4, value 2 of slot
    // 3 lies at start + 14. The assert keeps i from reaching into the next slot's entry.
    void Byte(const OobColumn& c, uint32_t i, uint8_t& field) const {
        assert(i < c.width && uint32_t(slot) < c.entries);
        field = image[c.start + c.width * uint32_t(slot) + i];
    }
    // Reads the raw byte through the unsigned overload and reinterprets it, so 251 becomes -5.
    void Byte(const OobColumn& c, uint32_t i, int8_t& field) const {
        uint8_t v;
        Byte(c, i, v);
        field = int8_t(v);
    }
    // Here i counts words, not bytes. The low byte comes first: 0xEB, 0x03 gives 1003.
    void Word(const OobColumn& c, uint32_t i, uint16_t& field) const {
        assert(2 * i + 1 < c.width && uint32_t(slot) < c.entries);
        const uint8_t* p = image + c.start + c.width * uint32_t(slot) + 2 * i;
        field = uint16_t(p[0] | p[1] << 8);
    }
};

// Has the same member names as ReadColumns, so the field lists below accept either. Its fields are
// const references because the records are only read.
struct WriteColumns {
    uint8_t* image;
    int slot;
    void Byte(const OobColumn& c, uint32_t i, const uint8_t& field) const {
        assert(i < c.width && uint32_t(slot) < c.entries);
        image[c.start + c.width * uint32_t(slot) + i] = field;
    }
    // The cast keeps the bits, so -5 is stored as 251 and comes back as -5.
    void Byte(const OobColumn& c, uint32_t i, const int8_t& field) const { Byte(c, i, uint8_t(field)); }
    void Word(const OobColumn& c, uint32_t i, const uint16_t& field) const {
        assert(2 * i + 1 < c.width && uint32_t(slot) < c.entries);
        uint8_t* p = image + c.start + c.width * uint32_t(slot) + 2 * i;
        p[0] = uint8_t(field);
        p[1] = uint8_t(field >> 8);
    }
};

// v sets the direction: ReadColumns fills u from the image, WriteColumns stores u into it. A field
// added here is therefore both loaded and saved.
template <class V, class Unit> void UnitFields(const V& v, Unit& u) {
    v.Byte(OobColumnAt(kOobUnitClass), 0, u.unitClass);
    v.Byte(OobColumnAt(kOobUnitSpareA), 0, u.carriedByte1);
    v.Byte(OobColumnAt(kOobUnitSize), 0, u.size);
    v.Byte(OobColumnAt(kOobCrew), 0, u.crew);
    for (uint32_t i = 0; i < 4; ++i) {
        v.Byte(OobColumnAt(kOobWeapons), i, u.weapon[i]);
        // The rounds of a weapon lie side by side, HE then AP: weapon 2 uses bytes 4 and 5 of the
        // entry.
        v.Byte(OobColumnAt(kOobRounds), 2 * i, u.heRounds[i]);
        v.Byte(OobColumnAt(kOobRounds), 2 * i + 1, u.apRounds[i]);
        v.Byte(OobColumnAt(kOobWeaponSounds), i, u.weaponSound[i]);
    }
    v.Byte(OobColumnAt(kOobSpeed), 0, u.speed);
    for (uint32_t i = 0; i < 7; ++i) {
        // One armour entry holds the seven steel values and then the seven HEAT values; the ERA
        // values have a column of their own.
        v.Byte(OobColumnAt(kOobArmour), i, u.steelArmour[i]);
        v.Byte(OobColumnAt(kOobArmour), 7 + i, u.heatArmour[i]);
        v.Byte(OobColumnAt(kOobEra), i, u.eraArmour[i]);
    }
    v.Byte(OobColumnAt(kOobRadioChance), 0, u.radio);
    v.Byte(OobColumnAt(kOobFirstYear), 0, u.firstYear);
    v.Byte(OobColumnAt(kOobLastYear), 0, u.lastYear);
    v.Word(OobColumnAt(kOobCost), 0, u.cost);
    v.Byte(OobColumnAt(kOobUnitNation), 0, u.nation);
    v.Word(OobColumnAt(kOobPictureId), 0, u.picture);
    v.Byte(OobColumnAt(kOobVision), 0, u.vision);
    v.Byte(OobColumnAt(kOobFireControl), 0, u.fireControl);
    v.Byte(OobColumnAt(kOobSabotRounds), 0, u.sabotRounds);
    v.Byte(OobColumnAt(kOobHeatRounds), 0, u.heatRounds);
    v.Byte(OobColumnAt(kOobRateOfFire), 0, u.rateOfFire);
    v.Byte(OobColumnAt(kOobStabiliser), 0, u.stabiliser);
    v.Byte(OobColumnAt(kOobRangeFinder), 0, u.rangeFinder);
    v.Byte(OobColumnAt(kOobEwValue), 0, u.ew);
    v.Byte(OobColumnAt(kOobLiftCapacity), 0, u.liftCapacity);
    v.Byte(OobColumnAt(kOobSurvivability), 0, u.survivability);
    v.Byte(OobColumnAt(kOobLoadCost), 0, u.loadCost);
    v.Word(OobColumnAt(kOobIconId), 0, u.icon);
    v.Byte(OobColumnAt(kOobSwimSpeed), 0, u.swimSpeed);
    v.Byte(OobColumnAt(kOobMoveClassCode), 0, u.moveClass);
    v.Byte(OobColumnAt(kOobSmokeDischargers), 0, u.smokeDischargers);
    v.Byte(OobColumnAt(kOobFirstMonth), 0, u.firstMonth);
    v.Byte(OobColumnAt(kOobLastMonth), 0, u.lastMonth);
    v.Byte(OobColumnAt(kOobUnitSound), 0, u.unitSound);
    v.Byte(OobColumnAt(kOobUnitSpareB), 0, u.carriedByte2);
    v.Word(OobColumnAt(kOobWinterIconId), 0, u.winterIcon);
    v.Word(OobColumnAt(kOobDesertIconId), 0, u.desertIcon);
}

// Weapon is a template parameter so that PackWeapons can pass a const record, which only
// WriteColumns can take.
template <class V, class Weapon> void WeaponFields(const V& v, Weapon& w) {
    v.Byte(OobColumnAt(kOobWeaponClass), 0, w.weaponClass);
    v.Byte(OobColumnAt(kOobWeaponSize), 0, w.weaponSize);
    v.Byte(OobColumnAt(kOobWarheadSize), 0, w.warheadSize);
    v.Byte(OobColumnAt(kOobPenetration), 0, w.hePenetration);
    v.Byte(OobColumnAt(kOobPenetration), 1, w.apPenetration);
    v.Byte(OobColumnAt(kOobKill), 0, w.heKill);
    v.Byte(OobColumnAt(kOobKill), 1, w.apKill);
    v.Byte(OobColumnAt(kOobAccuracy), 0, w.accuracy);
    v.Byte(OobColumnAt(kOobRange), 0, w.range);
    v.Byte(OobColumnAt(kOobSabotRange), 0, w.sabotRange);
    v.Byte(OobColumnAt(kOobSabotPenetration), 0, w.sabotPenetration);
    v.Byte(OobColumnAt(kOobHeatPenetration), 0, w.heatPenetration);
}

template <class V, class Formation> void FormationFields(const V& v, Formation& f) {
    v.Byte(OobColumnAt(kOobCountry), 0, f.nation);
    v.Byte(OobColumnAt(kOobFromYear), 0, f.fromYear);
    v.Byte(OobColumnAt(kOobToYear), 0, f.untilYear);
    v.Byte(OobColumnAt(kOobBuyPage), 0, f.buyPage);
    v.Byte(OobColumnAt(kOobFormType), 0, f.formationType);
    // Members are words, so member 9 takes bytes 18 and 19 of the entry.
    for (uint32_t m = 0; m < uint32_t(kOobFormationMembers); ++m)
        v.Word(OobColumnAt(kOobMembers), m, f.member[m]);
    v.Byte(OobColumnAt(kOobFromMonth), 0, f.fromMonth);
    v.Byte(OobColumnAt(kOobToMonth), 0, f.untilMonth);
    v.Byte(OobColumnAt(kOobExperienceMod), 0, f.experienceModifier);
    v.Byte(OobColumnAt(kOobMoraleMod), 0, f.moraleModifier);
}

// The characters of a name field up to its first zero byte, at most its 15.
std::string NameAt(const std::vector<uint8_t>& image, uint32_t column, int slot) {
    const char* p = OobName(image.data(), column, slot);
    // A name that fills its field has no zero byte after it, so the length limit has to be tested
    // before the character.
    size_t n = 0;
    while (n < size_t(kOobNameLength) && p[n] != 0)
        ++n;
    return std::string(p, n);
}

// Fixes the type to uint8_t: std::clamp called with a byte and plain int limits would not compile.
uint8_t Clamp(uint8_t v, uint8_t lo, uint8_t hi) {
    return std::clamp(v, lo, hi);
}

// PackUnits forces the size of units of these classes to 0.
bool IsOffMapArtilleryClass(uint8_t c) {
    return c == 10 || c == 31 || c == 155 || c == 156 || c == 210 || c == 211;
}

// A file name that stays inside its folder: no separators, not "." or "..".
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Tidying must come before packing so that unused slots are cleared in what is written. The tables
// stay tidied even if the write fails. Returns 0 on success, and 1 after telling the user.
int WriteImage(const std::string& folder, const std::string& fileName) {
    const std::string path = winsys::PathIn(folder, fileName);
    TidyUnits();
    TidyFormations();
    PackWeapons();
    PackUnits();
    PackFormations();
    // The file is replaced as a whole, so a failed write does not leave a half-written nation
    // behind.
    if (!winsys::WriteFileAtomic(path, gImage.bytes.data(), gImage.bytes.size())) {
        forms::ErrorBox(forms::WithReason("Unable to save " + path, errno), "File Save Error");
        return 1;
    }
    return 0;
}

} // namespace

// Strips blanks and control characters at both ends. The cast to uint8_t matters: where char is
// signed, an accented letter would be negative and count as blank. The cut to the field length
// comes after trimming, so leading blanks use up none of it.
std::string TrimName(const std::string& name) {
    size_t begin = 0, end = name.size();
    while (begin < end && uint8_t(name[begin]) <= ' ')
        ++begin;
    while (end > begin && uint8_t(name[end - 1]) <= ' ')
        --end;
    return name.substr(begin, std::min<size_t>(end - begin, kOobNameLength));
}

// Pads to three digits: nation 12 gives "obat012.obf".
std::string NationFileName(int nation) {
    char name[32];
    std::snprintf(name, sizeof name, "obat%.3d.obf", nation);
    return name;
}

bool NationFileExists(int nation) {
    return winsys::FileExists(winsys::PathIn(oobFolder, NationFileName(nation)));
}

// The size is tested before anything is changed, so a refused file leaves the image and tables
// intact. A file longer than the layout is accepted up to the image's size and kept whole.
bool DecodeImage(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kOobFileSize || bytes.size() > kOobImageBytes) return false;
    gImage.bytes = bytes;
    gImage.bytesRead = bytes.size();
    // Taken only after the assignment, which may move the vector's storage.
    const uint8_t* image = gImage.bytes.data();
    // Slots count from 1; entry 0 of each table is left alone.
    for (int s = 1; s < kOobUnitEntries; ++s) {
        OobUnit& u = gTables.units[size_t(s)];
        u.name = TrimName(NameAt(gImage.bytes, kOobUnitName, s));
        UnitFields(ReadColumns{image, s}, u);
    }
    TidyUnits();
    const uint8_t* comment = image + kOobComment;
    // The comment ends at its first zero byte, or at the end of the field if it has none.
    gTables.comment.assign(comment, std::find(comment, comment + kOobCommentLength, 0));
    for (int s = 1; s < kOobWeaponEntries; ++s) {
        OobWeapon& w = gTables.weapons[size_t(s)];
        // Weapon names are taken untrimmed, unlike unit names; PackWeapons trims them on the way
        // out.
        w.name = NameAt(gImage.bytes, kOobWeaponName, s);
        WeaponFields(ReadColumns{image, s}, w);
    }
    for (int s = 1; s < kOobFormationEntries; ++s) {
        OobFormation& f = gTables.formations[size_t(s)];
        f.name = NameAt(gImage.bytes, kOobFormationName, s);
        FormationFields(ReadColumns{image, s}, f);
    }
    TidyFormations();
    return true;
}

int LoadNation(int nation) {
    const std::string name = NationFileName(nation);
    FILE* f = winsys::OpenFile(winsys::PathIn(oobFolder, name), "rb");
    if (!f) {
        forms::ErrorBox("Unable to find " + name, "File Load Error");
        return 1;
    }
    // One byte more than the image holds tells a file too long to keep whole.
    std::vector<uint8_t> bytes(kOobImageBytes + 1);
    // A short count is normal here, as the buffer is larger than any accepted file. Only ferror,
    // asked before the file is closed, tells a read error from the end of the file.
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        forms::ErrorBox("Unable to read " + name, "File Load Error");
        return 1;
    }
    // Cut to what was read, because DecodeImage judges the file by the vector's size.
    bytes.resize(got);
    // DecodeImage would refuse this length too, but testing it here lets the user be told the
    // actual reason.
    if (got > kOobImageBytes) {
        forms::ErrorBox(name + " holds more than 200000 bytes: a save would cut it", "File Load Error");
        return 1;
    }
    if (!DecodeImage(bytes)) {
        forms::ErrorBox(name + " is not an OOB file: an OOB file holds 191080 bytes", "File Load Error");
        return 1;
    }
    fileLoaded = true;
    return 0;
}

int SaveNation(int nation, const std::string& folder) {
    return WriteImage(folder, NationFileName(nation));
}

// Only the first 12 characters of the name count; "obat012.obf" takes 11. The check is made on the
// shortened name because that is what gets written, and a refusal comes before the tables are
// touched.
int SaveNationAs(const std::string& fileName, const std::string& folder) {
    const std::string name = fileName.substr(0, 12);
    if (!IsPlainFileName(name)) {
        forms::ErrorBox("\"" + name + "\" is not a file name of the folder " + folder, "File Save Error");
        return 1;
    }
    return WriteImage(folder, name);
}

void TidyUnits() {
    for (int s = 1; s < kOobUnitEntries; ++s) {
        OobUnit& u = gTables.units[size_t(s)];
        u.name = TrimName(u.name);
        // A slot counts as unused only if it has no name, belongs to the loaded nation and has
        // class 0. An unnamed unit with another class keeps its nation and dates.
        if (u.name.empty() && u.nation == loadedNation && u.unitClass == 0)
            u.nation = u.firstYear = u.lastYear = u.firstMonth = u.lastMonth = 0;
    }
}

void TidyFormations() {
    for (int s = 1; s < kOobFormationEntries; ++s) {
        OobFormation& f = gTables.formations[size_t(s)];
        f.name = TrimName(f.name);
        // Formations have no class to look at, so a missing name and the loaded nation are enough
        // to clear the slot.
        if (f.name.empty() && f.nation == loadedNation)
            f.nation = f.fromYear = f.untilYear = f.fromMonth = f.untilMonth = 0;
    }
}

void PackWeapons() {
    uint8_t* image = gImage.bytes.data();
    // Clearing the field first keeps the tail of a longer old comment from showing after a shorter
    // new one.
    std::fill(image + kOobComment, image + kOobComment + kOobCommentLength, 0);
    // A comment longer than the field is cut. One that fills it gets no closing zero, which
    // DecodeImage allows for.
    std::copy_n(gTables.comment.begin(), std::min<size_t>(gTables.comment.size(), kOobCommentLength),
                image + kOobComment);
    for (int s = 1; s < kOobWeaponEntries; ++s) {
        const OobWeapon& w = gTables.weapons[size_t(s)];
        SetOobName(image, kOobWeaponName, s, TrimName(w.name).c_str());
        WeaponFields(WriteColumns{image, s}, w);
    }
}

void PackUnits() {
    uint8_t* image = gImage.bytes.data();
    for (int s = 1; s < kOobUnitEntries; ++s) {
        OobUnit& u = gTables.units[size_t(s)];
        // This change goes into the table itself, so the editor's record shows size 0 after a save
        // too.
        if (IsOffMapArtilleryClass(u.unitClass)) u.size = 0;
        // The date limits apply to a copy only. A slot cleared by TidyUnits keeps its zeros in the
        // table, but its years and months are written as 1; a year of 130 would be written as 120.
        OobUnit out = u;
        out.firstYear = Clamp(u.firstYear, 1, 120);
        out.lastYear = Clamp(u.lastYear, 1, 120);
        out.firstMonth = Clamp(u.firstMonth, 1, 12);
        out.lastMonth = Clamp(u.lastMonth, 1, 12);
        SetOobName(image, kOobUnitName, s, TrimName(u.name).c_str());
        UnitFields(WriteColumns{image, s}, out);
    }
}

void PackFormations() {
    uint8_t* image = gImage.bytes.data();
    for (int s = 1; s < kOobFormationEntries; ++s) {
        // Packs a copy, so the limited dates reach the file but not the tables.
        OobFormation out = gTables.formations[size_t(s)];
        out.fromYear = Clamp(out.fromYear, 1, 120);
        out.untilYear = Clamp(out.untilYear, 1, 120);
        // A from-month of 0 becomes 1. The same clamp would turn an until-month of 0 into January,
        // which is why that one is handled separately.
        out.fromMonth = Clamp(out.fromMonth, 1, 12);
        // An unset until-month means December.
        if (out.untilMonth < 1 || out.untilMonth > 12) out.untilMonth = 12;
        SetOobName(image, kOobFormationName, s, TrimName(out.name).c_str());
        FormationFields(WriteColumns{image, s}, out);
    }
}

} // namespace oobeditor
