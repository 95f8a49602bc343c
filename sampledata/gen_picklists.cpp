// The computer's purchase lists for every sample nation: an index file (one set against every
// enemy but the Middle East pair, which fight with more armour), a set file per set that splits the
// years into eras, and one list of 146 parameters per era. Each list names the nation's formations
// by role, read back from the nation's written OOB file, and names a formation only when it is
// available through the whole era, so every number the computer buys exists at every date of it.
#include "sampledata/generator.h"

#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Era {
    uint8_t from, to; // years, January to December
};
constexpr Era kEras[] = {{46, 59}, {60, 74}, {75, 89}, {90, 120}};

struct NationNames {
    int16_t nation;
    std::map<std::string, std::string> renamed; // shared formation name -> the nation's name
};
const NationNames kNations[] = {
    {12, {{"Tank Platoon", "Medium Tank Plt"}, {"MBT Platoon", "Tank Platoon"}}},
    {7,
     {{"Rifle Platoon", "Inf Platoon"},
      {"Tank Platoon", "Armoured Troop"},
      {"MBT Platoon", "Tank Troop"},
      {"Rifle Company", "Inf Company"},
      {"Tank Company", "Tank Squadron"}}},
    {11, {{"Mech Platoon", "Motor Rifle Plt"}}},
    {44,
     {{"Rifle Platoon", "Jaeger Zug"},
      {"Mech Platoon", "PzGren Zug"},
      {"MBT Platoon", "Panzer Zug"},
      {"Tank Company", "Panzer Kompanie"}}},
    {4, {}},
    {17, {}},
    {30,
     {{"Tank Platoon", "Sherman Troop"}, {"MBT Platoon", "Tank Troop"}, {"Tank Company", "Tank Squadron"}}},
    {29,
     {{"Rifle Platoon", "Rifle Troop"},
      {"Mech Platoon", "Mech Troop"},
      {"Tank Platoon", "Sherman Troop"},
      {"MBT Platoon", "Tank Troop"},
      {"Tank Company", "Tank Squadron"}}},
};

// The nation's formations by shared name, each only when available from January of the era's
// first year to December of its last.
class Roster {
  public:
    Roster(const sample::Context& ctx, const NationNames& names) : names_(names) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "game data/oobs/obat%.3d.obf", int(names.nation));
        image_.resize(kOobFileSize);
        if (!ReadOobFile(ctx.Path(rel), image_.data()))
            throw std::runtime_error(std::string("the pick lists need the OOB file ") + rel);
        // A nation's name that its file does not hold would leave that formation out of every list.
        for (const auto& [shared, own] : names_.renamed)
            if (!Holds(own))
                throw std::runtime_error("the OOB file " + std::string(rel) + " holds no formation " + own);
    }
    int32_t Find(const std::string& shared, const Era& era) const {
        auto renamed = names_.renamed.find(shared);
        const std::string name = renamed == names_.renamed.end() ? shared : renamed->second;
        for (int f = 1; f < kOobFormationEntries; ++f) {
            const OobFormationEntry e = GetOobFormation(image_.data(), f);
            if (std::string(e.name, strnlen(e.name, kOobNameLength)) != name) continue;
            const bool whole = e.fromYear < era.from || (e.fromYear == era.from && e.fromMonth <= 1);
            const bool through = e.toYear > era.to || (e.toYear == era.to && e.toMonth >= 12);
            return whole && through ? f : 0;
        }
        return 0;
    }

  private:
    bool Holds(const std::string& name) const {
        for (int f = 1; f < kOobFormationEntries; ++f) {
            const OobFormationEntry e = GetOobFormation(image_.data(), f);
            if (std::string(e.name, strnlen(e.name, kOobNameLength)) == name) return true;
        }
        return false;
    }
    const NationNames& names_;
    std::vector<uint8_t> image_;
};

