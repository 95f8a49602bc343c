/*
 * Replaces the battle in play with one read from a battle file while keeping the campaign's own
 * force and results. The read overwrites the game's tables, so the campaign's units, leaders and
 * formations are copied out first and a snapshot is taken for undoing. The merge then enters core,
 * auxiliaries and enemy in that order into separate tables, numbering units from 0 and translating
 * links group by group. Once the whole force has fitted, those tables replace the game's and the
 * type tables and icons are set up again. A separate pass takes crews and destroyed units off the
 * map.
 */
#include "game/campaign/battlefile.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "game/campaign/gamemodes.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/files/saveblock.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/map/fixup.h"
#include "game/map/mapgen.h"
#include "game/map/viewstate.h"
#include "game/shell/animations.h"
#include "game/shell/palcycle.h"

uint8_t gAuxLoadPass = 0;

namespace {

constexpr int kMarkerCount = kUnitSlots; // entrenchment markers 2221 .. 3220, one a unit index

// The memory of every block a battle file can fill, and the type tables the load rebuilds, kept so
// that a merge that cannot be completed puts the game back exactly as it was.
class StateSnapshot {
  public:
    // Has to run before the file is read, since it copies live memory. Blocks without a table row,
    // an address or a size at this moment are passed over, and false means a copy could not be
    // allocated.
    bool Take() {
        for (const uint32_t id : gDefaultBlockIds) {
            const int16_t row = FindSaveBlock(int32_t(id));
            if (row < 0 || !gSaveBlockTable[row].address) continue;
            const size_t size = ByteCount(gSaveBlockTable[row]);
            if (size == 0) continue;
            Part p{gSaveBlockTable[row].address, {}};
            if (!Copy(p, size)) return false;
            parts_.push_back(std::move(p));
        }
        for (void* table : {static_cast<void*>(gUnitTypeTable), static_cast<void*>(gWeaponTable)}) {
            Part p{table, {}};
            if (!Copy(p, table == gUnitTypeTable ? sizeof gUnitTypeTable : sizeof gWeaponTable)) return false;
            parts_.push_back(std::move(p));
        }
        return true;
    }
    void Restore() const {
        for (const Part& p : parts_)
            std::memcpy(p.address, p.bytes.get(), p.size);
        CountUnits(-1);
    }

  private:
    struct Part {
        void* address;
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
    };
    // A positive rule is the size in bytes itself; the two count rules multiply the element size
    // by a live counter, so 30 elements of 12 bytes give 360. A missing counter, or one at zero or
    // below, gives 0, which Take skips.
    static size_t ByteCount(const SaveBlockEntry& e) {
        if (e.sizeRule > 0) return size_t(e.sizeRule);
        if (e.sizeRule == kSizeByCount32 && e.count32 && *e.count32 > 0)
            return e.elementSize * size_t(*e.count32);
        if (e.sizeRule == kSizeByCount16 && e.count16 && *e.count16 > 0)
            return e.elementSize * size_t(*e.count16);
        return 0;
    }
    static bool Copy(Part& p, size_t size) {
        p.bytes.reset(new (std::nothrow) uint8_t[size]);
        if (!p.bytes) return false;
        p.size = size;
        std::memcpy(p.bytes.get(), p.address, size);
        return true;
    }
    std::vector<Part> parts_;
};

// The tables the merge builds; they replace the game's only when the whole force fitted.
struct MergeTables {
    // One index n ties unit[n] to its leader in leader[n] and its map object in loc[n]; formations
    // are numbered on their own, with formCon in step with form.
    UnitRecord unit[kUnitSlots];
    LeaderRecord leader[kLeaderSlots];
    FormationRecord form[kFormationSlots];
    uint8_t formCon[kFormationSlots];
    MapObjectRecord loc[kMapObjectCount];
};

// One group of the merge: old unit index -> new, old formation -> new.
struct Group {
    int16_t unitTo[kUnitSlots];
    int16_t formTo[kFormationSlots];
    // An entry left at -1 means the unit or formation did not join this group, which is how Relink
    // finds the links it has to cut.
    Group() {
        std::fill(std::begin(unitTo), std::end(unitTo), int16_t(-1));
        std::fill(std::begin(formTo), std::end(formTo), int16_t(-1));
    }
};

MapObjectRecord OffMapObject() {
    MapObjectRecord o{};
    o.x = o.y = -1;
    o.shape0 = o.shape1 = 0xFFFF;
    o.owner = kNoUnit;
    return o;
}

// One instance serves the three groups, so new numbers run on from one to the next while each
// Group keeps its own translation. A group needs SetSourceForms before its first Add, which copies
// formations from there, and Relink after its last Add, because a link can point to a unit with a
// higher old index.
class Merge {
  public:
    explicit Merge(MergeTables& t) : t_(t) {}

