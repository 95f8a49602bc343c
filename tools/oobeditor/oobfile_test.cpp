/*
 * Checks the editor's load and save against images of whole files: a test builds an image or edits
 * gTables, puts or writes the nation's file in a test folder, and compares the bytes and entries
 * that come back. KeptImage supplies images a round trip must leave unchanged, RandomBytes an
 * image of which just the uninterpreted bytes must survive, and the field tables tie entry members
 * to their offsets. The image, the tables, loadedNation and oobFolder are globals shared with the
 * editor; loadedNation has to be set before a load that decodes, because the tidying compares the
 * nation of nameless entries with it.
 */
#include "tools/oobeditor/oobfile.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

#include "sampledata/generator.h"
#include "tools/oobeditor/oobeditor_fixture.h"

namespace oobeditor {
namespace {

// The helpers the tests call unqualified (PutFile, File, folder, boxes) come from
// OobEditorFixture; testing::Test is added here so that TEST_F accepts the class.
class OobEditorFile : public OobEditorFixture, public testing::Test {};

// The areas the editor never reads: slot 0 of every column is added by the caller.
struct Area {
    uint32_t from, to; // [from, to)
};
// These are the gaps between the columns: 250 + 3000 + 6000 + 26000 + 16000 = 51,250 bytes. A
// column the editor starts to interpret inside one of them has to be taken out here.
constexpr Area kUnreadAreas[] = {
    {4080, 4330}, {7080, 10080}, {63080, 69080}, {105080, 131080}, {175080, 191080},
};

// A column of w bytes per slot keeps slot 0 in its first w bytes, so one of width 15 starting at
// 10080 has it at 10080 to 10094. Columns with a single entry are passed over, because their one
// entry stands where slot 0 would be.
bool IsSlotZero(uint32_t at) {
    for (const OobColumn& c : kOobColumns)
        if (c.entries > 1 && at >= c.start && at < c.start + c.width) return true;
    return false;
}

bool IsUnread(uint32_t at) {
    for (const Area& a : kUnreadAreas)
        if (at >= a.from && at < a.to) return true;
    return IsSlotZero(at);
}

// The standard fixes the sequence mt19937 gives for a seed, so a failing image comes back on the
// next run. Each byte is the low eight bits of one draw, so dates and names that a save would
// rewrite turn up too.
std::vector<uint8_t> RandomBytes(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> img(kOobFileSize);
    for (auto& b : img)
        b = uint8_t(rng());
    return img;
}

// Random bytes where the editor reads values it keeps as they are: names of 0 to 15 characters
// without blanks at their ends and zero-padded, dates inside their limits, no size for the
// off-map artillery classes and no nameless class-0 unit or nameless formation of the nation.
std::vector<uint8_t> KeptImage(uint32_t seed, uint8_t nation) {
    // Noise goes everywhere first, so columns without a rule below carry arbitrary values through
    // the round trip; the steps after it overwrite just what a load or save would change. The
    // second generator has another seed, since the same one would repeat the draws that filled the
    // image.
    std::vector<uint8_t> img = RandomBytes(seed);
    std::mt19937 rng(seed + 1);
    // n runs from 0 to 15, so empty names and names that fill the field without a closing zero
    // both occur. Characters are 0x21 to 0xFE, all above the blank and none zero, so there is
    // nothing to trim and no early end. The rest is zeroed because the save pads with zeros.
    auto name = [&](uint32_t column, int slot) {
        uint8_t* at = img.data() + column + 15u * uint32_t(slot);
        const int n = int(rng() % 16);
        for (int i = 0; i < 15; ++i)
            at[i] = i < n ? uint8_t(0x21 + rng() % 0xDE) : 0;
    };
    // Both limits can occur: for 1 and 12 the draw modulo 12 gives 0 to 11, and adding 1 gives 1
    // to 12.
    auto in = [&](uint32_t column, int slot, int lo, int hi) {
        img[column + slot] = uint8_t(lo + rng() % (hi - lo + 1));
    };
    // The comment gets 0 to 80 characters of 1 to 255 and then zeros. Unlike the names it may
    // begin or end with a blank or control character, so a byte-for-byte round trip also requires
    // that it is not trimmed.
    const int len = int(rng() % 81);
    for (int i = 0; i < 80; ++i)
        img[i] = i < len ? uint8_t(1 + rng() % 255) : 0;
    for (int s = 1; s < 250; ++s)
        name(kOobWeaponName, s);
    for (int s = 1; s < 1000; ++s) {
        name(kOobUnitName, s);
        in(kOobFirstYear, s, 1, 120);
        in(kOobLastYear, s, 1, 120);
        in(kOobFirstMonth, s, 1, 12);
        in(kOobLastMonth, s, 1, 12);
        const uint8_t c = img[kOobUnitClass + s];
        // The size rule goes by class, not by nation or name, so a random size in one of these six
        // classes would be saved as 0.
        if (c == 10 || c == 31 || c == 155 || c == 156 || c == 210 || c == 211) img[kOobUnitSize + s] = 0;
        // Giving the unit the next nation number takes it out of the tidying, which would
        // otherwise clear its nation and dates: with nation 4 it becomes a unit of nation 5.
        if (img[kOobUnitName + 15 * s] == 0 && c == 0 && img[kOobUnitNation + s] == nation)
            img[kOobUnitNation + s] = uint8_t(nation + 1);
        name(kOobFormationName, s);
        in(kOobFromYear, s, 1, 120);
        in(kOobToYear, s, 1, 120);
        in(kOobFromMonth, s, 1, 12);
        in(kOobToMonth, s, 1, 12);
        // Formations have no class condition: an empty name and the loaded nation are enough for
        // the tidying to clear them.
        if (img[kOobFormationName + 15 * s] == 0 && img[kOobCountry + s] == nation)
            img[kOobCountry + s] = uint8_t(nation + 1);
    }
    return img;
}

// The comparison covers the whole file, so a new rule in the tidying or packing that alters a
// value needs a matching step in KeptImage, or this test fails.
TEST_F(OobEditorFile, AFileOfKeptValuesAndRandomUnreadAreasRewritesByteForByte) {
    const std::vector<uint8_t> img = KeptImage(17, 4);
    PutFile("obat004.obf", img);
    loadedNation = 4;
    ASSERT_EQ(LoadNation(4), 0);
    EXPECT_TRUE(fileLoaded);
    ASSERT_EQ(SaveNation(4, oobFolder), 0);
    EXPECT_TRUE(File("obat004.obf") == img);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Every field at its own place in the file: a column of width w holds slot s at start + w x s, and
// a field is the byte (or the low byte of the two) at `at` in its slot. Built from the file's own
// layout, so a field read and written one byte off is caught even where the load and the save agree.
template <class Entry> struct Field {
    std::string name;
    uint32_t start, width, at;
    // True for two bytes, low byte first; false for one byte.
    bool word;
    int limit; // values 1..limit are written as they stand
    std::function<int(const Entry&)> get;
    std::function<void(Entry&, int)> set;
};

// Rows are built from pointers to members, and the size of the member's type settles whether one
// or two bytes are compared, so a row cannot disagree with the entry about its width.
template <class Entry> struct Fields {
    std::vector<Field<Entry>> rows;
    template <class T>
    void One(const char* name, uint32_t start, uint32_t width, T Entry::*m, int limit = 255) {
        OneAt(name, start, width, 0, m, limit);
    }
    template <class T>
    void OneAt(const char* name, uint32_t start, uint32_t width, uint32_t at, T Entry::*m, int limit = 255) {
        // The limit passed in counts for single bytes; a two-byte member takes 65535 whatever was
        // given. The lambdas hold the member pointer by value, so the rows stay valid after this
        // call returns.
        rows.push_back({name, start, width, at, sizeof(T) == 2, sizeof(T) == 2 ? 65535 : limit,
                        [m](const Entry& e) { return int(e.*m); }, [m](Entry& e, int v) { e.*m = T(v); }});
    }
    // Element i of an array at first + step x i of the slot.
    template <class A>
    void Each(const char* name, uint32_t start, uint32_t width, uint32_t first, uint32_t step, A Entry::*m) {
        using T = typename A::value_type;
        // The first offset and the step let two arrays share a slot: HE rounds with first 0 and
        // step 2 take bytes 0, 2, 4 and 6 of eight, AP rounds with first 1 take 1, 3, 5 and 7.
        for (size_t i = 0; i < std::tuple_size_v<A>; ++i)
            rows.push_back({name + std::string(" ") + std::to_string(i), start, width,
                            first + step * uint32_t(i), sizeof(T) == 2, sizeof(T) == 2 ? 65535 : 255,
                            [m, i](const Entry& e) { return int((e.*m)[i]); },
                            [m, i](Entry& e, int v) { (e.*m)[i] = T(v); }});
    }
    void ExpectIn(const std::vector<uint8_t>& file, const Entry& e, int slot) const {
        for (const Field<Entry>& f : rows) {
            const uint8_t* p = file.data() + f.start + f.width * uint32_t(slot) + f.at;
            const int inFile = f.word ? p[0] | p[1] << 8 : p[0];
            // The file byte is read as unsigned, so a one-byte member is cast the same way: a
            // modifier of -1 is the byte 255 and would otherwise not match it.
            const int inEntry = f.word ? f.get(e) : uint8_t(f.get(e));
            EXPECT_EQ(inEntry, inFile) << f.name << " of slot " << slot;
        }
    }
    // Values that differ from field to field and from slot to slot, each within its limit.
    void SetDistinct(Entry& e, int slot) const {
        // The result is 1 to limit, never 0, which an unwritten byte might also hold. For slot 2
        // the first year, row 39, gets 1 + (1443 + 2) % 120 = 6 and the last year, row 40, gets
        // 43, so swapped columns show. As 37 and 255 share no factor, fields with limit 255 repeat
        // a value only 255 rows apart.
        for (size_t k = 0; k < rows.size(); ++k)
            rows[k].set(e, 1 + int((k * 37 + size_t(slot)) % size_t(rows[k].limit)));
    }
};

// Starts are written as numbers, not as the kOob constants of the layout header, so a constant
// changed there makes the test fail instead of moving both sides together.
Fields<OobUnit> UnitFieldTable() {
    Fields<OobUnit> f;
    // With an off-map class the save would zero the size in the entry as well as in the file, and
    // the size row would then compare 0 with 0.
    f.One("class", 25080, 1, &OobUnit::unitClass, 9); // below the off-map artillery classes
    f.One("carried byte 1", 26080, 1, &OobUnit::carriedByte1);
    f.One("size", 27080, 1, &OobUnit::size);
    f.One("crew", 28080, 1, &OobUnit::crew);
    f.Each("weapon", 29080, 4, 0, 1, &OobUnit::weapon);
    f.Each("HE rounds", 33080, 8, 0, 2, &OobUnit::heRounds);
    f.Each("AP rounds", 33080, 8, 1, 2, &OobUnit::apRounds);
    f.One("speed", 41080, 1, &OobUnit::speed);
    // A slot holds seven steel facings and then seven HEAT facings: slot 2 starts at 42080 + 28 =
    // 42108, and its HEAT values at 42115.
    f.Each("steel armour", 42080, 14, 0, 1, &OobUnit::steelArmour);
    f.Each("HEAT armour", 42080, 14, 7, 1, &OobUnit::heatArmour);
    f.Each("ERA", 56080, 7, 0, 1, &OobUnit::eraArmour);
    f.One("radio", 69080, 1, &OobUnit::radio);
    f.One("first year", 70080, 1, &OobUnit::firstYear, 120);
    f.One("last year", 71080, 1, &OobUnit::lastYear, 120);
    f.One("cost", 72080, 2, &OobUnit::cost);
    f.One("nation", 74080, 1, &OobUnit::nation);
    f.One("picture", 75080, 2, &OobUnit::picture);
    f.One("vision", 77080, 1, &OobUnit::vision);
    f.One("fire control", 78080, 1, &OobUnit::fireControl);
    f.One("sabot rounds", 79080, 1, &OobUnit::sabotRounds);
    f.One("HEAT rounds", 80080, 1, &OobUnit::heatRounds);
    f.One("rate of fire", 81080, 1, &OobUnit::rateOfFire);
    f.One("stabiliser", 82080, 1, &OobUnit::stabiliser);
    f.One("range finder", 83080, 1, &OobUnit::rangeFinder);
    f.One("EW", 84080, 1, &OobUnit::ew);
    f.One("lift capacity", 85080, 1, &OobUnit::liftCapacity);
    f.One("survivability", 86080, 1, &OobUnit::survivability);
    f.One("load cost", 87080, 1, &OobUnit::loadCost);
    f.One("icon", 88080, 2, &OobUnit::icon);
    f.One("swim speed", 90080, 1, &OobUnit::swimSpeed);
    f.One("move class", 91080, 1, &OobUnit::moveClass);
    f.One("smoke dischargers", 92080, 1, &OobUnit::smokeDischargers);
    f.One("first month", 93080, 1, &OobUnit::firstMonth, 12);
    f.One("last month", 94080, 1, &OobUnit::lastMonth, 12);
    f.One("unit sound", 95080, 1, &OobUnit::unitSound);
    f.Each("weapon sound", 96080, 4, 0, 1, &OobUnit::weaponSound);
    f.One("carried byte 2", 100080, 1, &OobUnit::carriedByte2);
    f.One("winter icon", 101080, 2, &OobUnit::winterIcon);
    f.One("desert icon", 103080, 2, &OobUnit::desertIcon);
    return f;
}

Fields<OobWeapon> WeaponFieldTable() {
    Fields<OobWeapon> f;
    f.One("class", 3830, 1, &OobWeapon::weaponClass);
    f.One("size", 4330, 1, &OobWeapon::weaponSize);
    f.One("warhead", 4580, 1, &OobWeapon::warheadSize);
    // HE and AP values alternate in a two-byte slot, here and in the kill column: slot 249 has its
    // HE penetration at 5328 and its AP penetration at 5329.
    f.OneAt("HE penetration", 4830, 2, 0, &OobWeapon::hePenetration);
    f.OneAt("AP penetration", 4830, 2, 1, &OobWeapon::apPenetration);
    f.OneAt("HE kill", 5330, 2, 0, &OobWeapon::heKill);
    f.OneAt("AP kill", 5330, 2, 1, &OobWeapon::apKill);
    f.One("accuracy", 5830, 1, &OobWeapon::accuracy);
    f.One("range", 6080, 1, &OobWeapon::range);
    f.One("sabot range", 6330, 1, &OobWeapon::sabotRange);
    f.One("sabot penetration", 6580, 1, &OobWeapon::sabotPenetration);
    f.One("HEAT penetration", 6830, 1, &OobWeapon::heatPenetration);
    return f;
}

Fields<OobFormation> FormationFieldTable() {
    Fields<OobFormation> f;
    f.One("nation", 146080, 1, &OobFormation::nation);
    f.One("from year", 147080, 1, &OobFormation::fromYear, 120);
    f.One("until year", 148080, 1, &OobFormation::untilYear, 120);
    f.One("buy page", 149080, 1, &OobFormation::buyPage);
    f.One("type", 150080, 1, &OobFormation::formationType);
    // Ten two-byte members make 20 bytes per slot, so the last member of slot 1 is at 151080 + 20
    // + 18 = 151118.
    f.Each("member", 151080, 20, 0, 2, &OobFormation::member);
    f.One("from month", 171080, 1, &OobFormation::fromMonth, 12);
    f.One("until month", 172080, 1, &OobFormation::untilMonth, 12);
    f.One("experience", 173080, 1, &OobFormation::experienceModifier);
    // The modifiers are signed: SetDistinct gives morale of slot 2 the value 159, which the entry
    // holds as -97 and the file as the byte 159.
    f.One("morale", 174080, 1, &OobFormation::moraleModifier);
    return f;
}

TEST_F(OobEditorFile, EveryFieldIsReadAndWrittenAtItsOwnOffset) {
    const Fields<OobUnit> units = UnitFieldTable();
    const Fields<OobWeapon> weapons = WeaponFieldTable();
    const Fields<OobFormation> formations = FormationFieldTable();
    // A kept image is needed even for the reading half, since the tidying during the load would
    // clear fields of nameless entries and they would no longer match the file.
    const std::vector<uint8_t> img = KeptImage(31, 8);
    PutFile("obat008.obf", img);
    loadedNation = 8;
    ASSERT_EQ(LoadNation(8), 0);
    // The first, a middle and the last slot: a wrong width shifts later slots further, so it shows
    // even where slot 1 looks right.
    for (int s : {1, 500, 999}) {
        units.ExpectIn(img, gTables.units[size_t(s)], s);
        formations.ExpectIn(img, gTables.formations[size_t(s)], s);
    }
    for (int s : {1, 249})
        weapons.ExpectIn(img, gTables.weapons[size_t(s)], s);

    // Other slots than those just read. The names keep the entries out of the tidying, whatever
    // nation and class SetDistinct gives them.
    for (int s : {2, 998}) {
        units.SetDistinct(gTables.units[size_t(s)], s);
        gTables.units[size_t(s)].name = "Unit";
        formations.SetDistinct(gTables.formations[size_t(s)], s);
        gTables.formations[size_t(s)].name = "Formation";
    }
    weapons.SetDistinct(gTables.weapons[248], 248);
    gTables.weapons[248].name = "Gun";
    ASSERT_EQ(SaveNation(8, oobFolder), 0);
    const std::vector<uint8_t> saved = File("obat008.obf");
    for (int s : {2, 998}) {
        // The entries are compared as they stand after the save. Their dates were set within the
        // limits, so the clamps leave bytes and entries equal.
        units.ExpectIn(saved, gTables.units[size_t(s)], s);
        formations.ExpectIn(saved, gTables.formations[size_t(s)], s);
    }
    weapons.ExpectIn(saved, gTables.weapons[248], 248);
}

TEST_F(OobEditorFile, WhateverTheFileHoldsTheAreasTheEditorDoesNotReadSurvive) {
    const std::vector<uint8_t> img = RandomBytes(5);
    PutFile("obat009.obf", img);
    loadedNation = 9;
    ASSERT_EQ(LoadNation(9), 0);
    ASSERT_EQ(SaveNation(9, oobFolder), 0);
    const std::vector<uint8_t> saved = File("obat009.obf");
    ASSERT_EQ(saved.size(), kOobFileSize);
    // Differences are counted and checked once, so a shifted area gives one failure instead of
    // thousands.
    int unread = 0, differing = 0;
    for (uint32_t i = 0; i < kOobFileSize; ++i)
        if (IsUnread(i)) {
            ++unread;
            differing += saved[i] != img[i];
        }
    // The gaps alone make 51,250 bytes, so a larger count shows that slot 0 of the columns was
    // checked too.
    EXPECT_GT(unread, 51250);
    EXPECT_EQ(differing, 0);
}

TEST_F(OobEditorFile, NamesAreTrimmedAndPadded) {
    std::vector<uint8_t> img(kOobFileSize, 0);
    // Fifteen characters fill the field and leave no room for a closing zero, so the reader has to
    // stop at the field's width.
    SetOobName(img.data(), kOobUnitName, 1, "ABCDEFGHIJKLMNO");
    SetOobName(img.data(), kOobUnitName, 2, "  Tank  ");
    SetOobName(img.data(), kOobWeaponName, 1, "  MG  ");
    SetOobName(img.data(), kOobFormationName, 1, "  HQ  ");
    PutFile("obat001.obf", img);
    loadedNation = 1;
    ASSERT_EQ(LoadNation(1), 0);
    EXPECT_EQ(gTables.units[1].name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(gTables.units[2].name, "Tank");
    EXPECT_EQ(gTables.weapons[1].name, "  MG  ");
    EXPECT_EQ(gTables.formations[1].name, "HQ");
    gTables.units[3].name = "Jagdpanzer";
    ASSERT_EQ(SaveNation(1, oobFolder), 0);
    const std::vector<uint8_t> out = File("obat001.obf");
    // Takes all 15 bytes, zeros included, so the comparisons below check the padding and not just
    // the visible name.
    auto field = [&](uint32_t column, int slot) {
        return std::string(out.begin() + column + 15 * slot, out.begin() + column + 15 * slot + 15);
    };
    EXPECT_EQ(field(kOobUnitName, 1), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(field(kOobUnitName, 2), std::string("Tank") + std::string(11, '\0'));
    EXPECT_EQ(field(kOobUnitName, 3), std::string("Jagdpanzer") + std::string(5, '\0'));
    EXPECT_EQ(field(kOobWeaponName, 1), std::string("MG") + std::string(13, '\0'));
    EXPECT_EQ(field(kOobFormationName, 1), std::string("HQ") + std::string(13, '\0'));
    EXPECT_EQ(gTables.weapons[1].name, "  MG  "); // the entry stays as read
}

TEST_F(OobEditorFile, NamelessEntriesOfTheLoadedNationLoseTheirNationAndDates) {
    std::vector<uint8_t> img(kOobFileSize, 0);
    auto unit = [&](int s, uint8_t nation, uint8_t cls) {
        img[kOobUnitNation + s] = nation;
        img[kOobUnitClass + s] = cls;
        img[kOobFirstYear + s] = 60;
        img[kOobLastYear + s] = 80;
        img[kOobFirstMonth + s] = 3;
        img[kOobLastMonth + s] = 9;
    };
    unit(1, 5, 0); // of the loaded nation: cleared
    unit(2, 6, 0); // of another nation: kept
    unit(3, 5, 7); // of a class: kept
    img[kOobCountry + 4] = 5;
    img[kOobFromYear + 4] = 70;
    img[kOobToMonth + 4] = 6;
    PutFile("obat005.obf", img);
    loadedNation = 5;
    ASSERT_EQ(LoadNation(5), 0);
    // Checked before any save: the load itself has tidied the entry to zeros.
    const OobUnit& u1 = gTables.units[1];
    EXPECT_EQ(std::vector<int>({u1.nation, u1.firstYear, u1.lastYear, u1.firstMonth, u1.lastMonth}),
              std::vector<int>({0, 0, 0, 0, 0}));
    EXPECT_EQ(gTables.units[2].nation, 6);
    EXPECT_EQ(gTables.units[2].firstYear, 60);
    EXPECT_EQ(gTables.units[3].lastMonth, 9);
    EXPECT_EQ(gTables.formations[4].nation, 0);
    EXPECT_EQ(gTables.formations[4].fromYear, 0);
    ASSERT_EQ(SaveNation(5, oobFolder), 0);
    const std::vector<uint8_t> out = File("obat005.obf");
    // The nation stays 0, but the cleared dates pass through the clamps of the save, which raise 0
    // to 1.
    EXPECT_EQ(std::vector<int>({out[kOobUnitNation + 1], out[kOobFirstYear + 1], out[kOobLastYear + 1],
                                out[kOobFirstMonth + 1], out[kOobLastMonth + 1]}),
              std::vector<int>({0, 1, 1, 1, 1}));
    // The until-month is the exception: 6 in the file, 0 after the tidying, and 12 when written,
    // where the from-month becomes 1.
    EXPECT_EQ(std::vector<int>({out[kOobCountry + 4], out[kOobFromYear + 4], out[kOobToYear + 4],
                                out[kOobFromMonth + 4], out[kOobToMonth + 4]}),
              std::vector<int>({0, 1, 1, 1, 12}));
}

TEST_F(OobEditorFile, SavingClampsTheWrittenDatesAndZeroesOffMapArtillerySize) {
    loadedNation = 2;
    // The references point into the global tables, so after the save they show what it did to the
    // entries themselves. No load comes first; the save packs into the image as it stands.
    OobUnit& a = gTables.units[1];
    a.name = "Battery";
    a.unitClass = 31;
    a.size = 3;
    a.firstYear = 0;
    a.lastYear = 121;
    a.firstMonth = 0;
    a.lastMonth = 0;
    OobUnit& b = gTables.units[2];
    b.name = "Tank";
    // An ordinary class, as the counterpart to class 31 above: its size of 3 must reach the file.
    b.unitClass = 12;
    b.size = 3;
    b.lastYear = 255;
    b.lastMonth = 13;
    OobFormation& f = gTables.formations[1];
    f.name = "Coy";
    f.fromMonth = 13;
    f.untilMonth = 0;
    f.untilYear = 200;
    OobFormation& g = gTables.formations[2];
    g.name = "Pl";
    g.untilMonth = 13;
    // Formation 5 as a member. 1005 is 0x03ED, written low byte first at the start of slot 2, 2 x
    // 20 = 40 bytes into the member column.
    g.member[0] = 1005;
    ASSERT_EQ(SaveNation(2, oobFolder), 0);
    const std::vector<uint8_t> out = File("obat002.obf");
    ASSERT_EQ(out.size(), kOobFileSize);
    struct Case {
        uint32_t at;
        int value;
    } cases[] = {
        {kOobUnitSize + 1, 0},    {kOobFirstYear + 1, 1},   {kOobLastYear + 1, 120}, {kOobFirstMonth + 1, 1},
        {kOobLastMonth + 1, 1},   {kOobUnitSize + 2, 3},    {kOobLastYear + 2, 120}, {kOobLastMonth + 2, 12},
        {kOobFromMonth + 1, 12},  {kOobToMonth + 1, 12},    {kOobToYear + 1, 120},   {kOobToMonth + 2, 12},
        {kOobMembers + 40, 0xED}, {kOobMembers + 41, 0x03},
    };
    for (const Case& c : cases)
        EXPECT_EQ(out[c.at], c.value) << c.at;
    // The size rule changes the entry; the clamps only the bytes.
    EXPECT_EQ(a.size, 0);
    EXPECT_EQ(a.lastYear, 121);
    EXPECT_EQ(a.lastMonth, 0);
    EXPECT_EQ(f.untilMonth, 0);
    EXPECT_EQ(g.untilMonth, 13);
}

TEST_F(OobEditorFile, SaveAsCutsTheNameToTwelveCharactersAndStaysInItsFolder) {
    loadedNation = 3;
    ASSERT_EQ(SaveNationAs("abcdefghijkl_ignored", oobFolder), 0);
    EXPECT_EQ(File("abcdefghijkl").size(), kOobFileSize);
    EXPECT_EQ(SaveNationAs("../escape.obf", oobFolder), 1);
    // An empty name leaves nothing but the folder to write to, so it is refused as well, with a
    // box of its own.
    EXPECT_EQ(SaveNationAs("", oobFolder), 1);
    EXPECT_EQ(folder.Read("game data/escape.obf"), "");
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(loadedNation, 3);
}

// The image holds up to 200,000 bytes: a longer file is kept whole and written back whole.
TEST_F(OobEditorFile, ALongerFileIsWrittenBackWholeUpToTheImageSize) {
    // One byte past the columns and the largest size accepted; 200,001 bytes are refused in the
    // next test.
    for (size_t size : {size_t(kOobFileSize) + 1, size_t(200000)}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> img = KeptImage(23, 6);
        std::mt19937 rng{uint32_t(size)};
        while (img.size() < size)
            img.push_back(uint8_t(rng()));
        PutFile("obat006.obf", img);
        loadedNation = 6;
        ASSERT_EQ(LoadNation(6), 0);
        EXPECT_EQ(gImage.bytesRead, size);
        ASSERT_EQ(SaveNation(6, oobFolder), 0);
        EXPECT_TRUE(File("obat006.obf") == img);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(OobEditorFile, AShortOrTooLongFileOrNoFileIsRefusedAndTheTablesStay) {
    gTables.units[1].name = "Kept";
    for (size_t size : {size_t(kOobFileSize) - 1, size_t(0), size_t(200001)}) {
        // The filler is the letter A, so a refused file that was decoded all the same would
        // replace the name "Kept".
        PutFile("obat006.obf", std::vector<uint8_t>(size, 0x41));
        EXPECT_EQ(LoadNation(6), 1) << size;
    }
    // No file was put there for nation 3, which gives the last of the four messages; the log is
    // compared in the order of the calls.
    EXPECT_EQ(LoadNation(3), 1);
    EXPECT_EQ(gTables.units[1].name, "Kept");
    EXPECT_FALSE(fileLoaded);
    const std::string notOob =
        "File Load Error: obat006.obf is not an OOB file: an OOB file holds 191080 bytes";
    EXPECT_EQ(boxes.Log(),
              (std::vector<std::string>{notOob, notOob,
                                        "File Load Error: obat006.obf holds more than 200000 bytes: a save "
                                        "would cut it",
                                        "File Load Error: Unable to find obat003.obf"}));
}

TEST_F(OobEditorFile, AFailedSaveIsReportedAndTheOldFileStays) {
    // A folder in the file's place: the new file cannot be renamed over it.
    folder.Write("game data/oobs/obat008.obf/inside", std::string("x"));
    loadedNation = 8;
    EXPECT_EQ(SaveNation(8, oobFolder), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "File Save Error");
    EXPECT_NE(boxes.Shown()[0].text.find("obat008.obf"), std::string::npos);
    EXPECT_EQ(folder.Read("game data/oobs/obat008.obf/inside"), "x");
    // Here the save fails earlier, as there is no folder to hold the temporary file; above it was
    // the rename that could not be done.
    EXPECT_EQ(SaveNation(8, folder.Path() + "/no such folder"), 1);
}

TEST_F(OobEditorFile, FileNamesHaveThreeDigitsAndAreFoundInAnyCase) {
    EXPECT_EQ(NationFileName(1), "obat001.obf");
    EXPECT_EQ(NationFileName(42), "obat042.obf");
    EXPECT_EQ(NationFileName(100), "obat100.obf");
    // The folders and the file differ in case from the path and name asked for, so both parts have
    // to be matched without regard to case, also where the file system distinguishes it.
    folder.Write("Other Set/OOBS/OBAT012.OBF", std::vector<uint8_t>(kOobFileSize, 0));
    oobFolder = folder.Path() + "/other set/oobs";
    EXPECT_TRUE(NationFileExists(12));
    EXPECT_FALSE(NationFileExists(13));
    loadedNation = 12;
    EXPECT_EQ(LoadNation(12), 0);
}

} // namespace
} // namespace oobeditor

namespace oobeditor {
namespace {

// The game's own writer leaves the dates of unused slots 0; the editor writes them as 1 (12 for a
// formation's until-month) and changes nothing else, in the file of every sample nation.
TEST_F(OobEditorFile, TheSampleFilesKeepEveryByteButTheDatesOfUnusedSlots) {
    ASSERT_TRUE(sample::RunStep(folder.Path(), "oobs"));
    // Pairs a date column with the names of the same slots, since an empty name is what marks a
    // slot as unused.
    struct DateColumn {
        uint32_t column, nameColumn;
    } dates[] = {{kOobFirstYear, kOobUnitName},      {kOobLastYear, kOobUnitName},
                 {kOobFirstMonth, kOobUnitName},     {kOobLastMonth, kOobUnitName},
                 {kOobFromYear, kOobFormationName},  {kOobToYear, kOobFormationName},
                 {kOobFromMonth, kOobFormationName}, {kOobToMonth, kOobFormationName}};
    int nations = 0;
    for (int nation = 1; nation <= 99; ++nation) {
        if (!NationFileExists(nation)) continue;
        ++nations;
        const std::vector<uint8_t> file = File(NationFileName(nation));
        ASSERT_EQ(file.size(), kOobFileSize) << nation;
        loadedNation = uint16_t(nation);
        ASSERT_EQ(LoadNation(nation), 0) << nation;
        // Saved beside the OOB folder, not into it, so the sample file stays as it was read.
        ASSERT_EQ(SaveNation(nation, folder.Path()), 0) << nation;
        const std::string saved = folder.Read(NationFileName(nation));
        ASSERT_EQ(saved.size(), kOobFileSize);
        int changed = 0;
        for (uint32_t i = 0; i < kOobFileSize; ++i) {
            if (uint8_t(saved[i]) == file[i]) continue;
            ++changed;
            bool unusedDate = false;
            // The date columns do not overlap, so at most one of them judges a byte. A change at
            // d.column + 5 belongs to slot 5, whose name starts at d.nameColumn + 75; it passes if
            // that name is empty, the old byte 0 and the new one 1, or 12 for an until-month. Slot
            // 0 is left out, so a change there fails.
            for (const DateColumn& d : dates)
                if (i > d.column && i < d.column + 1000)
                    unusedDate = file[d.nameColumn + 15 * (i - d.column)] == 0 && file[i] == 0 &&
                                 uint8_t(saved[i]) == (d.column == kOobToMonth ? 12 : 1);
            ASSERT_TRUE(unusedDate) << "nation " << nation << " byte " << i;
        }
        // Each sample nation must have unused slots with zero dates, or the loop above would have
        // tested nothing.
        EXPECT_GT(changed, 0);
    }
    EXPECT_EQ(nations, 8) << "every nation of the sample folder";
}

} // namespace
} // namespace oobeditor
