// What a campaign carries from battle to battle travels in every saved game: the campaign fields of
// the scenario, unit and formation records at their stored offsets, and the campaign blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/files/storedblocks_fixture.h"
#include "game/forces/emptybattle.h"
#include "game/shell/screenkit_fixture.h"
#include "platform/winsys/files.h"

namespace {

// A game whose every campaign value differs from every other, so a field read from the wrong place
// or a block placed into another shows. Everything else is the smallest game the load checks pass.
void SetDistinctCampaignValues() {
    ClearBattleTables();
    ScenarioRecord& s = gScenario;
    s.location = 0x0141;
    s.month = 11;
    s.year = 87;
    s.season = kSeasonWinter;
    s.setupDone = 1;
    s.phase = 5;
    s.nation[0] = 12;
    s.nation[1] = 36;
    s.mission[0] = 2;
    s.mission[1] = 3;
    s.length = 21;
    s.turn = 99;
    s.mapSide[1] = 1;
    s.windDirection = 4;
    // A negative result checks the sign: -2 is stored as the word 0xfffe, which the offset test
    // expects at 0x6d.
    s.lastResult[0] = -2;
    s.lastResult[1] = 1;
    s.campaignBattle = 0x0213;
    s.battlesFought = 0x0315;
    // The second-lowest hex digit tells the five tallies apart and the lowest the side:
    // decisiveVictories[1] is 0x0441, found at 0x87, the last of ten words that start at 0x75.
    for (int side = 0; side < 2; ++side) {
        s.decisiveDefeats[side] = uint16_t(0x0400 + side);
        s.marginalDefeats[side] = uint16_t(0x0410 + side);
        s.draws[side] = uint16_t(0x0420 + side);
        s.marginalVictories[side] = uint16_t(0x0430 + side);
        s.decisiveVictories[side] = uint16_t(0x0440 + side);
    }
    s.battlesPlanned = 0x0517;
    s.startMonth = 0x0619;
    s.startYear = 0x071b;
    s.endMonth = 0x081d;
    s.endYear = 0x091f;
    s.dateStep = 0x0a21;
    s.dateStepCarry = 0x0b23;
    for (int i = 0; i < 4; ++i)
        s.campaignNations[i] = int16_t(0x0c25 + 0x0101 * i);
    s.totalMenLost[0] = -0x1027;
    s.totalMenLost[1] = 0x1129;
    // Each loss names its own place: side 1, category 3 is 0x12000103, entry 13 of the table,
    // whose two halves the offset test reads apart.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 10; ++k)
            s.totalLosses[side][k] = uint32_t(0x12000000 + 0x100 * side + k);
    s.userCampaign = 0x132b;
    s.specialBattleByte = 2;
    s.keepCore = 1;
    s.campaignFlag = -3;

    for (int u = 0; u < 6; ++u) {
        // Slots 7, 107 and so on up to 507 spread the units over the table, so a wrong record size
        // moves the later ones far from their offsets.
        UnitRecord& r = gUnit[100 * u + 7];
        std::snprintf(r.name, sizeof r.name, "Core %d", u);
        r.inUse = 1;
        r.side = uint8_t(u % 2);
        // Unit u joins formation u, and both take side u % 2, because the load check refuses a
        // unit whose formation is free or of the other side.
        r.formation = uint16_t(u);
        r.leader = r.crewLink = kNoUnit;
        r.unitType = kNoUnit;
        r.carriedBy = r.firstPassenger = -1;
        for (int k = 0; k < 4; ++k)
            r.weapon[k] = -1;
        r.campaignCore = uint8_t(u % 2);
        // Unit 5 takes 13 rather than a flag value, so a load that reduced the byte to 0 or 1
        // would show, while unit 4 keeps 0.
        r.unloadFlag = uint8_t(u == 5 ? 13 : u % 2);
        r.damage = uint16_t(0x1400 + u);
        r.cost = uint16_t(0x1500 + u);
    }
    for (int f = 0; f < 6; ++f) { // each unit's formation, of its side
        gForm[f].inUse = 1;
        gForm[f].side = uint16_t(f % 2);
        gForm[f].commandUnit = gForm[f].hqUnit = kNoUnit;
        gForm[f].campaignMode = uint8_t(f);
    }
    gCampNum = 4;
    gCamp = 2;
    gMoney = 0x16171819;
    gMoney2[0] = -0x1a1b1c1d;
    gMoney2[1] = 0x1e1f2021;
    gSpecialBattle = 1;
    gUsrCampNum = 0x2223;
    // Unit values start at 0x3000 and leader values at 0x8000, so one table read into the other
    // shows. Slot 499 holds 0x31f3, and its four leader words run from 0x87cc to 0x87cf.
    for (int i = 0; i < kExperienceSlots; ++i) {
        gUnitExp[i] = uint16_t(0x3000 + i);
        for (int k = 0; k < 4; ++k)
            gLeadExp[i][k] = uint16_t(0x8000 + 4 * i + k);
    }
}

// Copies the bytes, so an image taken before the globals are overwritten still holds the old
// state.
std::vector<uint8_t> Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

// The memory images of everything that carries campaign state.
std::vector<std::vector<uint8_t>> CampaignImages() {
    // The position in this list is the image number a failure prints: 0 is the scenario, 1 the
    // units, 10 the user campaign number. sizeof must see the arrays themselves, as a pointer
    // would give only a few bytes.
    return {Bytes(&gScenario, sizeof gScenario),
            Bytes(gUnit, sizeof gUnit),
            Bytes(gForm, sizeof gForm),
            Bytes(&gCampNum, sizeof gCampNum),
            Bytes(&gCamp, sizeof gCamp),
            Bytes(&gMoney, sizeof gMoney),
            Bytes(gMoney2, sizeof gMoney2),
            Bytes(&gSpecialBattle, sizeof gSpecialBattle),
            Bytes(gUnitExp, sizeof gUnitExp),
            Bytes(gLeadExp, sizeof gLeadExp),
            Bytes(&gUsrCampNum, sizeof gUsrCampNum)};
}

// The stored bytes of block id in a file written unscrambled, unpacked when packed.
std::vector<uint8_t> StoredBlock(const std::string& file, uint32_t id, size_t size) {
    std::vector<uint8_t> out;
    ForEachStoredBlock(file, [&](const SaveBlockHeader& h, const uint8_t* data) {
        if (h.id != id) return true;
        // UnpackRle writes into out, so it needs its full size first; the second resize then cuts
        // it to the count returned. A plain block is cut to size if longer and keeps its own
        // length if shorter.
        out.resize(size);
        if (h.packed)
            out.resize(UnpackRle(data, h.length, out.data(), uint32_t(size)));
        else
            out.assign(data, data + std::min<size_t>(h.length, size));
        return false;
    });
    return out;
}

// Low byte first: fe ff gives 0xfffe. The result is unsigned, so negative fields are expected as
// their 16-bit pattern, and at + 1 must lie inside b because the index is not checked.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at] | b[at + 1] << 8);
}