    // Adds one unit of a group; false when the tables are full.
    bool Add(Group& g, int16_t old, const UnitRecord& unit, const LeaderRecord* leader,
             const MapObjectRecord& loc, int formConValue, bool renumberDesignator) {
        if (nextUnit_ >= kUnitSlots) return false;
        const int16_t n = nextUnit_++;
        g.unitTo[old] = n;
        UnitRecord& u = t_.unit[n];
        u = unit;
        t_.loc[n] = loc;
        if (leader) {
            t_.leader[n] = *leader;
            t_.leader[n].unit = uint16_t(n);
            u.leader = uint16_t(n);
        } else {
            u.leader = kNoUnit;
        }
        if (u.formation < kFormationSlots) {
            // A reference into the group's table: the first unit of a formation claims the next
            // number and the others find it there. If the core used 0 and 1, the first auxiliary
            // of old formation 5 gets 2, and the next one from 5 reads 2 as well.
            int16_t& to = g.formTo[u.formation];
            if (to < 0) {
                // The unit itself is already entered at this point, still with its old formation
                // number, so the caller must discard the tables on false.
                if (nextForm_ >= kFormationSlots) return false;
                to = nextForm_++;
                t_.form[to] = sourceForms_[u.formation];
                t_.formCon[to] = uint8_t(formConValue);
                if (renumberDesignator) t_.form[to].designator = uint16_t(to);
            }
            u.formation = uint16_t(to);
        } else {
            u.formation = kNoUnit;
        }
        return true;
    }
    // Links between units and from formations to units, through the group's own table.
    void Relink(const Group& g) const {
        auto to = [&g](int32_t old) -> int32_t { return old >= 0 && old < kUnitSlots ? g.unitTo[old] : -1; };
        for (int old = 0; old < kUnitSlots; ++old) {
            const int16_t n = g.unitTo[old];
            if (n < 0) continue;
            // The copied record still holds old numbers and is rewritten in place, so this may run
            // just once a group; a second run would read new numbers as old. With old 3 and 8
            // entered as 0 and 1, a crew link to 3 becomes 0.
            UnitRecord& u = t_.unit[n];
            if (u.carriedBy != -1) u.carriedBy = int16_t(to(u.carriedBy));
            if (u.firstPassenger != -1) u.firstPassenger = int16_t(to(u.firstPassenger));
            // Here the empty value is kNoUnit, unlike the -1 of the two links above, so a failed
            // lookup has to be converted.
            if (u.crewLink != kNoUnit) {
                const int32_t c = to(u.crewLink);
                u.crewLink = c < 0 ? kNoUnit : uint16_t(c);
            }
        }
        auto toUnit = [&to](uint16_t old) -> uint16_t {
            const int32_t n = to(old);
            return n < 0 ? kNoUnit : uint16_t(n);
        };
        for (int f = 0; f < kFormationSlots; ++f) {
            const int16_t n = g.formTo[f];
            if (n < 0) continue;
            FormationRecord& form = t_.form[n];
            form.commandUnit = toUnit(form.commandUnit);
            form.hqUnit = toUnit(form.hqUnit);
            form.parentHq = toUnit(form.parentHq);
        }
    }
    void SetSourceForms(const FormationRecord* forms) { sourceForms_ = forms; }

