/*
 * Reads, edits and checks a user campaign held as one byte image, gUserCampaignImage. A UcField
 * gives the offset, width and sign of a value, and UcGet and UcSet turn it into a bounded read or
 * write. ReadUserCampaignFile fills the image from a slot's file, and PrepareUserCampaignForPlay
 * then ends the names, checks the battles play can reach and limits the numbers, so it must
 * succeed before play. The image is global: reading another slot replaces the campaign that was
 * there.
 */
#include "game/campaign/usercampaign.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/common/mapdata.h"
#include "platform/winsys/files.h"

namespace {

// Every field lies inside the record, array by array.
constexpr uint32_t End(const UcField& f) {
    return f.offset + f.width * (f.perNode ? uint32_t(f.perNode) * kCampaignNodes : 1u);
}
// The chain ties each block to the end of the one before it, up to the record size. A changed
// width or count stops the build instead of shifting the later fields against the files on disk.
static_assert(End(kUcYear) == kUcMonth.offset);
static_assert(End(kUcMonth) == kUcEnemyNation.offset);
static_assert(End(kUcEnemyNation) == kUcMission.offset);
static_assert(End(kUcMission) == kUcLength.offset);
static_assert(End(kUcLength) == kUcVisibility.offset);
static_assert(End(kUcVisibility) == kUcLocation.offset);
static_assert(End(kUcLocation) == kUcNodeReserved);
static_assert(kUcNodeReserved + 48 * kCampaignNodes == kUcScenarioName);
static_assert(kUcScenarioName + kUserCampaignNameSize * kCampaignNodes == kUcLinked.offset);
static_assert(End(kUcLinked) == kUcWideRiver.offset);
static_assert(End(kUcWideRiver) == kUcBeach.offset);
static_assert(End(kUcBeach) == kUcNext.offset);
static_assert(End(kUcNext) == kUcSupportPoints.offset);
static_assert(End(kUcSupportPoints) == kUcBuildPoints.offset);
static_assert(End(kUcBuildPoints) == kUcDeployLine.offset);
static_assert(End(kUcDeployLine) == kUcFlights.offset);
static_assert(End(kUcFlights) == kUcCoreType.offset);
static_assert(End(kUcCoreType) == kUcReservedTail);
static_assert(kUcReservedTail + 17'980 == kUserCampaignSize);

constexpr char kNodeTextLetters[] = "abcdei";

// The byte offset of an element, or -1 when the record has no such element.
int64_t ElementOffset(const UcField& f, int node, int k) {
    if (f.perNode == 0) return f.offset;
    if (node < 0 || node >= kCampaignNodes || k < 0 || k >= f.perNode) return -1;
    // Elements lie node by node: with two 4-byte elements a node, node 2 and k 1 give (2 * 2 + 1)
    // * 4 = 20 bytes past the field's offset.
    return int64_t(f.offset) + (int64_t(node) * f.perNode + k) * f.width;
}

std::string Bounded(uint32_t offset) {
    if (offset + kUserCampaignNameSize > kUserCampaignSize) return {};
    const char* p = reinterpret_cast<const char*>(gUserCampaignImage + offset);
    // The last byte is kept for the terminator, so a field filled to the end still gives a string
    // cut inside it.
    return std::string(p, strnlen(p, kUserCampaignNameSize - 1));
}

void StoreBounded(uint32_t offset, const char* text) {
    if (offset + kUserCampaignNameSize > kUserCampaignSize) return;
    char* p = reinterpret_cast<char*>(gUserCampaignImage + offset);
    // The whole field is cleared first, so a shorter name leaves no tail of the old one and a null
    // text stores an empty name. The text must not point into this field, or it is wiped before
    // the copy.
    std::memset(p, 0, kUserCampaignNameSize);
    if (text) std::memcpy(p, text, strnlen(text, kUserCampaignNameSize - 1));
}

int ClampInt(int32_t v, int32_t lo, int32_t hi) {
    return int(std::clamp(v, lo, hi));
}

int LimitSlot(int slot) {
    return std::clamp(slot, 0, int(kHighestCampaignSlot));
}

} // namespace

// An element that does not exist reads as 0, which a caller cannot tell from a stored 0.
int32_t UcGet(const UcField& f, int node, int k) {
    const int64_t at = ElementOffset(f, node, k);
    if (at < 0 || at + f.width > int64_t(kUserCampaignSize)) return 0;
    const uint8_t* p = gUserCampaignImage + at;
    switch (f.width) {
    case 1:
        return f.isSigned ? int32_t(int8_t(p[0])) : int32_t(p[0]);
    case 2: {
        uint16_t v;
        // Copied rather than read through a pointer, because the offset need not be aligned for
        // the type.
        std::memcpy(&v, p, 2);
        return f.isSigned ? int32_t(int16_t(v)) : int32_t(v);
    }
    default: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

void UcSet(const UcField& f, int node, int k, int32_t value) {
    const int64_t at = ElementOffset(f, node, k);
    if (at < 0 || at + f.width > int64_t(kUserCampaignSize)) return;
    uint8_t* p = gUserCampaignImage + at;
    // Stored low byte first. Bits above the field's width are dropped without notice: 300 in a
    // one-byte field becomes 44.
    const uint32_t v = uint32_t(value);
    for (int b = 0; b < f.width; ++b)
        p[b] = uint8_t(v >> (8 * b));
}

std::string UcName() {
    return Bounded(1);
}

std::string UcScenarioName(int node) {
    if (node < 0 || node >= kCampaignNodes) return {};
    return Bounded(kUcScenarioName + uint32_t(node) * kUserCampaignNameSize);
}

void UcSetName(const char* name) {
    StoreBounded(1, name);
}

void UcSetScenarioName(int node, const char* name) {
    if (node < 0 || node >= kCampaignNodes) return;
    StoreBounded(kUcScenarioName + uint32_t(node) * kUserCampaignNameSize, name);
}

// Byte 1 is the first character of the name, so a campaign with an empty name counts as missing.
bool UcCampaignPresent() {
    return gUserCampaignImage[1] != 0;
}

// Zero takes the computed budget, a negative value replaces it and a positive one caps it. With 50
// computed and values inside the limit, 0 gives 50, -80 gives 80, 30 gives 30 and 80 gives 50.
int32_t CampaignBudget(int32_t stored, int32_t computed) {
    // Clamped before the sign is taken, so the most negative value has a size too.
    const int32_t v = std::clamp(stored, -kCampaignPointsLimit, kCampaignPointsLimit);
    if (v == 0) return computed;
    if (v < 0) return -v;
    return std::min(v, computed);
}

// The sign is dropped and 0 stays 0, as there is no computed value to fall back on. Clamping
// before abs keeps the most negative value from overflowing.
int32_t OpeningCorePoints() {
    return std::abs(std::clamp(UcGet(kUcBuildPoints, 0), -kCampaignPointsLimit, kCampaignPointsLimit));
}

std::string UserCampaignPath(int slot) {
    char name[48];
    std::snprintf(name, sizeof name, "campaigns/ucamp%3.3d.dat", LimitSlot(slot));
    return name;
}

// Slot 0 and node 1 give campaigns/C000s001.dat. A number out of range takes the nearest valid
// one, so node -1 names the file of node 0.
std::string CampaignBattlePath(int slot, int node) {
    char name[48];
    std::snprintf(name, sizeof name, "campaigns/C%.3ds%.3d.dat", LimitSlot(slot),
                  std::clamp(node, 0, kCampaignNodes - 1));
    return name;
}

std::string CampaignNodeTextPath(int slot, int node, int kind) {
    char name[48];
    // The kind indexes the letters, which are not a plain run: 4 gives e, but 5 gives i.
    const int k = std::clamp(kind, 0, 5);
    std::snprintf(name, sizeof name, "campaigns/U%.3d%c%.3d.txt", LimitSlot(slot), kNodeTextLetters[k],
                  std::clamp(node, 0, kCampaignNodes - 1));
    return name;
}

std::string CampaignDescriptionPath(int slot) {
    char name[48];
    std::snprintf(name, sizeof name, "campaigns/Ucamp%.3d.txt", LimitSlot(slot));
    return name;
}

UserCampaignRead ReadUserCampaignFile(int slot) {
    UserCampaignRead r;
    r.path = UserCampaignPath(slot);
    r.slot = LimitSlot(slot);
    // Cleared before the file is opened, so a missing file leaves an empty campaign and a short
    // one is followed by zeros.
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    FILE* f = winsys::OpenFile(r.path, "rb");
    if (!f) return r;
    size_t got = std::fread(gUserCampaignImage, 1, sizeof gUserCampaignImage, f);
    uint8_t more = 0;
    // One byte past the buffer is enough to know that the file is longer. fileSize is then the
    // buffer size plus 1, whatever the real length.
    const bool longer = got == sizeof gUserCampaignImage && std::fread(&more, 1, 1, f) == 1;
    std::fclose(f);
    r.fileSize = int32_t(got) + (longer ? 1 : 0);
    // An empty file is not odd in size; it shows up as not present instead.
    r.oddSize = longer || (got != kUserCampaignSize && got != kOldUserCampaignSize && got > 0);
    r.present = UcCampaignPresent();
    return r;
}

std::string UserCampaignSizeNote(const UserCampaignRead& read) {
    if (!read.oddSize) return {};
    char text[160];
    if (read.fileSize > int32_t(kUserCampaignSize))
        std::snprintf(text, sizeof text, "%s is longer than a campaign: its first %u bytes were read",
                      read.path.c_str(), unsigned(kUserCampaignSize));
    else
        std::snprintf(text, sizeof text, "%s has only %d bytes: the rest of the campaign is empty",
                      read.path.c_str(), int(read.fileSize));
    return text;
}

namespace {
bool HasBytes(const std::string& path) {
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    const bool some = std::fgetc(f) != EOF;
    std::fclose(f);
    return some;
}
} // namespace

bool PrepareUserCampaignForPlay(const UserCampaignRead& read, std::string& problem) {
    problem.clear();
    char text[160];
    // Returns false so that a check can leave with its message in one statement; node -1 marks a
    // value of the whole campaign.
    auto refuse = [&](const char* what, int node, int value) {
        if (node < 0)
            std::snprintf(text, sizeof text, "%s: %s %d", read.path.c_str(), what, value);
        else
            std::snprintf(text, sizeof text, "%s: node %d %s %d", read.path.c_str(), node, what, value);
        problem = text;
        return false;
    };
    // Names end inside their fields.
    gUserCampaignImage[kUserCampaignNameSize] = 0;
    for (int n = 0; n < kCampaignNodes; ++n)
        gUserCampaignImage[kUcScenarioName + uint32_t(n + 1) * kUserCampaignNameSize - 1] = 0;
    if (!UcCampaignPresent()) {
        std::snprintf(text, sizeof text, "Error loading %s [enter]!", read.path.c_str());
        problem = text;
        return false;
    }
    const int nation = UcGet(kUcNation);
    if (nation < 1 || nation > 99) return refuse("nation", -1, nation);

    // The battles play can reach: node 0, then every next node below the end, each once.
    bool seen[kCampaignNodes] = {};
    // seen lets a node in once, so the queue holds at most kCampaignNodes entries, and a campaign
    // that leads back to an earlier node still ends the search.
    int queue[kCampaignNodes];
    int head = 0, tail = 0;
    queue[tail++] = 0;
    seen[0] = true;
    while (head < tail) {
        const int n = queue[head++];
        if (n == 0 || UcGet(kUcLinked, n) == 1) {
            // The mask turns a negative byte into 128..255, so it fails the upper limit; -1 is
            // reported as 255.
            const int enemy = UcGet(kUcEnemyNation, n) & 0xFF;
            if (enemy < 1 || enemy > 99) return refuse("nation", n, enemy);
            for (int side = 0; side < 2; ++side) {
                const int mission = UcGet(kUcMission, n, side) & 0xFF;
                if (mission > 3) return refuse("mission", n, mission);
            }
            const int month = UcGet(kUcMonth, n) & 0xFF;
            if (month < 1 || month > 12) return refuse("month", n, month);
            const int year = UcGet(kUcYear, n) & 0xFF;
            if (year < 46 || year > 120) return refuse("year", n, year);
        }
        // Checked here, so that the campaign never stops after the battle before it.
        const std::string battle = CampaignBattlePath(read.slot, n);
        if (!HasBytes(battle)) {
            std::snprintf(text, sizeof text, "%s: node %d has no battle %s", read.path.c_str(), n, battle.c_str());
            problem = text;
            return false;
        }
        for (int k = 0; k < kCampaignResults; ++k) {
            const int next = UcGet(kUcNext, n, k);
            // EndsCampaign comes first, because a value that ends the campaign must not be used as
            // an index into seen.
            if (EndsCampaign(next) || seen[next]) continue;
            seen[next] = true;
            queue[tail++] = next;
        }
    }

    // Runs after the last refusal, so a refused campaign keeps its numbers. It covers unreachable
    // nodes too, and the points keep their sign.
    for (int n = 0; n < kCampaignNodes; ++n) {
        for (int side = 0; side < 2; ++side)
            UcSet(kUcDeployLine, n, side, ClampInt(UcGet(kUcDeployLine, n, side), 0, kMapColumns - 1));
        UcSet(kUcFlights, n, 0, ClampInt(UcGet(kUcFlights, n), -1, 50));
        for (const UcField* f : {&kUcSupportPoints, &kUcBuildPoints})
            UcSet(*f, n, 0, ClampInt(UcGet(*f, n), -kCampaignPointsLimit, kCampaignPointsLimit));
    }
    return true;
}