class CampaignSaveTest : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CreateBlockHeap(40'000'000));
        ScreenFixture::SetUp();
        for (const char* d : {"saved games", "campaigns", "PBEM Games"})
            ASSERT_TRUE(winsys::CreateDirectory(folder_.Path() + "/" + d));
        std::memset(gComputerPlayer, 0, sizeof gComputerPlayer);
        // Empty passwords make AnyPbemPassword false, so RestorePbemSecurityState and
        // UpdatePbemSecurityState return before touching the counters or the store. compSide is
        // set afterwards because this clearing would wipe it.
        std::memset(&gEmail, 0, sizeof gEmail);
        gEmail.compSide = 2;
    }
    testkit::TempGameFolder folder_;
};

TEST_F(CampaignSaveTest, EveryCampaignFieldRoundTripsByteForByte) {
    // A saved game, a campaign battle file and a PBEM game all carry a campaign.
    for (int16_t kind : {kSaveGame, kSaveCampaignBattle, kSavePbemGame}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        SetDistinctCampaignValues();
        ASSERT_TRUE(WriteSaveFile(kind, 3, 2, nullptr));
        // Taken after the write, so anything the save itself changes in memory counts as expected
        // state and not as a load error.
        const auto saved = CampaignImages();
        // The globals are overwritten so that the load has to bring the values back: gCampNum must
        // go from 0 to 4 again, and the experience words from 0xeeee to their numbered values.
        std::memset(&gScenario, 0x5A, sizeof gScenario);
        std::memset(gUnit, 0, sizeof gUnit);
        std::memset(gForm, 0, sizeof gForm);
        gCampNum = 0;
        gCamp = 0;
        gMoney = gMoney2[0] = gMoney2[1] = 0;
        gSpecialBattle = 0;
        gUsrCampNum = 0;
        std::memset(gUnitExp, 0xEE, sizeof gUnitExp);
        std::memset(gLeadExp, 0xEE, sizeof gLeadExp);
        ASSERT_TRUE(ReadSaveFile(kind, 3, 2, nullptr));
        const auto loaded = CampaignImages();
        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_EQ(loaded[i], saved[i]) << "image " << i;
    }
}

