// The check of a secured PBEM game after its load. It saves the game again through the save-block
// writer, so it stands apart from the rest of the PBEM code, which that writer and its reader call.
#include "game/files/pbem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/common/gamemodes.h"
#include "game/common/nations.h"
#include "game/common/scenario.h"
#include "game/files/saveblock.h"
#include "game/shell/random.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

namespace {

// The OOB result of both nations: 0 when both agree with the recorded values.
int16_t CompareOobChecks() {
    const int32_t v1 = OobCheckValue(gScenario.nation[0]);
    if (v1 < 0) return kSecurityOob1Missing;
    if (v1 != gPbemSecurityState.oobCheck[0]) return kSecurityOob1Changed;
    const int32_t v2 = OobCheckValue(gScenario.nation[1]);
    if (v2 < 0) return kSecurityOob2Missing;
    if (v2 != gPbemSecurityState.oobCheck[1]) return kSecurityOob2Changed;
    return 0;
}

const char* NationNameOf(int n) {
    return n >= 0 && n < 100 ? gNationName[n] : "";
}

// The report is written whole in one write, so it never holds part of one check and part of
// another, and a folder of any length shows in full.
void WritePathsReport(int32_t slot, int mover) {
    std::string text;
    auto line = [&text](const char* format, auto... args) {
        const int n = std::snprintf(nullptr, 0, format, args...);
        if (n <= 0) return;
        std::string part(size_t(n) + 1, '\0');
        std::snprintf(part.data(), part.size(), format, args...);
        part.pop_back();
        text += part;
    };
    const std::string here = winsys::GetCurrentDirectory();
    line("Game         save slot : %d\n", int(slot));
    line("Game         Turn      : %d\n", int(gScenario.turn));
    line("%s", mover == 1 ? "Current Player         : Player 2\n" : "Current Player         : Player 1\n");
    line("Current Game directory : %s\n", here.c_str());
    line("Player 1     directory : %s\n", gPbemSecurityState.folder[0]);
    line("Player 2     directory : %s\n", gPbemSecurityState.folder[1]);
    line("Player 1 nation        : %d %s\n", int(gScenario.nation[0]), NationNameOf(gScenario.nation[0]));
    line("Player 2 nation        : %d %s\n", int(gScenario.nation[1]), NationNameOf(gScenario.nation[1]));
    if (!winsys::WriteFileAtomic(winsys::ResolvePath(kPbemPathsFile), text.data(), text.size()))
        ReportWriteFailure(kPbemPathsFile, errno);
}

} // namespace

int16_t CheckPbemTurnSecurity(int32_t slot) {
    if (!IsSecurityStoreSlot(slot)) return kSecurityUnknown;
    const int mover = gScenario.phase == 3 ? 0 : gScenario.phase == 4 ? 1 : -1;
    // The codes 0 to 8 are returned with the generator reseeded from the clock; 9, 10, 998 and 999
    // leave it as it was.
    auto done = [](int16_t code) {
        ReseedFromClock();
        return code;
    };
    if (gPBEMMode == kPbemCampaignMode) {
        PbemStateFromBlock();
        const int16_t code = CompareOobChecks();
        return code ? done(code) : int16_t(kSecurityCampaignOk);
    }
    if (!ReadSecurityRecord(slot)) return kSecurityUnknown;
    const int32_t keptFailures[2] = {SecurityCounter(gSecurityRecord, kCounterFail1),
                                     SecurityCounter(gSecurityRecord, kCounterFail2)};
    PbemStateFromBlock();
    if (slot != gPbemBlock.slot) return kSecurityWrongSlot;
    if (!ReadSecurityRecord(slot)) return done(kSecurityStoreUnreadable);

    PbemSecurityState& s = gPbemSecurityState;
    if (mover >= 0) {
        const int loadsAt = mover == 0 ? kCounterLoads1 : kCounterLoads2;
        const int quitsAt = mover == 0 ? kCounterQuits1 : kCounterQuits2;
        const int failAt = mover == 0 ? kCounterFail1 : kCounterFail2;
        if (SecurityCounter(gSecurityRecord, loadsAt) != s.loads[mover] ||
            SecurityCounter(gSecurityRecord, quitsAt) != s.quits[mover]) {
            ++SecurityCounter(gSecurityRecord, failAt);
            s.failures[mover] = SecurityCounter(gSecurityRecord, failAt);
            WriteSecurityRecord(slot);
            s.loads[0] = SecurityCounter(gSecurityRecord, kCounterLoads1);
            s.loads[1] = SecurityCounter(gSecurityRecord, kCounterLoads2);
            s.quits[0] = SecurityCounter(gSecurityRecord, kCounterQuits1);
            s.quits[1] = SecurityCounter(gSecurityRecord, kCounterQuits2);
            PbemBlockFromState(); // the update below starts from gPbemBlock
            UpdatePbemSecurityState(slot, 0, 0, 0, -1);
            UpdatePbemSecurityState(slot, 1, 0, 0, -1);
            BlockIdList ids;
            std::memcpy(ids, gDefaultBlockIds, sizeof ids);
            for (uint32_t id : {48u, 49u, 50u, 55u, 58u})
                AddBlockId(id, ids);
            WriteSaveFile(kSavePbemGame, int16_t(slot), 0, ids);
            return done(kSecurityCountsMismatch);
        }
    }
    if (const int16_t code = CompareOobChecks()) return done(code);
    WritePathsReport(slot, mover);
    const std::string here = winsys::GetCurrentDirectory();
    if (mover == 0 && !SamePbemFolder(s.folder[0], here)) return done(kSecurityPath1Changed);
    if (mover == 1 && !SamePbemFolder(s.folder[1], here)) return done(kSecurityPath2Changed);
    if (mover >= 0 && ReadSecurityRecord(slot)) {
        const int opponent = 1 - mover;
        const int32_t stored = SecurityCounter(gSecurityRecord, opponent == 0 ? kCounterFail1 : kCounterFail2);
        if (stored != s.failures[opponent] || stored != keptFailures[opponent])
            return kSecurityOpponentReloaded;
    }
    return done(kSecurityOk);
}
