// Conversion of user campaign files of the older DOS layout (136,909 bytes) to the current record
// (140,905 bytes): the two per-node point counts grew from 16 to 32 bits, which moves the second by
// 1,998 bytes and everything behind both by 3,996. Each converted file replaces the DOS file in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/campaign/usercampaign.h"

namespace camputil {

inline constexpr uint32_t kDosCampaignSize = 136'909;
// Where the DOS layout differs from the current one; in front of the point counts both agree.
inline constexpr uint32_t kDosSupportPoints = 108'937; // i16[999]
inline constexpr uint32_t kDosBuyPoints = 110'935;     // i16[999]
inline constexpr uint32_t kDosUnreadBlock = 112'933;   // 999 x 4 bytes the conversion does not read
inline constexpr uint32_t kDosAirStrikes = 116'929;    // i16[999]
inline constexpr uint32_t kDosCoreType = 118'927;      // u16
inline constexpr uint32_t kDosTail = 118'929;          // 17,980 bytes, not read

struct DosCampaignRecord {
    uint8_t bytes[kDosCampaignSize];
};
extern DosCampaignRecord gDosCampaign;

// Builds the current record in gUserCampaignImage from gDosCampaign: it clears the record, copies
// the fields, widens both point counts with sign extension and leaves the node field the DOS layout
// lacks and the trailing area zero.
void ConvertDosRecord();

// Writes the 140,905 bytes of the record to folder + "ucamp%3.3d.dat" through a temporary file
// renamed over the old one; true only when the whole record was written.
bool WriteUserCampaignFileTo(const std::string& folder, int number);

// One file of the convert folder: read (it must hold exactly 136,909 bytes), converted, written.
enum class ConvertResult { Converted, WrongSize, Unreadable, WriteFailed };
ConvertResult ConvertCampaignFile(const std::string& folder, int number, int64_t& size);

struct ConvertRow {
    int number = 0;
    bool checked = false;
};
// The Convert button: with no rows the request for a folder; else every checked row is converted,
// the rows that could not be are reported in one warning, and the count of converted files is shown
// in the result box. Returns, per row, whether it was converted (those rows are to be unchecked).
std::vector<bool> ConvertCheckedCampaigns(const std::string& folder, const std::vector<ConvertRow>& rows);

} // namespace camputil
