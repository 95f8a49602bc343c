/*
 * Searches the loaded OOB tables for broken links, date gaps, unused entries and bad ammunition,
 * and returns the findings as lines of text. The checks read gTables and loadedNation directly on
 * each call and keep no results between calls. DeleteUnusedWeapons is the one function here that
 * changes the tables, and it marks that through unsavedEdits. Formation members share one number
 * space that nearly every check decodes: 0 is empty, 1 to 999 is a unit, and 1001 to 1999 is a
 * formation plus 1000. Dates are compared as year and month, and turned into day numbers only for
 * the orphan search. Long checks report their position through an optional progress callback.
 */
#include "tools/oobeditor/dbcheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <utility>

#include "platform/forms/messages.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/unitpage.h"

namespace oobeditor {

namespace {

// The entry counts include slot 0, which the scans here leave out, so the last usable number is
// one less.
constexpr int kLastUnit = kOobUnitEntries - 1;
constexpr int kLastWeapon = kOobWeaponEntries - 1;
constexpr int kLastFormation = kOobFormationEntries - 1;
// Weapon 198 is the reserved bomb: always in use, and rewritten when unused weapons are cleared.
constexpr int kReservedBomb = 198;

// The accessors do no range check. A member value has to be tested or reduced by 1000 before it is
// used as an index.
const OobUnit& Unit(int u) {
    return gTables.units[size_t(u)];
}
const OobFormation& Formation(int f) {
    return gTables.formations[size_t(f)];
}
const OobWeapon& Weapon(int w) {
    return gTables.weapons[size_t(w)];
}
std::string UnitNameAt(int u) {
    return TrimName(Unit(u).name);
}
std::string FormNameAt(int f) {
    return TrimName(Formation(f).name);
}
std::string WeaponNameAt(int w) {
    return TrimName(Weapon(w).name);
}
bool IsUnitNumber(int v) {
    return v >= 1 && v <= kLastUnit;
}
bool IsFormationNumber(int n) {
    return n >= 1 && n <= kLastFormation;
}
int CurrentNation() {
    return loadedNation;
}

std::string N(long v) {
    return std::to_string(v);
}
// A number by a printf pattern of one integer: "%.3d - ", " - Available %.2d".
std::string F(const char* pattern, int v) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, v);
    return text;
}
// Blanks off both ends (no cut to a name's length).
std::string Trim(const std::string& text) {
    // Text that is empty or all blanks has no first character to keep and returns here;
    // find_last_not_of would have no position to give either.
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}
std::string Upper(std::string text) {
    // The character goes through unsigned char because toupper is undefined for negative values,
    // which a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Dates are day 1 of a month in the calendar year equal to the stored year number (45, not 1945).
struct YearMonth {
    // Year has to stay ahead of month: the defaulted comparison works in declaration order, which
    // is what puts 12/45 before 1/46.
    int year, month;
    auto operator<=>(const YearMonth&) const = default;
};
// Year 0 counts as no date, as does a month outside 1 to 12. The day arithmetic and the month
// comparisons rely on this test having been made.
bool IsDate(YearMonth d) {
    return d.year != 0 && d.month >= 1 && d.month <= 12;
}
YearMonth UnitStart(int u) {
    return {Unit(u).firstYear, Unit(u).firstMonth};
}
YearMonth UnitEnd(int u) {
    return {Unit(u).lastYear, Unit(u).lastMonth};
}
YearMonth FormStart(int f) {
    return {Formation(f).fromYear, Formation(f).fromMonth};
}
YearMonth FormEnd(int f) {
    return {Formation(f).untilYear, Formation(f).untilMonth};
}
// Both ends must be real dates, but their order is not tested, so a window that ends before it
// starts still passes.
bool UnitHasDates(int u) {
    return IsDate(UnitStart(u)) && IsDate(UnitEnd(u));
}
bool FormationHasDates(int f) {
    return IsDate(FormStart(f)) && IsDate(FormEnd(f));
}
std::string DateText(YearMonth d) {
    return N(d.month) + "/" + N(d.year);
}
std::string ImpossibleDate(YearMonth from, YearMonth until) {
    return " - impossible date " + DateText(from) + " to " + DateText(until) + " - not checked";
}
std::string ImpossibleUnit(int u) {
    return "Unit " + N(u) + " - " + UnitNameAt(u) + ImpossibleDate(UnitStart(u), UnitEnd(u));
}
std::string ImpossibleFormation(int f) {
    return "Formation " + N(f) + " - " + FormNameAt(f) + ImpossibleDate(FormStart(f), FormEnd(f));
}

// Days of the proleptic Gregorian calendar, for the weekly steps of the orphan pass.
long DaysFromCivil(int y, int m, int d) {
    // January and February are counted with the year before, so the year starts in March and a
    // leap day falls at its very end.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Gives the day within the March-based year: 1 March is 0, 1 January is (153 * 10 + 2) / 5 =
    // 306, and 1 February is 337.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years always has 146097 days. The final offset makes 1 January 1970 day 0, so
    // the small year numbers stored here give negative days; the orphan search needs only their
    // order and differences.
    return era * 146097 + doe - 719468;
}
YearMonth CivilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March here: 0 to 9 become 3 to 12, while 10 and 11 become January
    // and February, which belong to the next calendar year. The day of the month is dropped
    // because reports show only month and year.
    const long mp = (5 * doy + 2) / 153;
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2)), m};
}
long Days(YearMonth d) {
    return DaysFromCivil(d.year, d.month, 1);
}

