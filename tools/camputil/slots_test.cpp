/*
 * Checks the slot rows, the header read and the settings file against real files in temporary
 * folders. The row and header tests compare whole results, so a stray row or leftover byte fails
 * them too. The settings test points XDG_CONFIG_HOME into its temporary folder, which keeps the
 * user's own configuration out of it.
 */
#include "tools/camputil/slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/common/gamestate.h"
#include "testkit/testkit.h"

namespace {

TEST(CampaignSlotRows, AFileMakesItsRowUsedWhateverTheCaseOfItsName) {
    testkit::TempGameFolder folder;
    // The first three names differ only in case and must count. Of the others, "UCAMP013.DAT.bak"
    // is too long, "XCAMP014.DAT" begins wrongly and "ucamp015.txt" has another extension.
    for (const char* name : {"UCAMP012.DAT", "ucamp000.dat", "Ucamp999.Dat", "UCAMP12.DAT",
                             "UCAMP013.DAT.bak", "XCAMP014.DAT", "ucamp015.txt"})
        ASSERT_TRUE(folder.Write(std::string("camps/") + name, "x"));
    // The name of this folder matches in full, so only the regular-file check keeps row 16 unused.
    ASSERT_TRUE(folder.Write("camps/UCAMP016.DAT/inside", "a folder, not a campaign"));
    // The folder ends in a backslash, as the default folder setting does, after a path with
    // forward slashes.
    const std::vector<std::string> rows = camputil::SlotRows(folder.Path() + "/camps\\");
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(rows[12], "012 UCAMP012.DAT");
    EXPECT_EQ(rows[0], "000 UCAMP000.DAT");
    EXPECT_EQ(rows[999], "999 UCAMP999.DAT");
    // 1 and 998 are the neighbours of the used rows 0 and 999, where a shifted index would show.
    for (int n : {1, 13, 14, 15, 16, 998})
        EXPECT_EQ(rows[size_t(n)], camputil::SlotRow(n, false)) << n;
    // The loop above compares with SlotRow's own output, so the exact text is pinned once here.
    EXPECT_EQ(rows[13], "013  - UNUSED -");
    EXPECT_TRUE(camputil::IsUnusedRow(rows[13]));
    EXPECT_FALSE(camputil::IsUnusedRow(rows[12]));
    // A folder that does not exist has no campaigns.
    const std::vector<std::string> none = camputil::SlotRows("C:\\");
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ(none[size_t(n)], camputil::SlotRow(n, false)) << n;
}

TEST(CampaignSlotRows, AHeaderIsReadIntoTheRecordUpToItsSize) {
    testkit::TempGameFolder folder;
    struct Case {
        size_t bytes;
        bool read;
    };
    // The sizes cover an empty file, a single byte, a file shorter than the record, one of exactly
    // its size and a longer one.
    for (const Case c :
         {Case{0, false}, Case{1, true}, Case{136'909, true}, Case{140'905, true}, Case{150'000, true}}) {
        SCOPED_TRACE(c.bytes);
        ASSERT_TRUE(folder.Write("h.dat", std::string(c.bytes, '\x5a')));
        // Filling the record with another byte first proves that the zeros after a short file come
        // from the load itself.
        std::memset(gUserCampaignImage, 0xEE, sizeof gUserCampaignImage);
        int64_t size = -1;
        EXPECT_EQ(camputil::LoadCampaignHeader(folder.Path() + "/h.dat", size), c.read);
        // For 150,000 bytes this needs the file's real size; counting the bytes read would give
        // only 140,906.
        EXPECT_EQ(size, int64_t(c.bytes));
        // Expected data bytes: 1 for the one-byte file, 140,905 for the 150,000-byte one and 0
        // after a failed load. The rest must be zero.
        const size_t filled = c.read ? std::min<size_t>(c.bytes, sizeof gUserCampaignImage) : 0;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(gUserCampaignImage), sizeof gUserCampaignImage),
                  std::string(filled, '\x5a') + std::string(sizeof gUserCampaignImage - filled, '\0'));
    }
    int64_t size = -1;
    EXPECT_FALSE(camputil::LoadCampaignHeader(folder.Path() + "/missing.dat", size));
}

} // namespace

namespace {

// The settings of a utility installed where the user may not write: read and written in the user's
// configuration folder, the file beside the program only read, to seed the first start.
TEST(CampaignUtilitySettings, LiveInTheUsersConfigurationFolderSeededFromBesideTheProgram) {
    testkit::TempGameFolder folder;
    const std::string root = folder.Path();
    // Must be set before UserToolIniPath, which works out the folder. The later calls get the
    // finished path, so the variable can be removed right after.
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    const std::string beside = "[Form]\r\nCampaignsRenumberSourceDir=/games/trv/campaigns/\r\n";
    ASSERT_TRUE(folder.Write("bin/MarchwrightTRV.INI", beside));
    const std::string ini = camputil::UserToolIniPath(root + "/bin/MarchwrightTRV");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ini, root + "/config/vasktrv/MarchwrightTRV.INI");
    // This value stood only in the file beside the program, so finding it here proves the seeding.
    EXPECT_EQ(camputil::ReadFolderSetting(ini, camputil::kRenumberFolderKey), "/games/trv/campaigns/");
    // A missing key is written as "C:\", into the user's file only.
    EXPECT_EQ(camputil::ReadFolderSetting(ini, camputil::kConvertFolderKey), "C:\\");
    EXPECT_NE(folder.Read("config/vasktrv/MarchwrightTRV.INI").find("CampaignsConvertSourceDir=C:\\"),
              std::string::npos);
    // Compares the whole text, so even a rewrite that changed only the line ends would fail.
    EXPECT_EQ(folder.Read("bin/MarchwrightTRV.INI"), beside);
}

} // namespace
