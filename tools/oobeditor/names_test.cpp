/*
 * Checks the settings file, the code-to-word lookups, the number filter and the formation member
 * search. The Names tests write an ini file into a temporary folder, read it and look at the
 * globals it filled; the others need no file. The last test reads the generated sample folder
 * instead of a handwritten file.
 */
#include "tools/oobeditor/names.h"

#include <gtest/gtest.h>

#include "sampledata/generator.h"
#include "testkit/testkit.h"
#include "tools/oobeditor/oobfile.h"

namespace oobeditor {
namespace {

class Names : public testing::Test {
  protected:
    void SetUp() override {
        // These globals outlive a test, so they are put back before each one. The pause starts at
        // 3000, a value the defaults do not give, so that a pause read from a file can be told
        // from an untouched one.
        transparentColour = 240;
        showHints = true;
        hintPauseMs = 3000;
    }
    // Each call replaces the file, so a test can read several settings in turn and see what
    // carries over.
    void Read(const std::string& ini) {
        folder.Write("oobsmith/OSTRV.ini", ini);
        readinifile(folder.Path() + "/oobsmith/OSTRV.ini");
    }
    testkit::TempGameFolder folder;
};

TEST_F(Names, AMissingFileGivesEveryDefault) {
    readinifile(folder.Path() + "/OSTRV.ini");
    EXPECT_EQ(transparentColour, 240);
    EXPECT_TRUE(showHints);
    // The default delay of 1 gives 1 x 500 ms, replacing the 3000 set before the test.
    EXPECT_EQ(hintPauseMs, 500);
    EXPECT_EQ(NationName(1), "*NO INI FILE!*");
    EXPECT_EQ(NationName(99), "*NO INI FILE!*");
    EXPECT_EQ(UnitClassName(0), "*NO INI FILE!*");
    EXPECT_EQ(UnitClassName(255), "*NO INI FILE!*");
}

TEST_F(Names, SettingsAreKeptInTheirRanges) {
    // 300 is above the last palette index and becomes 255; the delay of 4 gives 2000 ms.
    Read("[Oobsmith]\r\nTransparentColour=300\r\nHints=1\r\nHintDelay=4\r\n");
    EXPECT_EQ(transparentColour, 255);
    EXPECT_TRUE(showHints);
    EXPECT_EQ(hintPauseMs, 2000);
    Read("[Oobsmith]\nTransparentColour=-4\nHints=0\nHintDelay=9\n");
    EXPECT_EQ(transparentColour, 0);
    EXPECT_FALSE(showHints);
    EXPECT_EQ(hintPauseMs, 2000); // not read while hints are off
    // A delay whose pause would pass 32 bits is held at the largest pause.
    Read("[Oobsmith]\nHints=1\nHintDelay=99999999\n");
    // 99999999 x 500 is 49999999500, far above the largest int.
    EXPECT_EQ(hintPauseMs, INT32_MAX);
    Read("[Oobsmith]\nHints=1\nHintDelay=-99999999\n");
    EXPECT_EQ(hintPauseMs, INT32_MIN);
}

TEST_F(Names, NationAndClassNamesComeFromTheFileWhateverTheCaseOfItsNames) {
    // Section and key names are spelled in other cases than the reader uses and must still be
    // found.
    Read("[nationnames]\nOBAT7=Ruritania\nobat99=Last\n[UNITCLASSNAMES]\nunitclass0=Rifle "
         "Squad\nUnitClass255=Odd\n");
    EXPECT_EQ(NationName(7), "Ruritania");
    EXPECT_EQ(NationName(99), "Last");
    // A nation in range but absent from the file gets the placeholder, while 0 and 100 are out of
    // range and get "Unknown".
    EXPECT_EQ(NationName(8), "*NO INI FILE!*");
    EXPECT_EQ(NationName(0), "Unknown");
    EXPECT_EQ(NationName(100), "Unknown");
    EXPECT_EQ(UnitClassName(0), "Rifle Squad");
    EXPECT_EQ(UnitClassName(255), "Odd");
}

TEST_F(Names, TheSettingsFileIsTheProgramsElseTheGameFoldersEditorFolders) {
    folder.Write("game/OOBSMITH/ostrv.INI", std::string("[NationNames]\nobat1=Game\n"));
    const std::string game = folder.Path() + "/game";
    // The folder and file are found whatever their case, and the path comes back with the spelling
    // on disk.
    EXPECT_EQ(OobEditorIniPath(folder.Path() + "/bin", game), game + "/OOBSMITH/ostrv.INI");
    // An empty file beside the program already wins over the game folder's, since only its
    // existence is tested.
    folder.Write("bin/OSTRV.ini", std::string());
    EXPECT_EQ(OobEditorIniPath(folder.Path() + "/bin", game), folder.Path() + "/bin/OSTRV.ini");
}

TEST(FixedNames, UnknownValuesHaveTheirOwnWords) {
    EXPECT_EQ(WeaponClassName(1), "Primary Inf Weapon (Rifles, SMGs etc)");
    EXPECT_EQ(WeaponClassName(24), "Top Attack HEAT-Inertial Guidance ");
    // The trailing blank belongs to the name.
    EXPECT_EQ(WeaponClassName(25), "Explosives ");
    EXPECT_EQ(WeaponClassName(0), "Unknown Class");
    EXPECT_EQ(WeaponClassName(26), "Unknown Class");
    EXPECT_EQ(MoveClassName(3), "A/T Wheel");
    // Code 1 is a gap between 0 and 2, as page 6 below is one between 5 and 10.
    EXPECT_EQ(MoveClassName(1), "UNKNOWN");
    EXPECT_EQ(BuyPageName(10), "Battalion HQ.");
    EXPECT_EQ(BuyPageName(6), "Unknown");
    EXPECT_EQ(FormationTypeName(5), "Bn HQ");
    EXPECT_EQ(FormationTypeName(6), "Unknown");
}

TEST(ClampText, NumbersAreFilteredAndLimited) {
    // Each case gives the limits, the typed text and the expected text. The last one has more
    // digits than a 64-bit number holds and must still end at the maximum.
    struct Case {
        int min, max;
        const char* text;
        const char* result;
    } cases[] = {
        {0, 255, "", "0"},       {0, 255, "1x2", "12"},
        {0, 255, "999", "255"},  {0, 255, "-7", "0"},
        {1, 12, "0", "1"},       {-25, 25, "-30", "-25"},
        {-25, 25, " -5 ", "-5"}, {0, 99999, "99999999999999999999", "99999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampText(c.min, c.max, c.text), c.result) << c.text;
    // Leading zeros survive because only characters are filtered; no number is made.
    EXPECT_EQ(DigitFilter("Pm00123.lbm"), "00123");
    EXPECT_EQ(DigitFilter("abc"), "0");
    // "a-" fails because a lone minus sign is left after filtering.
    for (const char* bad : {"-", "1-2", "--3", "a-"})
        EXPECT_THROW(ClampText(0, 255, bad), ConversionError) << bad;
}

TEST(FormationMembers, AnyMemberSlotOfAnyFormationCounts) {
    gTables = OobTables{};
    // The last slot of the last formation and the first slot of the first one prove that the
    // search covers both ends.
    gTables.formations[999].member[9] = 1003;
    gTables.formations[1].member[0] = 5;
    EXPECT_TRUE(IsFormationMember(1003));
    EXPECT_TRUE(IsFormationMember(5));
    EXPECT_FALSE(IsFormationMember(6));
    gTables.formations[0].member[0] = 6; // slot 0 is no formation
    EXPECT_FALSE(IsFormationMember(6));
}

} // namespace
} // namespace oobeditor

namespace oobeditor {
namespace {

TEST_F(Names, TheSampleFolderNamesEveryNationAndClass) {
    ASSERT_TRUE(sample::RunStep(folder.Path(), "oobsmith"));
    // No settings file lies in "nowhere", so the path falls back to the game folder's file that
    // the sample step wrote.
    readinifile(OobEditorIniPath(folder.Path() + "/nowhere", folder.Path()));
    EXPECT_EQ(NationName(12), "U.S.Army");
    EXPECT_EQ(NationName(57), "Bosnia-Herzegovina");
    EXPECT_EQ(UnitClassName(1), "Infantry");
    for (int c = 0; c < 256; ++c)
        EXPECT_NE(UnitClassName(c), "*NO INI FILE!*") << c;
    EXPECT_EQ(transparentColour, 240);
    EXPECT_EQ(hintPauseMs, 500);
}

} // namespace
} // namespace oobeditor
