// The one-way CSV report of the loaded nation: units, weapons and formations, one row a slot, names
// beside the numbers. Lines end with CR LF, no cell is quoted, and every data cell is followed by a
// comma.
#pragma once

#include <string>

namespace oobeditor {

// "obatDUMP" + the nation with at least two digits + "unit.csv", "wpns.csv" or "fmns.csv".
std::string DumpFileName(int nation, const char* kind);
// The three files of the loaded tables under the nation's number in folder, units first. A file
// that cannot be written gives the warning "Unable to open csv output file " + its path and is
// skipped; the others are still written.
void DumpNationCsv(int nation, const std::string& folder);
void DumpUnitsCsv(const std::string& path);
void DumpWeaponsCsv(const std::string& path);
void DumpFormationsCsv(const std::string& path);

// The text of each file.
std::string UnitsCsv();
std::string WeaponsCsv();
std::string FormationsCsv();

} // namespace oobeditor
