// The database checks of the loaded nation: the lists and the text reports of the checking window's
// formation, unit and weapon tabs. They read units 1..999, weapons 1..249 and formations 1..999 of
// the tables and never anything outside them (a member that names no record points to nothing);
// only clearing the unused weapons changes the tables. A report is its lines, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace oobeditor {

using ReportLines = std::vector<std::string>;
// Called by the long runs with what they are doing, so the window can show it and repaint.
using CheckProgress = std::function<void(const std::string& status)>;

// The terms the reports share.
bool IsNamedUnit(int u);
bool IsNamedFormation(int f);
bool IsNamedWeapon(int w);
bool IsX3Unit(int u); // radio code ending in 3: 3, 13, ... 253

// "Check Unit Class" and "Find Units": one line per class 0..255, "05 - name", "123 - name".
std::vector<std::string> UnitClassListLines();
ReportLines ListFormationsUsingClass(int unitClass);

// "Broken Links", started at the time text given.
ReportLines RunBrokenLinkSearch(const std::string& startedAt);

std::vector<std::string> FillTemplateUnitList();
ReportLines ShowTemplateUnitUse(int unit);
std::vector<std::string> FillPlatoonList();
ReportLines ShowPlatoonUse(int platoon);
std::vector<std::string> FillCompanyList();
ReportLines ShowCompanyMembers(int company);
// A platoon or company list line that cannot be chosen.
bool IsInvalidListLine(const std::string& line);

ReportLines CheckX3Dates();
// The gap, sub-formation and company-in-company passes. A record whose dates cannot be a date (year
// 0 or a month outside 1..12) gets a line saying so and is left out; the run goes on.
ReportLines FormationDateCheck(const CheckProgress& progress = {});
ReportLines PlatoonInPlatoonCheck(const CheckProgress& progress = {});

ReportLines ListUnitsOfClass(int unitClass);
ReportLines ListForeignUnits();
// The orphan pass and the weekly pass; impossible dates are reported and left out, as above.
ReportLines FindOrphanUnitClasses(const CheckProgress& progress = {});
ReportLines FindBadAmmo();

std::vector<std::string> FillWeaponList();
ReportLines ListWeaponUsers(int weapon);
std::vector<std::string> FillWeaponClassList(); // classes 1..24
ReportLines ListWeaponsOfClass(int weaponClass);

// A weapon 1..248 is in use when it is the reserved bomb 198 or any named unit holds it, whatever
// its class.
bool WeaponInUse(int weapon);
ReportLines ListUnusedWeapons(const CheckProgress& progress = {});
// Asks, then clears every unused weapon 1..248 and rewrites weapon 198 as the reserved bomb; the
// lines to append to the report (none when the answer was No).
ReportLines DeleteUnusedWeapons();

// The search of the checking window's lists: from the selected item (the first when none is) the
// next item containing text in any letter case, wrapping round; the selection stays when nothing
// else matches. Gives the index to select (-1 for an empty list).
int FindInList(const std::vector<std::string>& items, int selected, const std::string& text);

// The lines as the report boxes show them.
std::string JoinLines(const ReportLines& lines);

} // namespace oobeditor