void Progress(const CheckProgress& progress, const std::string& status) {
    // An empty callback is allowed, so the checks can run without anyone following them.
    if (progress) progress(status);
}

std::string CheckingText(int f) {
    return "Checking " + N(f) + " == " + FormNameAt(f);
}

// Whether a member slot of any formation holds a unit of the class.
std::array<bool, 256> ClassesInFormations() {
    std::array<bool, 256> held{};
    // Only the numbers are tested, so members of unnamed formations count as well. Members that
    // point to sub-formations add nothing here; the sub-formation is visited in its own turn.
    for (int f = 1; f <= kLastFormation; ++f)
        for (uint16_t v : Formation(f).member)
            if (IsUnitNumber(v)) held[Unit(v).unitClass] = true;
    return held;
}

} // namespace

bool IsNamedUnit(int u) {
    // The range test comes first and stops the evaluation, so a raw member value such as 0 or 1003
    // can be passed without reading outside the table.
    return IsUnitNumber(u) && !UnitNameAt(u).empty();
}
bool IsNamedFormation(int f) {
    return IsFormationNumber(f) && !FormNameAt(f).empty();
}
bool IsNamedWeapon(int w) {
    return w >= 1 && w <= kLastWeapon && !WeaponNameAt(w).empty();
}
bool IsX3Unit(int u) {
    // The last decimal digit of the radio value carries the code: 3, 73 and 93 match, 70 does not.
    return IsUnitNumber(u) && Unit(u).radio % 10 == 3;
}

