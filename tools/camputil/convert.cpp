/*
 * Turns campaign files of the DOS layout into the current record, one at a time and in place.
 * ConvertCheckedCampaigns walks the checked rows and hands each number to ConvertCampaignFile,
 * which reads the file into gDosCampaign, lets ConvertDosRecord build gUserCampaignImage from it,
 * and writes that image back under the same file name. Both buffers are globals overwritten by the
 * next file, so reading, converting and writing must run in that order for one campaign before the
 * next begins.
 */
#include "tools/camputil/convert.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/common/gamestate.h"
#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/camputil/slots.h"

namespace camputil {

DosCampaignRecord gDosCampaign;

namespace {

// Bytes in one array of 16-bit values per node, 1,998. The asserts chain each DOS offset to the
// one before it, so a mistyped constant stops the build: 108,937 + 1,998 = 110,935, and so on up
// to 118,929 + 17,980 = 136,909.
constexpr uint32_t kNodeArray16 = 2u * kCampaignNodes;
static_assert(kDosSupportPoints == kUcSupportPoints.offset);
static_assert(kDosBuyPoints == kDosSupportPoints + kNodeArray16);
static_assert(kDosUnreadBlock == kDosBuyPoints + kNodeArray16);
static_assert(kDosAirStrikes == kDosUnreadBlock + 4u * kCampaignNodes);
static_assert(kDosCoreType == kDosAirStrikes + kNodeArray16);
static_assert(kDosTail == kDosCoreType + 2);
static_assert(kDosTail + 17'980 == kDosCampaignSize);

// A name field: its text up to the first zero, never beyond the field; the rest stays zero.
void CopyName(uint32_t at) {
    // Used for fields at the same offset in both records. The rest stays zero only because
    // ConvertDosRecord cleared the image first.
    const char* from = reinterpret_cast<const char*>(gDosCampaign.bytes + at);
    std::memcpy(gUserCampaignImage + at, from, strnlen(from, kUserCampaignNameSize));
}

// Copied bytewise because the DOS offsets can be odd, such as 108,937. The signed result is what
// widens correctly: stored 65535 comes back as -1.
int16_t DosWord(uint32_t at) {
    int16_t v;
    std::memcpy(&v, gDosCampaign.bytes + at, 2);
    return v;
}

std::string Describe(int number, ConvertResult result, int64_t size) {
    const std::string name = ListedCampaignName(number);
    char text[200];
    switch (result) {
    case ConvertResult::WrongSize:
        std::snprintf(text, sizeof text, "%s holds %lld bytes, not the %u of a DOS campaign", name.c_str(),
                      static_cast<long long>(size), unsigned(kDosCampaignSize));
        break;
    case ConvertResult::Unreadable:
        std::snprintf(text, sizeof text, "%s could not be read", name.c_str());
        break;
    // Reached for WriteFailed; the caller does not describe a converted file.
    default:
        std::snprintf(text, sizeof text, "%s could not be written", name.c_str());
        break;
    }
    return text;
}

} // namespace

void ConvertDosRecord() {
    // Clearing first matters: the names copy no padding, and the areas without a DOS source are
    // never written below.
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    gUserCampaignImage[0] = gDosCampaign.bytes[0];
    CopyName(1);
    // Node count, nation, levels, divisor and the node arrays up to the reserved block lie alike.
    std::memcpy(gUserCampaignImage + kUcLinkedCount.offset, gDosCampaign.bytes + kUcLinkedCount.offset,
                kUcScenarioName - kUcLinkedCount.offset);
    for (int j = 0; j < kCampaignNodes; ++j)
        CopyName(kUcScenarioName + uint32_t(j) * kUserCampaignNameSize);
    // In use, wide river, beach and the five next nodes.
    std::memcpy(gUserCampaignImage + kUcLinked.offset, gDosCampaign.bytes + kUcLinked.offset,
                kUcSupportPoints.offset - kUcLinked.offset);
    // From here the offsets differ, so values go one by one through the accessors. For node 5 the
    // second point count is read at 110,935 + 10.
    for (int j = 0; j < kCampaignNodes; ++j) {
        const uint32_t at = 2u * uint32_t(j);
        UcSet(kUcSupportPoints, j, 0, DosWord(kDosSupportPoints + at));
        UcSet(kUcBuildPoints, j, 0, DosWord(kDosBuyPoints + at));
        UcSet(kUcFlights, j, 0, DosWord(kDosAirStrikes + at));
    }
    // The cast keeps a core type above 32767 from reaching UcSet as a negative number.
    UcSet(kUcCoreType, uint16_t(DosWord(kDosCoreType)));
}

bool WriteUserCampaignFileTo(const std::string& folder, int number) {
    return winsys::WriteFileAtomic(winsys::PathIn(folder, CampaignFileName(number)), gUserCampaignImage,
                                   sizeof gUserCampaignImage);
}

ConvertResult ConvertCampaignFile(const std::string& folder, int number, int64_t& size) {
    // Both buffers are emptied before the open, so a file that fails to open leaves no data of the
    // previous campaign in them.
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    std::memset(gDosCampaign.bytes, 0, sizeof gDosCampaign.bytes);
    size = 0;
    FILE* f = winsys::OpenFile(winsys::PathIn(folder, CampaignFileName(number)), "rb");
    if (!f) return ConvertResult::Unreadable;
    const size_t got = std::fread(gDosCampaign.bytes, 1, sizeof gDosCampaign.bytes, f);
    // One byte more is asked for, since a longer file also fills the buffer completely.
    uint8_t more = 0;
    const bool longer = got == sizeof gDosCampaign.bytes && std::fread(&more, 1, 1, f) == 1;
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    size = int64_t(got) + (longer ? 1 : 0);
    // Tested before the length, or a read error partway would be reported as a wrong size.
    if (failed) return ConvertResult::Unreadable;
    // Only a whole DOS record is converted: a current record or a cut file would come out garbled.
    if (longer || got != kDosCampaignSize) {
        // Asked for the message: a file of 140,905 bytes has counted as 136,910 so far. If the
        // query fails, that count stands.
        std::error_code ec;
        const auto whole = std::filesystem::file_size(winsys::PathIn(folder, CampaignFileName(number)), ec);
        if (!ec) size = int64_t(whole);
        return ConvertResult::WrongSize;
    }
    ConvertDosRecord();
    return WriteUserCampaignFileTo(folder, number) ? ConvertResult::Converted : ConvertResult::WriteFailed;
}

std::vector<bool> ConvertCheckedCampaigns(const std::string& folder, const std::vector<ConvertRow>& rows) {
    // Parallel to rows, so skipped and failed rows keep false at their own index.
    std::vector<bool> converted(rows.size(), false);
    if (rows.empty()) {
        forms::ShowMessageBox("Please select a directory containing DOS KFTRV user campaigns\n"
                              "to convert to WinKFTRV format!",
                              kAppTitle);
        return converted;
    }
    int count = 0;
    std::string problems;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].checked) continue;
        int64_t size = 0;
        const ConvertResult r = ConvertCampaignFile(folder, rows[i].number, size);
        if (r == ConvertResult::Converted) {
            converted[i] = true;
            ++count;
        } else {
            problems += Describe(rows[i].number, r, size) + "\n";
        }
    }
    // A failed row does not stop the loop; the warning gathers them all and comes before the
    // count, which is shown even when it is 0.
    if (!problems.empty()) forms::WarningBox("Not converted:\n" + problems, kAppTitle);
    forms::ShowMessageBox("Converted " + std::to_string(count), "Result");
    return converted;
}

} // namespace camputil
