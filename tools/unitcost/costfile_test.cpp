// Loading and saving OOB files, scale sets and batch runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "unitcost_fixture.h"

namespace {

using namespace unitcost;
using unitcost_test::CostFolder;
using unitcost_test::OobImage;

// Crews of 10, 20 and 30 price at 7, 17 and 27 points: 40 x 20 - 100 = 700, and 700 / 40 loses its
// half. The old cost of 500 matches none of them, so an untouched file can be told from a saved
// one.
OobImage OneTank(uint8_t crew) {
    OobImage o;
    o.Unit(1, "Tank", 13);
    o.Set(kOobCrew, 1, crew); // (40 x crew - 100 for no speed) / 40 points
    o.Cost(1, 500);
    return o;
}

// Low byte first. The casts to uint8_t matter where char is signed: a byte of 0x80 or more would
// otherwise spread into the high bits.
uint16_t CostIn(const std::string& bytes, int u) {
    return uint16_t(uint8_t(bytes[kOobCost + 2 * u]) | uint8_t(bytes[kOobCost + 2 * u + 1]) << 8);
}

TEST_F(CostFolder, LoadNeedsTheWholeFileAndKeepsTheStateOnFailure) {
    WriteOob("obat001.obf", OneTank(10));
    ASSERT_TRUE(calc.LoadOb(PathOf("obat001.obf")));
    EXPECT_EQ(calc.costs.Cell(1, kColScaled), "7"); // (400 - 100) / 40
    EXPECT_TRUE(calc.fileButtonsShown && calc.batchShown);

    // One byte short is enough to fail. The other crew and the older-era name make a half-done
    // load visible, as 17 points or as olderEra set.
    OobImage shorter = OneTank(20);
    shorter.bytes.pop_back();
    WriteOob("kfob002.obf", shorter);
    ASSERT_FALSE(calc.LoadOb(PathOf("kfob002.obf")));
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Error: Could not Load"});
    EXPECT_EQ(calc.loadedPath, PathOf("obat001.obf"));
    EXPECT_FALSE(calc.olderEra);
    EXPECT_EQ(calc.costs.Cell(1, kColScaled), "7");
    EXPECT_FALSE(calc.LoadOb(PathOf("missing.obf")));

    // One byte too many is accepted, and only now do the era and the price change.
    OobImage longer = OneTank(20);
    longer.bytes.push_back(1);
    WriteOob("kfob003.obf", longer);
    ASSERT_TRUE(calc.LoadOb(PathOf("kfob003.obf")));
    EXPECT_TRUE(calc.olderEra);
    EXPECT_EQ(calc.costs.Cell(1, kColScaled), "17");
}

// Only the last part of the path counts, in either letter case. The folder "kfob set" leaves its
// obat file modern, and in mykfob004.obf the prefix is not at the start.
TEST(CostFileNames, TheEraComesFromTheFileNamesPrefix) {
    struct Case {
        const char* path;
        bool older;
    };
    for (const Case c : {Case{"/games/kfob set/obat001.obf", false}, Case{"/games/KFOB002.OBF", true},
                         Case{"/games/obat/Kfob003.obf", true}, Case{"/games/mykfob004.obf", false},
                         Case{"kfob005.obf", true}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsOlderEraFileName(c.path), c.older);
    }
}

TEST_F(CostFolder, SaveChangesOnlyTheCostsOfSlots1To999) {
    OobImage o = OneTank(10);
    // Neighbouring bytes differ by 7, so no two-byte cost starts as 0 and a 0 found after the save
    // was really written. The name table is left out because bytes there would turn empty slots
    // into named units.
    for (size_t i = 0; i < o.bytes.size(); ++i)
        if (i < kOobUnitName || i >= kOobUnitName + 15 * 1000) o.bytes[i] = uint8_t(i * 7 + 3);
    // The fill has overwritten the tank's fields, so they are set again after it.
    o.Unit(1, "Tank", 13);
    o.Set(kOobSpeed, 1, 0);
    o.Set(kOobCrew, 1, 10);
    SetOobName(o.p(), kOobUnitName, 0, "Slot zero");
    // Every other unit slot is empty whatever its other bytes say: its cost becomes 0.
    WriteOob("obat001.obf", o);
    ASSERT_TRUE(calc.LoadOb(PathOf("obat001.obf")));
    calc.SaveOob();
    EXPECT_EQ(calc.statusText, "OB File Written OK");
    const std::string saved = folder.Read("obat001.obf");
    ASSERT_EQ(saved.size(), kOobFileSize);
    for (size_t i = 0; i < saved.size(); ++i) {
        // At two bytes a slot, slots 1 to 999 are bytes 2 to 1999 of the cost table. The two bytes
        // of slot 0 are still compared.
        if (i >= kOobCost + 2 && i < kOobCost + 2000) continue;
        ASSERT_EQ(uint8_t(saved[i]), o.bytes[i]) << "byte " << i;
    }
    EXPECT_EQ(CostIn(saved, 1), std::stoi(calc.costs.Cell(1, kColScaled)));
    for (int u : {2, 500, 999})
        EXPECT_EQ(CostIn(saved, u), 0) << u;
}

TEST_F(CostFolder, SaveFailureKeepsTheNewCostsForARetry) {
    WriteOob("obat001.obf", OneTank(10));
    ASSERT_TRUE(calc.LoadOb(PathOf("obat001.obf")));
    calc.loadedPath = PathOf("gone/obat001.obf");
    calc.SaveOob();
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Error: FILE WRITE ERROR!!"});
    // The new costs go into the image in memory before the file is written, so the word holds 7
    // and no longer the 500 that was loaded.
    EXPECT_EQ(OobWord(calc.oob.data(), kOobCost, 1), 7);
}

TEST_F(CostFolder, ScaleSets) {
    ASSERT_TRUE(calc.SetScale(5, "1000"));
    ASSERT_TRUE(calc.SetScale(6, "-3"));
    ASSERT_TRUE(calc.SaveScaleSet(PathOf("Set.sss")));
    EXPECT_EQ(calc.statusText, "ScaleSet " + LowerCase(PathOf("Set.sss")) + " saved OK");
    const std::string text = folder.Read("Set.sss");
    // With CR LF after each value, five rows of 4 characters, one of 6 and one of 4 make the 30
    // compared.
    EXPECT_EQ(text.substr(0, 30), "40\r\n40\r\n40\r\n40\r\n40\r\n1000\r\n-3\r\n");
    calc.ResetScales();
    ASSERT_TRUE(calc.LoadScaleSet(PathOf("Set.sss")));
    EXPECT_EQ(calc.ClassScale(5), 1000); // a scale of 1000 comes back whole
    EXPECT_EQ(calc.ClassScale(6), -3);

    // Any blanks between the values.
    std::string oneLine;
    // Row k holds k + 1, so a value that lands in the wrong row shows. Tabs and double spaces
    // alternate, and blanks also follow the last value.
    for (int k = 0; k < 256; ++k)
        oneLine += std::to_string(k + 1) + (k % 2 ? "  " : "\t");
    ASSERT_TRUE(folder.Write("line.txt", oneLine));
    ASSERT_TRUE(calc.LoadScaleSet(PathOf("line.txt")));
    EXPECT_EQ(calc.ClassScale(0), 1);
    EXPECT_EQ(calc.ClassScale(255), 256);

    // A failed load keeps the rows read before it.
    struct Bad {
        const char* what;
        std::string text;
    };
    // In the three bad files rows 0 and 1 read as 7 and row 3 stays 40, either because the text
    // ends or because the load stops at row 2 and ignores the 7 behind it. An empty text stands
    // for no file, so there row 1 stays 40 too.
    for (const Bad& b : {Bad{"too short", "7 7 7"}, Bad{"a zero", "7 7 0 7"}, Bad{"not a number", "7 7 x 7"},
                         Bad{"missing", ""}}) {
        SCOPED_TRACE(b.what);
        calc.ResetScales();
        const std::string path = b.text.empty() ? PathOf("none.sss") : PathOf("bad.sss");
        if (!b.text.empty()) {
            ASSERT_TRUE(folder.Write("bad.sss", b.text));
        }
        EXPECT_FALSE(calc.LoadScaleSet(path));
        EXPECT_EQ(calc.statusText, "ScaleSet " + LowerCase(path) + " LOAD FAILED!");
        EXPECT_EQ(calc.ClassScale(1), b.text.empty() ? 40 : 7);
        EXPECT_EQ(calc.ClassScale(3), 40);
    }

    // A scale of 0 typed into the grid is refused and the cell keeps its value.
    for (const char* typed : {"0", "", "1.5", "abc"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(calc.SetScale(9, typed));
        EXPECT_EQ(calc.ClassScale(9), 40);
    }
    // Four loads failed and four typed scales were refused, so 4 boxes mean that not each of the
    // eight shows one.
    EXPECT_EQ(boxes.Shown().size(), 4u);
}

// A folder where nations 1, 3 and 4 are whole and nation 5 is cut to 100 bytes. The names differ
// in letter case, so the walk must find them regardless of it. Obat001 is loaded here because the
// batch takes its folder and era from the loaded file.
class Batch : public CostFolder {
  protected:
    void SetUp() override {
        CostFolder::SetUp();
        ASSERT_TRUE(folder.Write("oobs/Obat001.obf", OneTank(10).bytes));
        ASSERT_TRUE(folder.Write("oobs/obat003.obf", OneTank(20).bytes));
        ASSERT_TRUE(folder.Write("oobs/OBAT004.OBF", OneTank(30).bytes));
        OobImage shorter = OneTank(1);
        shorter.bytes.resize(100);
        ASSERT_TRUE(folder.Write("oobs/obat005.obf", shorter.bytes));
        ASSERT_TRUE(calc.LoadOb(PathOf("oobs/Obat001.obf")));
        ASSERT_TRUE(calc.SetScale(13, "80")); // the batch prices every file at 40 again
    }
    std::string Oobs() const { return folder.Path() + "/oobs"; }
};

TEST_F(Batch, SkipsMissingNationsAndCountsEveryFile) {
    EXPECT_EQ(calc.BatchQuestion(), "Calculate and save entire TRV OOB set?");
    int pumps = 0;
    const BatchResult r = calc.BatchCalc([&] { ++pumps; });
    // 3 done, 95 skipped and 1 failed make 99 nations walked.
    EXPECT_EQ(r.done, 3);
    EXPECT_EQ(r.skipped, 95);
    EXPECT_EQ(r.failed, 1);
    EXPECT_FALSE(r.stopped);
    EXPECT_GT(pumps, 99);
    EXPECT_EQ(calc.statusText,
              "OOB Batch Calculation - Job Complete: 3 files done, 95 skipped, 1 failed (obat005.obf)");
    EXPECT_EQ(r.notes.front(), "Obat002.obf not found - skipped");
    EXPECT_NE(std::find(r.notes.begin(), r.notes.end(), "Couldn't load " + Oobs() + "/obat005.obf - skipped"),
              r.notes.end());
    EXPECT_TRUE(boxes.Shown().empty()); // no box stops the walk
    // These are prices at scale 40, so the 80 that SetUp gave class 13 did not reach them.
    EXPECT_EQ(CostIn(folder.Read("oobs/Obat001.obf"), 1), 7);
    EXPECT_EQ(CostIn(folder.Read("oobs/obat003.obf"), 1), 17);
    EXPECT_EQ(CostIn(folder.Read("oobs/OBAT004.OBF"), 1), 27);
    EXPECT_EQ(folder.Read("oobs/obat005.obf").size(), 100u);
    // The last file that loaded stays loaded. Its path keeps the spelling on disk, while the label
    // shows the batch's own.
    EXPECT_EQ(calc.loadedPath, Oobs() + "/OBAT004.OBF");
    EXPECT_EQ(calc.fileNameText, "TRV OOB Obat004.obf");
}

TEST_F(Batch, NamesTheFirstFiveFailedFiles) {
    OobImage shorter = OneTank(1);
    shorter.bytes.resize(100);
    // Padded to three digits, 7 gives obat007 and 10 gives obat010. With nation 5 seven files are
    // short, and 99 - 3 - 7 leaves 89 skipped.
    for (int n : {7, 8, 9, 10, 11, 12})
        ASSERT_TRUE(folder.Write("oobs/obat" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + ".obf",
                                 shorter.bytes));
    const BatchResult r = calc.BatchCalc([] {});
    EXPECT_EQ(r.failed, 7);
    EXPECT_EQ(calc.statusText, "OOB Batch Calculation - Job Complete: 3 files done, 89 skipped, 7 failed "
                               "(obat005.obf, obat007.obf, obat008.obf, obat009.obf, obat010.obf, ...)");
}

TEST_F(Batch, StopsAtTheFirstWriteError) {
    // The folder goes away while the third file is priced.
    bool moved = false;
    const BatchResult r = calc.BatchCalc([&] {
        // The flag limits this to one move, since a second rename onto the filled folder would
        // throw.
        if (!moved && calc.statusText == "TRV OOB Obat004.obf loaded") {
            moved = true;
            std::filesystem::rename(Oobs(), folder.Path() + "/moved");
            // A plain file now has the folder's name, so no path below it can be opened for
            // writing.
            ASSERT_TRUE(folder.Write("oobs", std::string("a file")));
        }
    });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.done, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Error: FILE WRITE ERROR!! - batch operation aborted"});
    // Nation 5 would have failed as well, so a count of 1 shows that the walk ended before it.
    EXPECT_EQ(calc.statusText, "OOB Batch Calculation - stopped by a write error: 2 files done, 1 skipped, 1 "
                               "failed (OBAT004.OBF)");
    EXPECT_EQ(CostIn(folder.Read("moved/obat003.obf"), 1), 17);
}

// 1 done and 35 skipped make the 36 entries of kOlderEraBatchNations. The list ends at 43, so file
// 44 keeps its old cost of 500. Loading kfob043 first replaces the era and folder chosen in SetUp.
TEST_F(Batch, OlderEraWalksItsNationList) {
    ASSERT_TRUE(folder.Write("old/kfob043.obf", OneTank(10).bytes));
    ASSERT_TRUE(folder.Write("old/kfob044.obf", OneTank(10).bytes)); // not in the list
    ASSERT_TRUE(calc.LoadOb(PathOf("old/kfob043.obf")));
    EXPECT_EQ(calc.BatchQuestion(), "Calculate and save entire Brenno OOB set?");
    const BatchResult r = calc.BatchCalc([] {});
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.skipped, 35);
    EXPECT_EQ(r.notes.front(), "Kfob001.obf not found - skipped");
    EXPECT_EQ(CostIn(folder.Read("old/kfob044.obf"), 1), 500);
}

} // namespace
