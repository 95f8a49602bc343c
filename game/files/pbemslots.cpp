#include "game/files/pbemslots.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sodium.h>
#include <vector>

#include "game/common/gamemodes.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"

int32_t gPbemSlot;

namespace {


struct SlotTable {
    PbemSlotRecord slot[kPbemSlots];
};

// Where a game file stands: what the memory compares.
struct Place {
    uint8_t campNum, phase, turn;
    uint16_t battlesFought;
};

enum class Owner { kPlayer1, kPlayer2, kNobody };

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
    return r.known <= 1 && r.own <= 3 && r.over <= 1 && HasTerminator(r.verifier[0]) &&
           HasTerminator(r.verifier[1]);
}

// The whole memory; every record unknown when the file is missing or is not of our format, and a
// record that is not sound on its own is unknown too.
void LoadTable(SlotTable& t) {
    std::memset(&t, 0, sizeof t);
    FILE* f = winsys::OpenFile(kPbemSlotsFile, "rb");
    if (!f) return;
    std::vector<uint8_t> bytes(kPbemSlotsFileBytes + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    uint32_t records = 0;
    std::memcpy(&records, bytes.data() + sizeof kPbemSlotsTag, sizeof records);
    if (got != kPbemSlotsFileBytes || std::memcmp(bytes.data(), kPbemSlotsTag, sizeof kPbemSlotsTag) != 0 ||
        records != uint32_t(kPbemSlots))
        return;
    std::memcpy(&t, bytes.data() + kPbemSlotsHeaderBytes, sizeof t);
    for (PbemSlotRecord& r : t.slot)
        if (!SoundRecord(r)) r = PbemSlotRecord{};
}

bool SaveTable(const SlotTable& t) {
    std::vector<uint8_t> bytes(kPbemSlotsFileBytes);
    std::memcpy(bytes.data(), kPbemSlotsTag, sizeof kPbemSlotsTag);
    const uint32_t records = kPbemSlots;
    std::memcpy(bytes.data() + sizeof kPbemSlotsTag, &records, sizeof records);
    std::memcpy(bytes.data() + kPbemSlotsHeaderBytes, &t, sizeof t);
    if (winsys::WriteFileAtomic(winsys::ResolvePath(kPbemSlotsFile), bytes.data(), bytes.size())) return true;
    ReportWriteFailure(kPbemSlotsFile, errno);
    return false;
}

// The digest of the slot's turn file as it lies on disk (scrambled as it travels); all zero when
// it cannot be read, which matches no digest of a file that was.
void DigestOfSlotFile(int32_t slot, uint8_t (&digest)[kPbemDigestBytes]) {
    std::memset(digest, 0, sizeof digest);
    char path[48];
    std::snprintf(path, sizeof path, "PBEM Games/KfEml%.3d.dat", int(slot));
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f || sodium_init() < 0) {
        if (f) std::fclose(f);
        return;
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, sizeof digest);
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        crypto_generichash_update(&state, chunk, n);
    const bool readOk = !std::ferror(f);
    std::fclose(f);
    crypto_generichash_final(&state, digest, sizeof digest);
    if (!readOk) std::memset(digest, 0, sizeof digest);
}

Place LoadedPlace() {
    return {gCampNum, gScenario.phase, gScenario.turn, gScenario.battlesFought};
}

Place RecordPlace(const PbemSlotRecord& r) {
    return {r.campNum, r.phase, r.turn, r.battlesFought};
}

bool IsCampaign(const Place& p) {
    return p.campNum == kModePbemCampaign;
}

// The first file of a game in a slot, which player 1 hands to player 2 before either has played:
// the purchase of side 1 (a battle or tournament, and the two-player scenario's first file) or
// player 2's opening purchase of a PBEM campaign.
bool StartsAGame(const Place& p) {
    if (IsCampaign(p)) return p.phase == kPbemOpeningPurchase;
    return p.phase == kPhaseSide1Purchase || p.phase == kPhaseTournamentStart;
}

bool EndsTheGame(const Place& p) {
    if (IsCampaign(p)) return p.phase == kPbemCampaignOver;
    return p.phase == kPhaseBattleScored || p.phase == kPhasePbemEndedBySide1 || p.phase == kPhasePbemEndedBySide0;
}