  private:
    MergeTables& t_;
    const FormationRecord* sourceForms_ = nullptr;
    int16_t nextUnit_ = 0;
    int16_t nextForm_ = 0;
};

bool InUseOfSide(const UnitRecord& u, int side) {
    return u.inUse == 1 && u.side == side;
}

// The leader table must come from the same source as the unit, whose index refers to that
// numbering. An index past the table gives null, which Add records as no leader.
const LeaderRecord* LeaderOf(const UnitRecord& u, const LeaderRecord* leaders) {
    return u.leader < kLeaderSlots ? &leaders[u.leader] : nullptr;
}

// The state of the campaign that the battle file must not change.
struct KeptCampaign {
    int32_t money;
    int16_t mineBuy;
    uint8_t mode;
    ScenarioRecord scenario;
};

void PutBackCampaign(const KeptCampaign& k) {
    ScenarioRecord& s = gScenario;
    const ScenarioRecord& o = k.scenario;
    gMoney = k.money;
    s.nation[0] = o.nation[0];
    s.lastResult[0] = o.lastResult[0];
    s.campaignBattle = o.campaignBattle;
    s.battlesFought = o.battlesFought;
    s.location = o.location;
    std::memcpy(s.decisiveDefeats, o.decisiveDefeats, sizeof s.decisiveDefeats);
    std::memcpy(s.marginalDefeats, o.marginalDefeats, sizeof s.marginalDefeats);
    std::memcpy(s.draws, o.draws, sizeof s.draws);
    std::memcpy(s.marginalVictories, o.marginalVictories, sizeof s.marginalVictories);
    std::memcpy(s.decisiveVictories, o.decisiveVictories, sizeof s.decisiveVictories);
    // The calendar, the campaign nations and the campaign's losses, one stretch of the record.
    const size_t from = offsetof(ScenarioRecord, battlesPlanned);
    const size_t to = offsetof(ScenarioRecord, battleMenLost);
    // Copies by offset from battlesPlanned up to but not including battleMenLost, so it relies on
    // the order of fields in ScenarioRecord; a field inserted between them would be kept from the
    // campaign too.
    std::memcpy(reinterpret_cast<uint8_t*>(&s) + from, reinterpret_cast<const uint8_t*>(&o) + from,
                to - from);
    std::memcpy(s.battleMenLost, o.battleMenLost, sizeof s.battleMenLost);
    std::memcpy(s.battleLosses, o.battleLosses, sizeof s.battleLosses);
    std::memcpy(s.score, o.score, sizeof s.score);
    s.mapSide[1] = s.mapSide[0] == 0 ? 1 : 0;
}

} // namespace