std::string JoinLines(const ReportLines& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

std::vector<std::string> UnitClassListLines() {
    std::vector<std::string> lines;
    // All 256 classes get a line in order, so the position in the list is the class number itself.
    for (int c = 0; c <= 255; ++c)
        lines.push_back((c <= 9 ? "0" : "") + N(c) + " - " + UnitClassName(c));
    return lines;
}

ReportLines ListFormationsUsingClass(int k) {
    ReportLines lines;
    int found = 0;
    for (int f = 1; f <= kLastFormation; ++f) {
        bool listed = false, x3 = false;
        // All ten members are looked at before anything is written, so a formation appears once
        // however many slots match, and one X3 unit among the matches is enough for the mark.
        for (uint16_t v : Formation(f).member) {
            if (!IsUnitNumber(v) || Unit(v).unitClass != k) continue;
            listed = true;
            x3 = x3 || IsX3Unit(v);
        }
        if (!listed) continue;
        ++found;
        const OobFormation& form = Formation(f);
        char window[64];
        std::snprintf(window, sizeof window, "%.2d/%.2d-%.2d/%.2d", form.fromMonth, form.fromYear,
                      form.untilMonth, form.untilYear);
        lines.push_back(F("%.3d", f) + "  " + FormNameAt(f) + " - Available: " + window +
                        (x3 ? " *X3 CODE*" : ""));
    }
    // The total is written even when nothing was found, so the report is never empty.
    lines.push_back(N(found) + " formations found using UC " + N(k));
    return lines;
}

namespace {

// Counts the air and ground units of f and of its sub-formations; a sub-formation's own formations
// are reported as they are met.
bool IsMixedAirGround(int f, const std::string& prefix, ReportLines& lines) {
    int air = 0, ground = 0;
    auto count = [&](int v) {
        // Empty slots, 1000 and numbers past the formations fall out here, so they count as
        // neither air nor ground.
        if (!IsUnitNumber(v)) return;
        (IsAirClass(Unit(v).unitClass) ? air : ground) += 1;
    };
    const OobFormation& form = Formation(f);
    for (int i = 1; i <= 10; ++i) {
        const int v = form.member[size_t(i - 1)];
        if (v < 1001 || v > 1999) {
            count(v);
            continue;
        }
        const int n = v - 1000;
        for (uint16_t w : Formation(n).member) {
            // Only one level is followed. A formation inside a sub-formation is reported and not
            // opened, which also means that formations pointing at each other cannot cause endless
            // descent.
            if (w >= 1001)
                lines.push_back(prefix + "Slot " + N(i) + " points to sub formation " + N(n) + FormNameAt(n) +
                                " which itself contains formations - ILLEGAL!");
            else
                count(w);
        }
    }
    // Purchase screen 5 is the one place where mixing is accepted. The nested formations found
    // above are in the report by now, whatever this returns.
    return air > 0 && ground > 0 && form.buyPage != 5;
}

void CheckFormationLinks(int f, ReportLines& lines) {
    if (!IsNamedFormation(f)) return;
    const OobFormation& form = Formation(f);
    const std::string prefix = "Formation " + N(f) + " - " + FormNameAt(f) + " - ";
    if (form.nation != CurrentNation())
        lines.push_back(prefix + "Formation is not of this nationality ( is " + N(form.nation) + " )");
    if (IsMixedAirGround(f, prefix, lines))
        lines.push_back(prefix +
                        "Formation contains mixed air and ground units, but is NOT type 5 purchase screen");
    for (int i = 1; i <= 10; ++i) {
        const int v = form.member[size_t(i - 1)];
        if (v == 0) continue;
        // Slot 1 has to hold a unit. A formation there, say 1003, gets this line and then a second
        // one from the unit test below, because 1003 is no unit number.
        if (i == 1 && v > 999) lines.push_back(prefix + "Formation in slot 1 or unit>" + N(v));
        if (i == 1 || v < 1000) {
            if (!IsNamedUnit(v))
                lines.push_back(prefix + "Slot " + N(i) + " Points to a non-existing unit " + N(v));
            continue;
        }
        // A value of 1000 gives formation 0 and 2000 gives formation 1000; both fail the name test
        // and are reported as non-existing.
        const int n = v - 1000;
        if (!IsNamedFormation(n))
            lines.push_back(prefix + "Slot " + N(i) + " Points to a non-existing formation " + N(n));
        // The number is tested again because the line above reports a bad one without leaving the
        // loop, and 2000 or more would index past the table.
        if (IsFormationNumber(n) && Formation(n).nation != CurrentNation())
            lines.push_back(prefix + "Slot " + N(i) +
                            " Points to a sub formation not of the parent nationality " + N(n) + " " +
                            FormNameAt(n) + " " + " (is nation " + N(Formation(n).nation) + ")");
    }
}

bool IsTemplateUnit(int u) {
    return IsFormationMember(u);
}

// The value is compared as stored: a plain number for a unit, 1000 plus the number for a
// formation.
bool HoldsMember(int f, int value) {
    const auto& m = Formation(f).member;
    return std::find(m.begin(), m.end(), value) != m.end();
}

} // namespace

ReportLines RunBrokenLinkSearch(const std::string& startedAt) {
    ReportLines lines{"Started at " + startedAt};
    for (int f = 1; f <= kLastFormation; ++f)
        CheckFormationLinks(f, lines);
    lines.push_back("Run completed");
    return lines;
}

std::vector<std::string> FillTemplateUnitList() {
    std::vector<std::string> lines;
    // Unused slots get a line with just their number, so the item at index i is always unit i + 1.
    for (int u = 1; u <= kLastUnit; ++u) {
        std::string line = F("%.3d - ", u);
        if (IsNamedUnit(u)) {
            line += UnitNameAt(u);
            if (IsTemplateUnit(u)) line += std::string(" - Template Unit ") + (IsX3Unit(u) ? " (X3!)" : "");
        }
        lines.push_back(line);
    }
    return lines;
}

ReportLines ShowTemplateUnitUse(int u) {
    ReportLines lines;
    if (!IsUnitNumber(u)) return lines;
    lines.push_back("unit " + N(u) + " " + UnitNameAt(u) + (IsX3Unit(u) ? " has an X3 Radio Code" : ""));
    for (int f = 1; f <= kLastFormation; ++f)
        if (HoldsMember(f, u)) lines.push_back("Used in Formation " + N(f) + " " + FormNameAt(f));
    return lines;
}

std::vector<std::string> FillPlatoonList() {
    std::vector<std::string> lines;
    for (int f = 1; f <= kLastFormation; ++f) {
        const int type = Formation(f).formationType;
        std::string line = F("%.3d - ", f);
        // Formations of other types keep their line and are marked invalid, so index i still
        // stands for formation i + 1. IsInvalidListLine recognises the mark.
        if (IsNamedFormation(f) && (type == 0 || type == 1 || type == 4)) {
            line += FormNameAt(f);
            if (Formation(f).nation != CurrentNation())
                line += " - nation is " + N(Formation(f).nation) + "!";
        } else {
            line += "*INVALID*";
        }
        lines.push_back(line);
    }
    return lines;
}

ReportLines ShowPlatoonUse(int p) {
    ReportLines lines;
    if (!IsFormationNumber(p)) return lines;
    lines.push_back("Platoon " + N(p) + " " + FormNameAt(p) + " used in the following:");
    // Platoon 3 is stored in its parents as 1003, hence the added 1000.
    for (int f = 1; f <= kLastFormation; ++f)
        if (HoldsMember(f, 1000 + p))
            lines.push_back("Used in Formation " + N(f) + " " + FormNameAt(f) + " of type " +
                            N(Formation(f).formationType) + " - " +
                            FormationTypeName(Formation(f).formationType));
    return lines;
}

std::vector<std::string> FillCompanyList() {
    std::vector<std::string> lines;
    for (int f = 1; f <= kLastFormation; ++f) {
        const int type = Formation(f).formationType;
        std::string line = F("%.3d - ", f);
        // Types 2 and 3 belong in this list; the rest stay as invalid lines to keep the numbering,
        // as in FillPlatoonList.
        if (IsNamedFormation(f) && (type == 2 || type == 3)) {
            line += FormNameAt(f) + " - " + FormationTypeName(type);
            if (Formation(f).nation != CurrentNation())
                line += " - nation is " + N(Formation(f).nation) + "!";
        } else {
            line += "*INVALID*";
        }
        lines.push_back(line);
    }
    return lines;
}

ReportLines ShowCompanyMembers(int c) {
    ReportLines lines;
    if (!IsFormationNumber(c)) return lines;
    lines.push_back("Company " + N(c) + " " + FormNameAt(c) +
                    " uses the following subordinate units or platoons:");
    for (uint16_t v : Formation(c).member) {
        if (v == 0) continue;
        if (v > 1000) {
            const int n = v - 1000;
            if (!IsFormationNumber(n)) {
                // A member of 2000 or more names no formation: it has no name, type or nation.
                lines.push_back("Formation " + N(n) + " BROKEN LINK! (" + FormationTypeName(255) + ")");
                continue;
            }
            std::string line = "Formation " + N(n) + " " +
                               (IsNamedFormation(n) ? FormNameAt(n) : "BROKEN LINK!") + " (" +
                               FormationTypeName(Formation(n).formationType) + ")";
            if (Formation(n).nation != CurrentNation())
                line += " Wrong Country! (" + N(Formation(n).nation) + ")";
            lines.push_back(line);
        } else if (v == 1000) {
            lines.push_back("Template Unit 1000 BROKEN LINK!");
        } else {
            std::string line = "Template Unit " + N(v) + " " +
                               (IsNamedUnit(v) ? UnitNameAt(v) : "BROKEN LINK!") + " (class " +
                               N(Unit(v).unitClass) + " " + UnitClassName(Unit(v).unitClass) + ")";
            if (Unit(v).nation != CurrentNation()) line += " Wrong Country! (" + N(Unit(v).nation) + ")";
            lines.push_back(line);
        }
    }
    return lines;
}

bool IsInvalidListLine(const std::string& line) {
    // The mark may stand anywhere in the line and in any case, so the leading number of a list
    // item does no harm.
    return Upper(Trim(line)).find("*INVALID*") != std::string::npos;
}

ReportLines CheckX3Dates() {
    ReportLines lines{" problem X3 template units in formations found:"};
    for (int f = 1; f <= kLastFormation; ++f) {
        if (!IsNamedFormation(f)) continue;
        const OobFormation& form = Formation(f);
        for (int j = 1; j <= 10; ++j) {
            const int u = form.member[size_t(j - 1)];
            // This also drops empty slots and sub-formations, since IsX3Unit is false for anything
            // that is not a unit number.
            if (!IsX3Unit(u)) continue;
            const OobUnit& unit = Unit(u);
            std::string problem;
            // Months count only when the years are equal. A unit from 1/50 is late for a formation
            // from 6/49 by its year, while 8/49 is late by its month.
            if (unit.firstYear > form.fromYear)
                problem += " -- Unit start year (" + N(unit.firstYear) + ") > formation start year (" +
                           N(form.fromYear) + ") ";
            else if (unit.firstYear == form.fromYear && unit.firstMonth > form.fromMonth)
                problem += " -- Start years equal(" + N(unit.firstYear) + " }, but unit start month (" +
                           N(unit.firstMonth) + ") > Formation start month (" + N(form.fromMonth) + ")";
            // The end is tested separately from the start, so one unit can have both problems
            // joined in a single line.
            if (unit.lastYear < form.untilYear)
                problem += " -- Unit end year (" + N(unit.lastYear) + ") < Formation end year (" +
                           N(form.untilYear) + ") ";
            else if (unit.lastYear == form.untilYear && unit.lastMonth < form.untilMonth)
                problem += " -- End Years equal (" + N(unit.lastYear) + "), but Unit End Month (" +
                           N(unit.lastMonth) + ") is < Formation End Month (" + N(form.untilMonth) + ")";
            if (problem.empty()) continue;
            lines.push_back("Formation " + N(f) + " " + FormNameAt(f) + " Slot " + N(j) + " " +
                            UnitNameAt(u));
            lines.push_back(" ==> " + problem);
        }
    }
    return lines;
}

namespace {

// The gap pass: whether units of each member's class are available in a month.
class GapPass {
  public:
    GapPass(ReportLines& lines, const CheckProgress& progress) : lines_(lines), progress_(progress) {
        // The named units of the current nation by class, in slot order.
        for (int u = 1; u <= kLastUnit; ++u)
            if (IsNamedUnit(u) && Unit(u).nation == CurrentNation()) byClass_[Unit(u).unitClass].push_back(u);
    }

    void Scan(int f) {
        const OobFormation& form = Formation(f);
        if (!FormationHasDates(f)) {
            lines_.push_back(ImpossibleFormation(f));
            return;
        }
        x3_ = false;
        // The scan is limited to year numbers 49 to 120. A formation that ran from 40 to 45 gets
        // 49 and 45, and the loop does not run at all.
        const int y1 = std::max<int>(form.fromYear, 49), y2 = std::min<int>(form.untilYear, 120);
        bool gap = false;
        // Both loops stop at the first month with a gap, so a formation missing a class for years
        // is reported for one month only.
        for (int y = y1; y <= y2 && !gap; ++y) {
            const int m1 = y == y1 ? form.fromMonth : 1, m2 = y == y2 ? form.untilMonth : 12;
            for (int m = m1; m <= m2 && !gap; ++m)
                gap = !SlotsAvailableAt(f, y, m);
        }
        // The flag is cleared for each formation and set deep inside ClassAvailableAt, so it can
        // be read only once the months have been scanned.
        if (x3_) {
            lines_.push_back("");
            lines_.push_back("WARNING  Formation " + N(f) + " - Units ignored due to X3 radiocode");
            lines_.push_back("");
        }
    }

  private:
    bool SlotsAvailableAt(int f, int y, int m) {
        const OobFormation& form = Formation(f);
        // A missing class does not end the loop: all slots that fail in the same month are listed
        // together before Scan stops.
        bool all = true;
        for (int i = 1; i <= 10; ++i) {
            const int v = form.member[size_t(i - 1)];
            // Sub-formations are passed over here because FormationDateCheck scans each named
            // formation by itself.
            if (IsUnitNumber(v)) {
                const int k = Unit(v).unitClass;
                if (!ClassAvailableAt(k, y, m)) {
                    lines_.push_back("Formation " + N(f) + "  " + form.name + " - Slot " + N(i) + " " +
                                     UnitClassName(k) + " not available at date " + N(m) + "\\" +
                                     N(y + 1900));
                    all = false;
                }
            }
            Progress(progress_, CheckingText(f));
        }
        return all;
    }

    bool ClassAvailableAt(int k, int y, int m) {
        const YearMonth date{y, m};
        for (int u : byClass_[size_t(k)]) {
            if (!UnitHasDates(u)) {
                // The same unit is met for many months and formations, so its bad dates are
                // reported once for the whole pass and it is ignored afterwards.
                if (!reported_[size_t(u)]) lines_.push_back(ImpossibleUnit(u));
                reported_[size_t(u)] = true;
                continue;
            }
            // Both ends are inclusive: a unit ending 12/95 is still available in 12/95.
            if (date < UnitStart(u) || UnitEnd(u) < date) continue;
            if (!IsX3Unit(u)) return true;
            // An X3 unit does not make its class available, but the search goes on and a later
            // unit may. The warning can therefore appear for a formation that has no gap.
            x3_ = true;
        }
        return false;
    }

    // The report and the callback are held by reference, so both must outlive the pass.
    ReportLines& lines_;
    const CheckProgress& progress_;
    std::array<std::vector<int>, 256> byClass_;
    std::array<bool, kOobUnitEntries> reported_{};
    bool x3_ = false;
};

} // namespace

ReportLines FormationDateCheck(const CheckProgress& progress) {
    ReportLines lines{"Checking gaps in formations", ""};
    // The pass writes into the same report, so its lines land between the headings that are added
    // before and after it.
    GapPass gaps(lines, progress);
    for (int f = 1; f <= kLastFormation; ++f) {
        if (!IsNamedFormation(f)) continue;
        Progress(progress, CheckingText(f));
        gaps.Scan(f);
    }

    lines.insert(lines.end(), {"", "============ checking formations =========", ""});
    for (int f = 1; f <= kLastFormation; ++f) {
        if (!IsNamedFormation(f)) continue;
        Progress(progress, CheckingText(f));
        bool reportedF = false;
        for (int k = 1; k <= 10; ++k) {
            const int v = Formation(f).member[size_t(k - 1)];
            if (v < 1001 || v > 1999) continue;
            const int n = v - 1000;
            if (!FormationHasDates(f)) {
                if (!reportedF) lines.push_back(ImpossibleFormation(f));
                // The formation's own bad dates are reported once even if it has several
                // sub-formations, and not at all in this part if it has none.
                reportedF = true;
                continue;
            }
            if (!FormationHasDates(n)) {
                lines.push_back(ImpossibleFormation(n));
                continue;
            }
            const std::string prefix = N(f) + " - " + FormNameAt(f) + " - " + " Sub Formation Slot " + N(k) +
                                       " => " + N(n) + " " + FormNameAt(n);
            const YearMonth fs = FormStart(f), fe = FormEnd(f), ns = FormStart(n), ne = FormEnd(n);
            // The four tests are independent and may overlap. With a formation from 1/50 to 12/55,
            // a sub-formation starting 1/56 gets both this line and the one about starting after
            // the company.
            if (ns > fe) lines.push_back(prefix + " Starts AFTER Formation END Date - ERROR!");
            if (ne < fs) lines.push_back(prefix + " Ends BEFORE Company START Date - ERROR!");
            if (ns > fs) lines.push_back(prefix + " Starts after Company Start Date");
            if (ne < fe) lines.push_back(prefix + " Finishes Before Company End Date");
        }
    }

    lines.insert(lines.end(), {"", "============ companies containing companies check =========", ""});
    for (int f = 1; f <= kLastFormation; ++f) {
        if (!IsNamedFormation(f)) continue;
        Progress(progress, CheckingText(f));
        const int type = Formation(f).formationType;
        // Types 0 and 1 are left out as containers here and as members below, so a line needs a
        // higher type on both sides.
        if (type == 0 || type == 1) continue;
        for (int k = 1; k <= 10; ++k) {
            const int v = Formation(f).member[size_t(k - 1)];
            if (v < 1001 || v > 1999 || Formation(v - 1000).formationType <= 1) continue;
            const int n = v - 1000;
            lines.push_back(CheckingText(f) + " Sub Formation Slot " + N(k) + " => " + N(n) + " " +
                            FormNameAt(n) + " is a COMPANY inside a COMPANY type formation!");
        }
    }
    lines.insert(lines.end(), {"", "============ run complete =========", ""});
    return lines;
}

ReportLines PlatoonInPlatoonCheck(const CheckProgress& progress) {
    ReportLines lines{"Checking for any platoons containing platoons", ""};
    for (int f = 1; f <= kLastFormation; ++f) {
        if (!IsNamedFormation(f)) continue;
        Progress(progress, CheckingText(f));
        if (Formation(f).formationType != 0) continue;
        bool first = true;
        // Slot 1 is not examined here; a formation in that slot is reported by
        // RunBrokenLinkSearch.
        for (int s = 2; s <= 10; ++s) {
            const int v = Formation(f).member[size_t(s - 1)];
            if (v <= 999) continue;
            // The heading waits for the first error, so formations without one leave no trace in
            // the report.
            if (first) lines.push_back(CheckingText(f) + " is a platoon");
            first = false;
            lines.push_back("  ERROR -  Slot " + N(s) + " contains a platoon (" + N(v) + ")");
        }
    }
    lines.insert(lines.end(), {"", "============ run complete =========", ""});
    return lines;
}

ReportLines ListUnitsOfClass(int k) {
    ReportLines lines{"Searching for Units of class " + N(k) + " " + UnitClassName(k)};
    for (int u = 1; u <= kLastUnit; ++u) {
        if (!IsNamedUnit(u) || Unit(u).unitClass != k) continue;
        const OobUnit& unit = Unit(u);
        char name[32];
        // Cuts the name to 15 characters, which keeps it well inside the buffer.
        std::snprintf(name, sizeof name, "%.15s", UnitNameAt(u).c_str());
        lines.push_back(
            F("%.3d - ", u) + name + " " + F(" - Available %.2d", unit.firstMonth) + "/" +
            F("%.3d", unit.firstYear) + " to " + F("%.2d", unit.lastMonth) + "/" + F("%.3d", unit.lastYear) +
            " " + (IsX3Unit(u) ? "*has X3 Radio Code*" : "") +
            (unit.nation != CurrentNation() ? " - Foreign Unit (nat " + N(unit.nation) + ") " : ""));
    }
    return lines;
}

ReportLines ListForeignUnits() {
    ReportLines lines{"Foreign uints found:"};
    for (int u = 1; u <= kLastUnit; ++u) {
        if (!IsNamedUnit(u) || Unit(u).nation == CurrentNation()) continue;
        const OobUnit& unit = Unit(u);
        lines.push_back("Unit " + F("%.3d - ", u) + " " + UnitNameAt(u) + " (class " + N(unit.unitClass) +
                        " " + UnitClassName(unit.unitClass) + ")" + " is assigned to nation " +
                        N(unit.nation) + " " + NationName(unit.nation));
    }
    return lines;
}

namespace {

// The days covered by the formations that hold a unit of one class, as sorted disjoint ranges.
class ClassCover {
  public:
    ClassCover(ReportLines& lines) : lines_(lines) {}

    const std::vector<std::pair<long, long>>& Of(int k) {
        auto& cover = covers_[size_t(k)];
        // A separate flag is needed because an empty cover is a valid result; without it a class
        // with no formations would be searched again for each of its units.
        if (built_[size_t(k)]) return cover;
        built_[size_t(k)] = true;
        for (int f = 1; f <= kLastFormation; ++f) {
            const auto& m = Formation(f).member;
            if (std::none_of(m.begin(), m.end(),
                             [&](uint16_t v) { return IsUnitNumber(v) && Unit(v).unitClass == k; }))
                continue;
            if (!FormationHasDates(f)) {
                // One formation can hold units of several classes, so its bad dates are remembered
                // across classes and reported once.
                if (!reported_[size_t(f)]) lines_.push_back(ImpossibleFormation(f));
                reported_[size_t(f)] = true;
                continue;
            }
            // The end is the first day of the last month, the same convention used for a unit's
            // end, so equal windows cover each other exactly.
            cover.emplace_back(Days(FormStart(f)), Days(FormEnd(f)));
        }
        // With the ranges in order of their start, each new one can only touch the last merged
        // one, so a single pass is enough.
        std::sort(cover.begin(), cover.end());
        std::vector<std::pair<long, long>> merged;
        for (const auto& r : cover) {
            // A window that ends before it starts covers no day. Keeping it would break the rule
            // that ranges are sorted and disjoint.
            if (r.second < r.first) continue;
            // The added day joins ranges that follow each other directly: 10-20 and 21-30 become
            // 10-30, while 10-20 and 22-30 stay apart.
            if (!merged.empty() && r.first <= merged.back().second + 1)
                merged.back().second = std::max(merged.back().second, r.second);
            else
                merged.push_back(r);
        }
        cover = std::move(merged);
        // The reference points into a fixed array, so it stays valid when covers for other classes
        // are built later.
        return cover;
    }

  private:
    ReportLines& lines_;
    std::array<std::vector<std::pair<long, long>>, 256> covers_;
    std::array<bool, 256> built_{};
    std::array<bool, kOobFormationEntries> reported_{};
};

} // namespace

ReportLines FindOrphanUnitClasses(const CheckProgress& progress) {
    ReportLines lines;
    const std::array<bool, 256> held = ClassesInFormations();
    auto prefix = [](int u) {
        const int c = Unit(u).unitClass;
        return F("%.3d - ", u) + UnitNameAt(u) + " (" + F("%.3d - ", c) + UnitClassName(c) + ") ";
    };
    for (int u = 1; u <= kLastUnit; ++u)
        if (Unit(u).nation == CurrentNation() && !held[Unit(u).unitClass])
            lines.push_back(prefix(u) + " - ORPHANED -");
    lines.insert(lines.end(),
                 {" ", " ==================== ",
                  "Searching for units which do not have a container formation at a particular date",
                  " ==================== ", " "});
    // Formations with impossible dates are added to the report when the first unit of a class asks
    // for its cover, so they appear in between the unit lines.
    ClassCover cover(lines);
    for (int u = 1; u <= kLastUnit; ++u) {
        if (Unit(u).nation != CurrentNation()) continue;
        const std::string p = prefix(u);
        Progress(progress, p);
        if (!UnitHasDates(u)) {
            lines.push_back(p + ImpossibleDate(UnitStart(u), UnitEnd(u)));
            continue;
        }
        const long s = Days(UnitStart(u)), e = Days(UnitEnd(u));
        // Counts the whole weeks after the start: 31 days give 4 steps, at days 7, 14, 21 and 28.
        // The start itself is not a step, and a window of less than a week has none.
        const long weeks = e > s ? (e - s) / 7 : 0;
        const auto& ranges = cover.Of(Unit(u).unitClass);
        // The weekly steps S + 7k, k = 1..weeks; a step inside a covered range jumps past its end.
        for (long k = 1; k <= weeks;) {
            const long d = s + 7 * k;
            // Pairing the day with the largest long finds the first range that starts after d, so
            // the range before it is the only one that could contain d.
            const auto it = std::upper_bound(ranges.begin(), ranges.end(), std::make_pair(d, LONG_MAX));
            if (it == ranges.begin() || std::prev(it)->second < d) {
                const YearMonth date = CivilFromDays(d);
                lines.push_back(p + " - has no corresponding formation at - " + N(date.month) + "/" +
                                N(date.year));
                // Only the first uncovered step is reported for a unit.
                break;
            }
            // With s = 0 and a range ending on day 30 this gives 30 / 7 + 1 = 5, so the next step
            // is day 35, the first one past the range. The range contains the present step, so k
            // always grows.
            k = (std::prev(it)->second - s) / 7 + 1;
        }
    }
    lines.insert(lines.end(), {" ", " ==================== ", "**** Run Complete ****"});
    return lines;
}

ReportLines FindBadAmmo() {
    ReportLines lines{" ", " ==================== ", "Searching for bad ammo assignments"};
    for (int u = 1; u <= kLastUnit; ++u) {
        if (!IsNamedUnit(u)) continue;
        const OobUnit& unit = Unit(u);
        // Units of these four classes skip both AP tests below; their HE, HEAT and Sabot rounds
        // are still checked.
        const bool apExempt =
            unit.unitClass == 44 || unit.unitClass == 214 || unit.unitClass == 215 || unit.unitClass == 223;
        for (int j = 1; j <= 4; ++j) {
            const int w = unit.weapon[size_t(j - 1)];
            const int he = unit.heRounds[size_t(j - 1)], ap = unit.apRounds[size_t(j - 1)];
            const std::string head = "Unit " + N(u) + "  " + unit.name + " weapon slot " + N(j) + " - ";
            if (w == 0) {
                // The Sabot and HEAT counts belong to the unit's first weapon, so they are
                // considered for slot 1 only. One line covers the slot, whichever counts are
                // wrong.
                if (he > 0 || ap > 0 || (j == 1 && (unit.sabotRounds > 0 || unit.heatRounds > 0)))
                    lines.push_back(head + "Ammo Issued to null weapon slot");
                continue;
            }
            // A weapon number past the table names no weapon: no name, nothing it can fire.
            const OobWeapon weapon = w <= kLastWeapon ? Weapon(w) : OobWeapon{};
            const std::string line = head + weapon.name;
            if (j == 1 && unit.sabotRounds > 0 && weapon.sabotPenetration == 0)
                lines.push_back(line + " - bad Sabot ammo ");
            if (j == 1 && unit.heatRounds > 0 && weapon.heatPenetration == 0)
                lines.push_back(line + " - bad HEAT ammo ");
            if (he > 0 && weapon.heKill == 0) lines.push_back(line + " - bad HE ammo ");
            if (ap > 0 && !apExempt) {
                if (weapon.apPenetration == 0) lines.push_back(line + " - bad AP ammo ");
                // A penetration of 222 marks AP rounds that act as HEAT, so the weapon needs a
                // HEAT penetration to use them. The test above wants 0, so a slot gets at most one
                // of the two lines.
                if (weapon.apPenetration == 222 && weapon.heatPenetration == 0)
                    lines.push_back(line + " - bad HEAT AP ammo (222 code)");
            }
        }
    }
    lines.insert(lines.end(), {"", "== Run Complete =="});
    return lines;
}

std::vector<std::string> FillWeaponList() {
    std::vector<std::string> lines;
    // Unnamed weapons are listed too, so index i stands for weapon i + 1.
    for (int w = 1; w <= kLastWeapon; ++w)
        lines.push_back(F("%.3d - ", w) + WeaponNameAt(w));
    return lines;
}

ReportLines ListWeaponUsers(int w) {
    ReportLines lines;
    if (w < 1 || w > kLastWeapon) return lines;
    lines.push_back("users of weapon ID " + N(w) + " " + WeaponNameAt(w) + ":");
    for (int u = 1; u <= kLastUnit; ++u) {
        if (!IsNamedUnit(u)) continue;
        const OobUnit& unit = Unit(u);
        // The loop does not stop at a match: a unit carrying the weapon in two slots gets two
        // lines.
        for (int j = 1; j <= 4; ++j)
            if (unit.weapon[size_t(j - 1)] == w)
                lines.push_back(F("%.3d - ", u) + UnitNameAt(u) + F(" - uClass %.3d : ", unit.unitClass) +
                                " slot " + N(j) + F(" - Available %.2d", unit.firstMonth) + "/" +
                                F("%.3d", unit.firstYear) + " to " + F("%.2d", unit.lastMonth) + "/" +
                                F("%.3d", unit.lastYear));
    }
    return lines;
}

std::vector<std::string> FillWeaponClassList() {
    std::vector<std::string> lines;
    for (int c = 1; c <= 24; ++c)
        lines.push_back(F("%.3d - ", c) + Trim(WeaponClassName(c)));
    return lines;
}

ReportLines ListWeaponsOfClass(int c) {
    ReportLines lines{"Weapons of weapon Class " + N(c) + ":"};
    for (int w = 1; w <= kLastWeapon; ++w)
        if (Weapon(w).weaponClass == c) lines.push_back(F("%.3d - ", w) + Weapon(w).name);
    return lines;
}

bool WeaponInUse(int w) {
    // The reserved bomb counts as used even when no unit carries it, which keeps it out of the
    // unused list.
    if (w == kReservedBomb) return true;
    for (int u = 1; u <= kLastUnit; ++u)
        if (IsNamedUnit(u)) {
            const auto& slots = Unit(u).weapon;
            if (std::find(slots.begin(), slots.end(), w) != slots.end()) return true;
        }
    return false;
}

ReportLines ListUnusedWeapons(const CheckProgress& progress) {
    ReportLines lines{"Run starting ", ""};
    // The range ends at 248, so weapon 249 is never listed. DeleteUnusedWeapons has the same limit
    // and leaves 249 alone.
    for (int w = 1; w <= kLastWeapon - 1; ++w) {
        Progress(progress, F("%.3d - ", w) + Weapon(w).name);
        if (!WeaponInUse(w) && !Weapon(w).name.empty())
            lines.push_back(F("%.3d - ", w) + Weapon(w).name + " - UNUSED ");
    }
    lines.insert(lines.end(), {"", "Run completed"});
    return lines;
}

ReportLines DeleteUnusedWeapons() {
    // Declining returns an empty report with the tables untouched; an accepted run returns at
    // least its heading and closing lines.
    if (!forms::ConfirmYesNo("Delete ALL Unused Weapons?", "Confirm Delete")) return {};
    ReportLines lines{"", "========================", ""};
    for (int w = 1; w <= kLastWeapon - 1; ++w) {
        OobWeapon& weapon = gTables.weapons[size_t(w)];
        OobWeapon cleared;
        // This comes before the use test, because WeaponInUse is true for the reserved bomb and
        // would skip the rewrite.
        if (w == kReservedBomb) {
            cleared = OobWeapon{"1000lb Bomb", 11, 2, 48, 8, 96, 0, 0, 1, 1, 0, 0, 0};
        } else if (WeaponInUse(w)) {
            continue;
        } else if (!weapon.name.empty()) {
            lines.push_back(F("%.3d - ", w) + weapon.name + " - UNUSED - DELETED");
        }
        // The comparison must come before the assignment. It leaves the flag alone when nothing
        // changes, so a second run does not mark the data as edited by itself.
        if (!(weapon == cleared)) unsavedEdits = true;
        weapon = cleared;
    }
    lines.insert(lines.end(), {"", "RUN COMPLETED"});
    return lines;
}

int FindInList(const std::vector<std::string>& items, int selected, const std::string& text) {
    if (items.empty()) return -1;
    const int count = int(items.size());
    // The selection is kept as it came in. With -1 it lets item 0 count as a new match in the
    // first loop, though the fallback result is also 0.
    const int remembered = selected;
    if (selected < 0 || selected >= count) selected = 0;
    const std::string search = Upper(text);
    // Empty text would match every item, so the selection stays where it is.
    if (search.empty()) return selected;
    auto matches = [&](int i) { return Upper(items[size_t(i)]).find(search) != std::string::npos; };
    // Looks after the selection first, so repeating the same search steps on to the next match.
    for (int i = selected; i < count; ++i)
        if (i > remembered && matches(i)) return i;
    // Wraps round to the start. With "a", "ab", "b", selection 1 and text "a", nothing after index
    // 1 matches and this loop returns 0. If the selected item is the only match, the selection is
    // returned unchanged.
    for (int i = 0; i < count; ++i)
        if (i != remembered && matches(i)) return i;
    return selected;
}

} // namespace oobeditor
