// The drivers of generated and long campaigns: the opening of a new generated campaign, then one
// battle after another built, deployed, fought, scored and followed by the after-battle steps, on a
// calendar that ends the campaign; a saved game resumes at the phase it was saved in.
#pragma once

#include <cstdint>

// The year that marks a finished campaign: beyond every battle date (46..120).
inline constexpr uint8_t kCampaignEndYear = 121;

void RunGeneratedCampaign();
void RunLongCampaign();

// True when the side's force commander (its first unit in use) is out of action: lost with no crew
// that got away in good order. A side with no unit in use has lost its commander.
bool IsForceCommanderLost(int16_t side);

// The date moved on after an ordinary battle of a generated campaign, and its end when the date
// passes the campaign's end or the battles planned are fought (the year becomes kCampaignEndYear).
void AdvanceCampaignCalendar();

// The screens the drivers open beside the battle's own; tests put their own here.
extern bool (*gCampaignSetupCall)();
extern void (*gCampaignRebuildCall)(int16_t side);
extern void (*gCampaignSummaryCall)(bool finished);
extern void (*gCampaignSaveListCall)();
extern void (*gCampaignScoreCall)();
extern void (*gCampaignReportCall)();