// Whose step the file holds.
Owner OwnerOf(const Place& p) {
    if (EndsTheGame(p)) return Owner::kNobody;
    if (IsCampaign(p)) {
        switch (p.phase) {
        case kPbemSetUpBattle:
        case kPbemPlayer1Deploys:
        case kPhaseSide0Moves:
        case kPbemReportDue:
            return Owner::kPlayer1;
        default:
            return Owner::kPlayer2;
        }
    }
    switch (p.phase) {
    case kPhaseNewBattle:
    case kPhaseTournamentStart:
    case kPhaseSide0Deploys:
    case kPhaseSide0Moves:
        return Owner::kPlayer1;
    default:
        return Owner::kPlayer2;
    }
}

bool SamePlace(const Place& a, const Place& b) {
    return a.campNum == b.campNum && a.phase == b.phase && a.turn == b.turn && a.battlesFought == b.battlesFought;
}

// The file the opponent hands back after his step on the file this machine sent.
bool IsNextHandOver(const Place& sent, const Place& got) {
    if (sent.campNum != got.campNum) return false;
    const bool sameBattle = got.battlesFought == sent.battlesFought;
    const bool nextBattle = got.battlesFought == sent.battlesFought + 1;
    if (IsCampaign(sent)) {
        const bool scored = (got.phase == kPbemReportDue || got.phase == kPbemCampaignOver) && nextBattle;
        switch (sent.phase) {
        case kPbemOpeningPurchase: // player 2's opening purchase
            return got.phase == kPbemSetUpBattle && sameBattle;
        case kPbemSetUpBattle: // after it, for player 1's set-up and deployment
        case kPbemReportDue:
            return got.phase == kPbemPlayer2Buys && got.turn == 0 && sameBattle;
        case kPbemPlayer2Buys:
            return got.phase == kPhaseSide0Moves && got.turn == 0 && sameBattle;
        case kPhaseSide0Moves:
            // Side 0's turn, the battle ended by a forced result, or left (turn 99).
            return sameBattle && ((got.phase == kPhaseSide1Moves &&
                                   (got.turn == (sent.turn == 0 ? 1 : sent.turn) || got.turn == 99)) ||
                                  got.phase == kPbemBattleOver);
        case kPhaseSide1Moves:
            // The next turn, the battle scored after the last one, or the battle given up.
            return (sameBattle && ((got.phase == kPhaseSide0Moves && got.turn == sent.turn + 1) ||
                                   got.phase == kPbemSetUpBattle)) ||
                   scored;
        case kPbemBattleOver:
            return scored;
        default:
            return false;
        }
    }
    // The battle ended and scored by the side that moved last.
    const bool endedBySide0 = got.phase == kPhasePbemEndedBySide0;
    const bool endedBySide1 = got.phase == kPhasePbemEndedBySide1;
    switch (sent.phase) {
    case kPhaseSide1Purchase:
    case kPhaseTournamentStart:
        return got.phase == kPhaseSide0Deploys && got.turn == 0;
    case kPhaseSide0Deploys:
        return (got.phase == kPhaseSide1Moves && got.turn <= 1) || endedBySide0;
    case kPhaseSide0Moves:
        return (got.phase == kPhaseSide1Moves && got.turn == sent.turn) || endedBySide0;
    case kPhaseSide1Moves:
        return (got.phase == kPhaseSide0Moves && got.turn == sent.turn + 1) || endedBySide1;
    default:
        return false;
    }
}

// A rough order of places in a game, to tell an old file from one that went too far.
int64_t OrderOf(const Place& p) {
    const int64_t battle = int64_t(p.battlesFought) * 1000;
    if (EndsTheGame(p)) return INT64_MAX;
    if (IsCampaign(p)) {
        switch (p.phase) {
        case kPbemOpeningPurchase:
            return -1;
        case kPbemReportDue:
            return battle - 50;
        case kPbemBattleOver:
            return battle + 900;
        case kPhaseSide0Moves:
        case kPhaseSide1Moves:
            return battle + 10 + 2 * int64_t(p.turn) + (p.phase == kPhaseSide1Moves ? 1 : 0);
        default:
            return battle + p.phase;
        }
    }
    switch (p.phase) {
    case kPhaseTournamentStart:
        return 0;
    case kPhaseSide1Purchase:
        return 1;
    case kPhaseForcesBought:
    case kPhaseHotSeatSide1Deploys:
        return 2;
    case kPhaseSide1Deploys:
        return 3;
    case kPhaseSide0Deploys:
        return 4;
    case kPhaseSide0Moves:
    case kPhaseSide1Moves:
        return 10 + 2 * int64_t(p.turn) + (p.phase == kPhaseSide1Moves ? 1 : 0);
    default:
        return 0;
    }
}