bool LoadCampaignBattle(int16_t slot, int16_t node, bool fixedCoreStart) {
    // Each return below resumes the animations, and a new exit has to do the same.
    StopPaletteCycle();
    PauseAnimations();
    const KeptCampaign kept{gMoney, gMineBuy, gCampNum, gScenario};
    const bool addAuxiliaries = kept.mode == kModeUserCampaign && gAuxLoadPass == 0 && node != 0;

    StateSnapshot before;
    std::unique_ptr<UnitRecord[]> keptUnits(new (std::nothrow) UnitRecord[kUnitSlots]);
    std::unique_ptr<LeaderRecord[]> keptLeaders(new (std::nothrow) LeaderRecord[kLeaderSlots]);
    std::unique_ptr<FormationRecord[]> keptForms(new (std::nothrow) FormationRecord[kFormationSlots]);
    std::unique_ptr<MergeTables> t(new (std::nothrow) MergeTables);
    if (!keptUnits || !keptLeaders || !keptForms || !t || !before.Take()) {
        ResumeAnimations();
        return false;
    }
    std::memcpy(keptUnits.get(), gUnit, sizeof gUnit);
    std::memcpy(keptLeaders.get(), gLeader, sizeof gLeader);
    std::memcpy(keptForms.get(), gForm, sizeof gForm);
    // Slots that no group fills are copied into the game as they stand here, so they have to read
    // as not in use.
    std::memset(t.get(), 0, sizeof *t);

    // The reader places nothing unless the whole file was sound.
    if (!ReadSaveFile(kSaveCampaignBattle, slot, node, nullptr)) {
        ResumeAnimations();
        return false;
    }

    // The map objects of the file; unit objects and entrenchment markers are filled per group below.
    std::memcpy(t->loc, gLoc, sizeof gLoc);
    for (int i = 0; i < kUnitSlots; ++i)
        t->loc[i] = OffMapObject();
    for (int i = 0; i < kMarkerCount; ++i)
        t->loc[kObjEntrenchFirst + i] = OffMapObject();

    Merge merge(*t);
    bool fits = true;
    Group core, aux, enemy;
    if (fixedCoreStart) {
        merge.SetSourceForms(gForm);
        for (int16_t i = 0; i < kUnitSlots && fits; ++i) {
            const UnitRecord& u = gUnit[i];
            if (!InUseOfSide(u, 0) || u.auxStatus != 0) continue;
            fits = merge.Add(core, i, u, LeaderOf(u, gLeader), gLoc[i], 0, false);
            // A full table leaves unitTo at -1 for this unit, and the lookup below would then
            // index before the array.
            if (!fits) break;
            UnitRecord& n = t->unit[core.unitTo[i]];
            n.campaignCore = 1;
            n.reinforceTurn = 0;
            n.entryX = n.entryY = 0;
        }
    } else {
        merge.SetSourceForms(keptForms.get());
        for (int16_t i = 0; i < kUnitSlots && fits; ++i) {
            const UnitRecord& u = keptUnits[i];
            if (!InUseOfSide(u, 0)) continue;
            fits = merge.Add(core, i, u, LeaderOf(u, keptLeaders.get()), gLoc[i], 0, false);
        }
    }
    merge.Relink(core);
    merge.SetSourceForms(gForm);
    if (addAuxiliaries)
        for (int16_t i = 0; i < kUnitSlots && fits; ++i) {
            const UnitRecord& u = gUnit[i];
            if (!InUseOfSide(u, 0) || u.auxStatus == 0) continue;
            fits = merge.Add(aux, i, u, LeaderOf(u, gLeader), gLoc[i], 0, true);
        }
    merge.Relink(aux);
    for (int16_t i = 0; i < kUnitSlots && fits; ++i) {
        const UnitRecord& u = gUnit[i];
        if (!InUseOfSide(u, 1)) continue;
        fits = merge.Add(enemy, i, u, LeaderOf(u, gLeader), gLoc[i], 1, false);
        // Markers are found by unit index, so this one moves with its unit: old enemy 7 entering
        // as 6 takes its marker from offset 7 to 6. The markers of core and auxiliary units stay
        // off the map.
        if (fits) t->loc[kObjEntrenchFirst + enemy.unitTo[i]] = gLoc[kObjEntrenchFirst + i];
    }
    merge.Relink(enemy);
    // The read has already replaced the game's tables by now, so the snapshot is needed here,
    // unlike after a failed read.
    if (!fits) {
        before.Restore();
        ResumeAnimations();
        return false;
    }

    ResetMapBorder();
    FixUpMapHexes();
    MarkBuildingHexes();
    PutBackCampaign(kept);

    std::memcpy(gUnit, t->unit, sizeof gUnit);
    std::memcpy(gLeader, t->leader, sizeof gLeader);
    std::memcpy(gForm, t->form, sizeof gForm);
    std::memcpy(gFormCon, t->formCon, sizeof gFormCon);
    std::memcpy(gLoc, t->loc, sizeof gLoc);
    ClearTypeTables();
    CountUnits(-1);
    RebuildLeadersAndFormations();
    RebuildTypeTables(0);
    SetSideColours();
    // The merge numbers units from 0 without gaps, so running up to the unit count reaches the
    // whole force.
    for (int16_t i = 0; i < gUnitCount; ++i) {
        if (gUnit[i].inUse != 1) continue;
        SetUnitIconShapes(gUnit[i].side, i);
        UpdateUnitIcon(i);
    }
    gMineBuy = kept.mineBuy;
    gMineBuy2[0] = kept.mineBuy;
    ResumeAnimations();
    return true;
}

void SidelineLostUnits(int16_t side) {
    for (int16_t i = 0; i < kUnitSlots; ++i) {
        UnitRecord& u = gUnit[i];
        if (u.inUse != 1 || u.side != side) continue;
        // A crew is taken whatever its status, another unit just from kStatusDestroyed up, so an
        // abandoned tank stays where it is.
        if (u.unitClass != kClassCrew && u.status < kStatusDestroyed) continue;
        PlaceObject(i, -1, -1);
        u.finished = 1;
        u.firstPassenger = -1;
        u.carriedBy = -1;
        u.fireOrder = kNoFireOrder;
        u.targetX = u.targetY = 0;
        u.reinforceTurn = 0;
        u.dugIn = 0;
        u.suppression = 0;
        // Statuses are compared by order: a pinned or routed crew falls below kStatusAbandoned and
        // becomes Ready, while an abandoned crew and a destroyed unit keep theirs.
        if (u.status < kStatusAbandoned) u.status = kStatusReady;
    }
}
