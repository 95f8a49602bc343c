// The company structure page (a company or battle group: its HQ platoon, the platoons it commands,
// one platoon's details) and the cross-attach page that puts a platoon under another HQ.
#pragma once

#include <cstdint>

inline constexpr int16_t kCompanyRows = 30;

// The formations a page lists: the company's platoons (structure) or the HQ formations a platoon
// may join (cross-attach), from index first until y would pass 375; a page that starts above 0 and
// finds nothing lists from 0 again.
struct CompanyPage {
    int16_t rows[kCompanyRows];
    int16_t count;
    int16_t lastListed; // -1 none
    bool more;
};
CompanyPage LayOutPlatoonPage(int16_t companyHq, int16_t side, int16_t first, int16_t startY);
CompanyPage LayOutCrossAttachPage(int16_t platoon, int16_t company, int16_t side, int16_t first, int16_t startY);
// The shown company of a formation: itself for a company or battle group, else its parent HQ's.
int16_t CompanyOfFormation(int16_t formation);

void CompanyStructureScreen(int16_t formation, int16_t side);
// 1 when the player left with CANCEL; 0 after an assignment or Escape.
uint8_t CrossAttachScreen(int16_t platoon, int16_t platoonHq, int16_t company, int16_t side);