TEST_F(CampaignSaveTest, CampaignFieldsSitAtTheirStoredOffsets) {
    SetDistinctCampaignValues();
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 4, 0, nullptr));
    char name[64];
    ASSERT_TRUE(BuildSaveFileName(name, sizeof name, kSaveGame, 4, 0));
    const std::string file = folder_.Read(name);

    const auto s = StoredBlock(file, 37, sizeof(ScenarioRecord));
    // The test stops here on a wrong size, since the indexing below would otherwise run past the
    // end of a short block.
    ASSERT_EQ(s.size(), 594u);
    struct Field {
        size_t at;
        uint32_t value;
    };
    const Field words[] = {
        {0x02, 0x0141},  {0x6d, 0xfffe},  {0x6f, 1},       {0x71, 0x0213},  {0x73, 0x0315},  {0x75, 0x0400},
        {0x77, 0x0401},  {0x79, 0x0410},  {0x87, 0x0441},  {0xfd, 0x0517},  {0xff, 0x0619},  {0x101, 0x071b},
        {0x103, 0x081d}, {0x105, 0x091f}, {0x107, 0x0a21}, {0x109, 0x0b23}, {0x10b, 0x0c25}, {0x10d, 0x0d26},
        {0x10f, 0x0e27}, {0x111, 0x0f28}, {0x113, 0xefd9}, {0x115, 0x1129}, {0x1d0, 0x132b},
    };
    for (const Field& f : words)
        EXPECT_EQ(U16(s, f.at), f.value) << std::hex << f.at;
    const Field bytes[] = {{0x04, 11}, {0x05, 87}, {0x07, 1},  {0x08, 5},    {0x09, 12},
                           {0x0a, 36}, {0x0d, 2},  {0x0e, 3},  {0x0f, 21},   {0x10, 99},
                           {0x68, 4},  {0x1d2, 2}, {0x1d7, 1}, {0x1db, 0xfd}};
    for (const Field& f : bytes)
        EXPECT_EQ(s[f.at], f.value) << std::hex << f.at;
    // totalLosses: i32 per side and category from 0x117.
    EXPECT_EQ(U16(s, 0x117 + 4 * 13), 0x0103u);
    EXPECT_EQ(U16(s, 0x117 + 4 * 13 + 2), 0x1200u);

    const auto units = StoredBlock(file, 1, sizeof gUnit);
    // Slot 507 is the sixth unit of the setup, 100 * 5 + 7, so its damage is 0x1400 + 5 and its
    // cost 0x1500 + 5.
    const size_t u5 = 507 * sizeof(UnitRecord);
    EXPECT_EQ(units[u5 + 0xb5], 1);  // core
    EXPECT_EQ(units[u5 + 0xf5], 13); // the fire code's mark
    EXPECT_EQ(U16(units, u5 + 0x7a), 0x1405u);
    EXPECT_EQ(U16(units, u5 + 0x86), 0x1505u);
    EXPECT_EQ(units[407 * sizeof(UnitRecord) + 0xf5], 0);
    const auto forms = StoredBlock(file, 35, sizeof gForm);
    EXPECT_EQ(forms[2 * sizeof(FormationRecord) + 0x20], 2);

    // The game mode, the purchase stage and the points, as the block directory names them.
    EXPECT_EQ(StoredBlock(file, 21, 1), std::vector<uint8_t>{4});
    EXPECT_EQ(StoredBlock(file, 15, 2), (std::vector<uint8_t>{2, 0}));
    EXPECT_EQ(StoredBlock(file, 26, 4), (std::vector<uint8_t>{0x19, 0x18, 0x17, 0x16}));
    EXPECT_EQ(StoredBlock(file, 53, 2), (std::vector<uint8_t>{0x23, 0x22}));
    const auto unitExp = StoredBlock(file, 25, 1000);
    ASSERT_EQ(unitExp.size(), 1000u);
    // The last word of the 1,000 bytes, 0x31f3, shows that the table is stored to its end.
    EXPECT_EQ(U16(unitExp, 2 * 499), 0x3000u + 499);
}

} // namespace