// The 146 parameters of one era; armoured adds armour chances for the Middle East set.
std::vector<int32_t> ListFor(const Roster& r, const Era& era, bool armoured) {
    auto f = [&](const char* name) { return r.Find(name, era); };
    const int32_t rifle = f("Rifle Platoon"), mech = f("Mech Platoon"), mbt = f("MBT Platoon");
    const int32_t tank = f("Tank Platoon"), mortar = f("Mortar Section"), scout = f("Scout Section");
    const int32_t engineer = f("Engineer Sect"), sniper = f("Sniper Team"), battery = f("Artillery Bty");
    const int32_t sp = f("SP Battery"), air = f("Air Strike"), helos = f("Attack Helos");
    const int32_t airmobile = f("Airmobile Plt"), aa = f("AA Section"), atgm = f("ATGM Section");
    const int32_t transport = f("Transport Sect"), landing = f("Landing Craft");
    const int32_t riflecoy = f("Rifle Company"), tankcoy = f("Tank Company"), group = f("Battle Group");
    const int32_t armour = mbt > 0 ? mbt : tank;

    std::vector<int32_t> p(147, 0);
    p[1] = 1;
    p[2] = rifle, p[3] = mech, p[4] = 1600, p[5] = 25;
    p[9] = rifle;
    p[10] = mech > 0 ? mech : rifle, p[11] = airmobile, p[12] = 1500, p[13] = 20;
    p[17] = mech > 0 ? mech : rifle;
    p[18] = atgm, p[19] = engineer, p[20] = engineer, p[22] = 2;
    p[23] = helos, p[24] = airmobile, p[25] = 2500, p[26] = 10, p[27] = 2;
    p[28] = mortar, p[29] = mortar, p[30] = battery, p[31] = sp, p[32] = sp, p[34] = battery;
    p[35] = scout, p[36] = sniper, p[37] = 20;
    p[38] = tankcoy, p[39] = group, p[40] = 600, p[41] = riflecoy, p[42] = group, p[43] = 1000;
    p[44] = tankcoy, p[46] = 1500, p[47] = riflecoy, p[49] = 1500;
    p[58] = landing;
    p[60] = tank, p[61] = 200, p[62] = mbt, p[63] = 1200, p[64] = 50;
    p[65] = armour, p[66] = 300, p[67] = tank, p[68] = 300, p[69] = 30;
    p[73] = tankcoy, p[74] = 850, p[75] = armoured ? 40 : 20;
    p[82] = aa, p[84] = 0;
    p[91] = atgm, p[95] = transport, p[99] = scout, p[101] = riflecoy, p[102] = 500;
    p[110] = scout;
    p[112] = air, p[113] = helos, p[115] = 30;
    p[116] = sniper;
    p[118] = scout, p[119] = sniper, p[123] = 30, p[124] = 40, p[127] = 3;
    p[128] = aa, p[130] = 300, p[134] = rifle, p[140] = 2;
    p[141] = atgm, p[143] = sniper;
    if (armoured) p[54] = 20, p[55] = tankcoy, p[56] = 3000, p[57] = 25;
    return p;
}

void WritePickLists(const sample::Context& ctx) {
    constexpr int16_t kMiddleEast[2] = {4, 17};
    for (const NationNames& n : kNations) {
        const Roster roster(ctx, n);
        const bool middleEast = n.nation == kMiddleEast[0] || n.nation == kMiddleEast[1];
        std::string index;
        for (int enemy = 1; enemy <= 99; ++enemy)
            index += middleEast && (enemy == kMiddleEast[0] || enemy == kMiddleEast[1]) ? "2\n" : "1\n";
        char rel[64];
        std::snprintf(rel, sizeof rel, "game data/picklists/PK2%3.3d00.dat", int(n.nation));
        ctx.WriteText(rel, index);
        for (int set = 1; set <= (middleEast ? 2 : 1); ++set) {
            std::string groups;
            for (size_t e = 0; e < std::size(kEras); ++e) {
                const int id = (set - 1) * 10 + int(e) + 1;
                groups += std::to_string(1) + " " + std::to_string(kEras[e].from) + " 12 " +
                          std::to_string(kEras[e].to) + " " + std::to_string(id) + "\n";
                std::string list;
                const std::vector<int32_t> p = ListFor(roster, kEras[e], set == 2);
                for (int k = 1; k <= 146; ++k)
                    list += std::to_string(p[size_t(k)]) + "\n";
                std::snprintf(rel, sizeof rel, "game data/picklists/P%3.3d%4.4d.dat", int(n.nation), id);
                ctx.WriteText(rel, list);
            }
            std::snprintf(rel, sizeof rel, "game data/picklists/PK%3.3d%3.3d.dat", int(n.nation), set);
            ctx.WriteText(rel, groups);
        }
    }
}

} // namespace

SAMPLE_STEP(picklists, 35, WritePickLists);