// Whether a nonempty verifier of the loaded file is one of the record's.
bool SharesAVerifier(const PbemSlotRecord& r) {
    for (const auto& field : gEmail.password) {
        if (field[0] == 0) continue;
        for (const auto& known : r.verifier)
            if (SameVerifier(field, known)) return true;
    }
    return false;
}

void TakePlace(PbemSlotRecord& r, const Place& p, const uint8_t (&digest)[kPbemDigestBytes]) {
    r.campNum = p.campNum;
    r.phase = p.phase;
    r.turn = p.turn;
    r.battlesFought = p.battlesFought;
    r.over = EndsTheGame(p) ? 1 : 0;
    std::memcpy(r.digest, digest, sizeof r.digest);
}

// The order of the place against the one this machine sent: the file is refused as old or as
// gone past the next step.
int16_t OutOfOrder(const Place& sent, const Place& got) {
    return OrderOf(got) <= OrderOf(sent) ? kSecurityTurnNotNewer : kSecurityTurnSkipped;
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
    uint8_t digest[kPbemDigestBytes];
    DigestOfSlotFile(slot, digest);
    TakePlace(next, LoadedPlace(), digest);
    if (std::memcmp(&r, &next, sizeof r) == 0) return;
    r = next;
    SaveTable(t);
}

int16_t CheckPbemSlotMemory(int32_t slot) {
    if (!SlotInRange(slot)) return kSecurityOk; // the turn security check answers for such a slot
    SlotTable t;
    LoadTable(t);
    // A game this machine sent from another slot, renamed into this one.
    for (int32_t other = 0; other < kPbemSlots; ++other)
        if (other != slot && t.slot[other].known && SharesAVerifier(t.slot[other])) return kSecurityGameOfOtherSlot;

    PbemSlotRecord& r = t.slot[slot];
    const Place got = LoadedPlace();
    if (!r.known) return kSecurityOk;
    uint8_t digest[kPbemDigestBytes];
    DigestOfSlotFile(slot, digest);
    // The file this machine wrote, as it wrote it: a turn to finish, or one sent and loaded again.
    static constexpr uint8_t kNoDigest[kPbemDigestBytes] = {};
    if (std::memcmp(digest, kNoDigest, sizeof digest) != 0 && std::memcmp(digest, r.digest, sizeof digest) == 0)
        return kSecurityOk;
    // A finished game leaves the slot to a new one, and nothing else.
    if (r.over) return StartsAGame(got) ? kSecurityOk : kSecurityTurnNotNewer;
    if (StartsAGame(got)) return kSecuritySlotInPlay;

    for (int side = 0; side < 2; ++side)
        if ((r.own & (1 << side)) && !SameVerifier(r.verifier[side], gEmail.password[side]))
            return side == 0 ? kSecurityPassword1Changed : kSecurityPassword2Changed;
    if (r.mode != kPbemCampaignMode && gPBEMMode == kPbemCampaignMode) return kSecurityModeLowered;

    // This machine's player is the one whose verifier was set here; with both or neither there is
    // no side to keep apart.
    if (r.own == 1 || r.own == 2) {
        const Owner us = r.own == 1 ? Owner::kPlayer1 : Owner::kPlayer2;
        const Place sent = RecordPlace(r);
        if (OwnerOf(sent) == us) {
            // This machine's own step was under way when it last wrote: the file that began it.
            if (!SamePlace(sent, got)) return OutOfOrder(sent, got);
        } else if (!IsNextHandOver(sent, got)) {
            return OutOfOrder(sent, got);
        }
    }
    // A file that ends the game is remembered: the slot may take a new game afterwards.
    if (EndsTheGame(got)) {
        TakePlace(r, got, digest);
        SaveTable(t);
    }
    return kSecurityOk;
}
