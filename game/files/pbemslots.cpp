#include "game/files/pbemslots.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"

namespace {

constexpr uint8_t kPbemCampaignGameMode = 5; // gCampNum of a PBEM campaign

struct SlotTable {
    PbemSlotRecord slot[kPbemSlots];
};

// The verifier this machine's security menu set for each side, as the password field held it then.
char gOwnVerifier[2][kPasswordLength] = {};

bool SlotInRange(int32_t slot) {
    return slot >= 0 && slot < kPbemSlots;
}

bool HasTerminator(const char (&field)[kPasswordLength]) {
    return std::memchr(field, 0, kPasswordLength) != nullptr;
}

bool SameVerifier(const char (&a)[kPasswordLength], const char (&b)[kPasswordLength]) {
    return std::strncmp(a, b, kPasswordLength) == 0;
}

bool SoundRecord(const PbemSlotRecord& r) {
    return r.known <= 1 && r.own <= 3 && HasTerminator(r.verifier[0]) && HasTerminator(r.verifier[1]);
}

// The whole memory; every record unknown when the file is missing or is not of our format, and a
// record that is not sound on its own is unknown too.
void LoadTable(SlotTable& t) {
    std::memset(&t, 0, sizeof t);
    FILE* f = winsys::OpenFile(kPbemSlotsFile, "rb");
    if (!f) return;
    uint8_t bytes[kPbemSlotsFileBytes + 1] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    uint32_t records = 0;
    std::memcpy(&records, bytes + sizeof kPbemSlotsTag, sizeof records);
    if (got != kPbemSlotsFileBytes || std::memcmp(bytes, kPbemSlotsTag, sizeof kPbemSlotsTag) != 0 ||
        records != uint32_t(kPbemSlots))
        return;
    std::memcpy(&t, bytes + kPbemSlotsHeaderBytes, sizeof t);
    for (PbemSlotRecord& r : t.slot)
        if (!SoundRecord(r)) r = PbemSlotRecord{};
}

bool SaveTable(const SlotTable& t) {
    uint8_t bytes[kPbemSlotsFileBytes] = {};
    std::memcpy(bytes, kPbemSlotsTag, sizeof kPbemSlotsTag);
    const uint32_t records = kPbemSlots;
    std::memcpy(bytes + sizeof kPbemSlotsTag, &records, sizeof records);
    std::memcpy(bytes + kPbemSlotsHeaderBytes, &t, sizeof t);
    if (winsys::WriteFileAtomic(winsys::ResolvePath(kPbemSlotsFile), bytes, sizeof bytes)) return true;
    ReportWriteFailure(kPbemSlotsFile, errno);
    return false;
}

// The first file of a game in a slot, which player 1 hands to player 2 before either has played:
// the purchase of side 1 (a battle or tournament, and the two-player scenario's first file) or
// player 2's opening purchase of a PBEM campaign. The slot may have held another game before.
bool StartsAGame() {
    if (gCampNum == kPbemCampaignGameMode) return gScenario.phase == 11;
    return gScenario.phase == 6 || gScenario.phase == 222;
}

} // namespace

void NoteOwnPbemPassword(int16_t side) {
    if (side < 0 || side > 1) return;
    std::memcpy(gOwnVerifier[side], gEmail.password[side], kPasswordLength);
}

PbemSlotRecord ReadPbemSlotRecord(int32_t slot) {
    if (!SlotInRange(slot)) return {};
    SlotTable t;
    LoadTable(t);
    return t.slot[slot];
}

void RememberPbemSlot(int32_t slot) {
    if (!SlotInRange(slot)) return;
    SlotTable t;
    LoadTable(t);
    PbemSlotRecord& r = t.slot[slot];
    PbemSlotRecord next{};
    next.known = 1;
    next.mode = gPBEMMode;
    for (int side = 0; side < 2; ++side) {
        const char(&field)[kPasswordLength] = gEmail.password[side];
        std::memcpy(next.verifier[side], field, kPasswordLength);
        next.verifier[side][kPasswordLength - 1] = 0;
        const uint8_t bit = uint8_t(1 << side);
        const bool setHere = field[0] != 0 && SameVerifier(field, gOwnVerifier[side]);
        const bool stillOwn = r.known && (r.own & bit) && SameVerifier(field, r.verifier[side]);
        if (setHere || stillOwn) next.own = uint8_t(next.own | bit);
    }
    if (std::memcmp(&r, &next, sizeof r) == 0) return;
    r = next;
    SaveTable(t);
}

int16_t CheckPbemSlotMemory(int32_t slot) {
    if (!SlotInRange(slot)) return kSecurityOk; // the turn security check answers for such a slot
    const PbemSlotRecord r = ReadPbemSlotRecord(slot);
    if (!r.known || StartsAGame()) return kSecurityOk;
    for (int side = 0; side < 2; ++side)
        if ((r.own & (1 << side)) && !SameVerifier(r.verifier[side], gEmail.password[side]))
            return side == 0 ? kSecurityPassword1Changed : kSecurityPassword2Changed;
    if (r.mode != kPbemCampaignMode && gPBEMMode == kPbemCampaignMode) return kSecurityModeLowered;
    return kSecurityOk;
}
