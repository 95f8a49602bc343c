/*
 * Each setter looks its hex up through one helper, takes the level from the old elevation, writes
 * a base row for that level and then resets the record and overlay layers around it. The level has
 * to be read before the elevation is overwritten, because the hex stores no level of its own.
 * Season, month, region and location in gScenario, with the arid and savannah switches, choose the
 * row where a setter has a choice. Most ground setters leave a hex with negative elevation alone,
 * which protects water, ice, swamp and fords. Random draws decide tiles, small height differences
 * and rough ground, so their order is part of the result.
 */
#include "game/map/setters.h"

#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/map/fields.h"
#include "game/map/fixup.h"
#include "game/map/mapgen.h"
#include "game/map/rivers.h"
#include "game/map/terrain.h"
#include "game/shell/random.h"

// Paving a hex overwrites this with 482 or 483, and the value then holds for later hexes too;
// nothing here puts 47 back.
int16_t gStreetKind = 47;

namespace {

// Every setter ignores a hex outside the tables: a caller's bad hex must not write past them.
HexRecord* Hex(int16_t x, int16_t y) {
    // HexIndex is taken only inside the tables. The note is made before the caller looks at the
    // elevation, so a hex that is then left alone has still been noted.
    if (IsInHexTables(x, y)) NoteHexRuleChange(HexIndex(x, y));
    // Callers test this for null before they touch the record or any layer.
    return HexAt(x, y);
}

// Turns an elevation into a level from 0 to 15. Elevation 37 gives level 3, and 163 gives 16, held
// to 15. Division truncates toward zero, so -3 gives level 0, which lets setters without a water
// check work on water.
int16_t LevelOf(const HexRecord& h) {
    int level = h.elevation / 10;
    if (level < 0) level = 0;
    if (level > 15) level = 15;
    return int16_t(level);
}

// Writes only the base terrain; flags, elevation, cover and sight cost remain the caller's job.
void GiveKind(int16_t x, int16_t y, int16_t kind, int16_t level) {
    SetHexBaseTerrain(x, y, TerrainKindRow(kind, level));
}

// The index is not checked here, so call this only after Hex has returned a record for the same x
// and y. The base terrain layer is not cleared.
void ClearOverlays(int16_t x, int16_t y, HexRecord& h) {
    const int at = HexIndex(x, y);
    h.smoke = 0;
    gSmoke[at] = gRiver[at] = gRoad[at] = gPaved[at] = gField[at] = kNoTile;
}

// Random height within the level for tall vegetation: two or three units above the contour.
int16_t RaisedElevation(int16_t level) {
    // Level 3 gives 32 or 33. The result stays inside the level's ten units, so LevelOf finds the
    // same level when the hex is set again.
    return int16_t(level * 10 + 2 + RandomBelow(2));
}

// Base rows that high ground may keep. The high ground and hill setters use row 36 for any other
// base.
bool IsBaseKindListed(int16_t kind) {
    static constexpr int16_t kListed[] = {1, 18, 285, 334, 350, 383, 450, 484, 500, 534};
    for (int16_t k : kListed)
        if (k == kind) return true;
    return false;
}

// The array length is deduced from the argument, so a list can grow without a separate count.
template <size_t N> bool IsIn(int v, const int (&list)[N]) {
    for (int k : list)
        if (k == v) return true;
    return false;
}

bool IsDesert() {
    return IsDesertSeason();
}
bool IsSummer() {
    return IsSummerSeason();
}
bool IsWinter() {
    return IsWinterSeason();
}

// The old height survives only as a level: elevation 37 with an extra of 1 becomes 3 * 10 + 1 =
// 31. The flags are replaced, not merged, so marks such as trees or roads go together with their
// overlays.
void CommonShape(int16_t x, int16_t y, int16_t kind, uint32_t flags, int16_t cover, int16_t extraElevation,
                 int16_t sightCost) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    const int16_t level = LevelOf(*h);
    GiveKind(x, y, kind, level);
    h->flags = flags;
    ClearOverlays(x, y, *h);
    h->coverHeight = cover;
    h->elevation = int16_t(level * 10 + extraElevation);
    h->sightCost = sightCost;
}

// The row is used as given, with no level variant, which is why the elevation drops to 0 whatever
// it was. gStreetKind changes only when the hex was really paved.
void SetPaving(int16_t x, int16_t y, int16_t row) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    SetHexBaseTerrain(x, y, row);
    ClearOverlays(x, y, *h);
    h->coverHeight = 0;
    h->elevation = 0;
    gStreetKind = row;
}

} // namespace

void SetBareEarthHex(int16_t x, int16_t y) {
    CommonShape(x, y, 450, 0, 1, 0, 20);
}
void SetRedEarthHex(int16_t x, int16_t y) {
    CommonShape(x, y, 534, 0, 1, 0, 20);
}
void SetBeachSandHex(int16_t x, int16_t y) {
    CommonShape(x, y, 466, 0, 1, 0, 20);
}
void SetRedSandHex(int16_t x, int16_t y) {
    CommonShape(x, y, 334, 0, 1, 0, 20);
}
void SetGreySandHex(int16_t x, int16_t y) {
    CommonShape(x, y, 350, 0, 1, 0, 20);
}
void SetShortGrassHex(int16_t x, int16_t y) {
    CommonShape(x, y, 484, 0, 1, 0, 20);
}
void SetShortGrassAltHex(int16_t x, int16_t y) {
    CommonShape(x, y, 500, 0, 1, 0, 20);
}
void SetForestFloorHex(int16_t x, int16_t y) {
    CommonShape(x, y, 518, 0, 1, 0, 10);
}
void SetVolcanicSandHex(int16_t x, int16_t y) {
    CommonShape(x, y, 285, kHexVolcanicSand, 1, 0, 20);
}
void SetImpassableHex(int16_t x, int16_t y) {
    CommonShape(x, y, 264, kHexImpassable, 2, 1, 10);
}
void SetPlainMudHex(int16_t x, int16_t y) {
    CommonShape(x, y, 246, kHexMud, 1, 0, 10);
}

void SetBrickPavingHex(int16_t x, int16_t y) {
    SetPaving(x, y, 482);
}
void SetStonePavingHex(int16_t x, int16_t y) {
    SetPaving(x, y, 483);
}

// The rough flag is added to the flags already there. An unlisted roughKind still sets flag and
// sight cost but keeps the tile, and the elevation stays in every case.
void SetRoughHex(int16_t x, int16_t y, int16_t roughKind) {
    HexRecord* h = Hex(x, y);
    if (!h) return;
    h->sightCost = 20;
    h->flags |= kHexRough;
    static constexpr int kKinds[] = {5, 22, 32, 366, 434};
    if (IsIn(roughKind, kKinds)) GiveKind(x, y, roughKind, LevelOf(*h));
}

// The elevation is not written, so a later setter that calls LevelOf works from the old height,
// not from this level.
void SetHighLevelGround(int16_t x, int16_t y, int16_t level) {
    if (!Hex(x, y)) return;
    if (level > 15) level = 15;
    if (level < 4) level = 4;
    const int16_t kind = IsBaseKindListed(gBaseTerrainKind) ? gBaseTerrainKind : int16_t(36);
    GiveKind(x, y, kind, level);
}

// The season picks a row first, and the later rules may then replace it. Each replacement calls
// give again, which draws a new height and tile, so the last matching rule decides them.
void SetTallGrassHex(int16_t x, int16_t y) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    const int16_t level = LevelOf(*h);
    h->flags = 0;
    h->coverHeight = 2;
    h->sightCost = 10;
    ClearOverlays(x, y, *h);
    const uint8_t month = gScenario.month;
    const uint8_t region = gScenario.region;
    const int location = gScenario.location;
    auto give = [&](int16_t kind, uint32_t flags) {
        // The height is drawn before the tile; swapping the two would change the map made from the
        // same random sequence.
        const int16_t e = RaisedElevation(level);
        GiveKind(x, y, kind, level);
        h->flags = flags;
        h->elevation = e;
    };
    if (IsDesert()) {
        give(26, kHexSoftSand);
    } else if (IsSummer()) {
        give(12, kHexTallGrass);
        // On level 1 the height becomes 14 or 15 and the cover 3. The addition cannot leave the
        // level, since the units reach at most 5.
        if (region == 3) {
            h->elevation = int16_t(h->elevation + 2);
            h->coverHeight = int16_t(h->coverHeight + 1);
        }
    } else if (IsWinter()) {
        if (month == 1 || month == 2)
            give(214, kHexSnowdrifts);
        else if (month == 3 || month == 11 || month == 12)
            give(153, kHexWinterGrass);
        else
            give(399, kHexGrass);
    }
    // Covers November to March and replaces the row 12 given above.
    if (IsSummer() && region < 3 && (month < 4 || month > 10)) {
        give(399, kHexTallGrass);
        return;
    }
    // This redraws the height and so drops the extra 2 of region 3, while the extra cover stays:
    // level 1 ends at 12 or 13 with cover 3.
    if (location == 100 && region > 2) give(285, kHexVolcanicSand);
    static constexpr int kShortGrass[] = {140, 143, 146, 150, 151, 154, 162};
    static constexpr int kBareEarth[] = {20, 34, 72, 145, 148, 153, 155, 159, 161, 171, 174};
    // Either list replaces row 26 and clears its soft sand flag. The lists share no location.
    if (IsDesert() && IsIn(location, kShortGrass)) {
        give(484, 0);
        return;
    }
    if (IsDesert() && IsIn(location, kBareEarth)) give(450, 0);
}

// The first matching rule wins and returns. When none matches, as in a temperate July without arid
// terrain, tile and elevation stay, but the flags, cover, sight cost and overlays set at the top
// remain changed.
void SetGrasslandHex(int16_t x, int16_t y) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    const int16_t level = LevelOf(*h);
    h->flags = kHexTallGrass;
    h->coverHeight = 2;
    h->sightCost = 10;
    ClearOverlays(x, y, *h);
    const uint8_t month = gScenario.month;
    const bool temperate = gScenario.region < 3;
    const bool arid = gAridTerrain != 0;
    auto give = [&](int16_t kind, uint32_t flags) {
        const int16_t e = RaisedElevation(level);
        GiveKind(x, y, kind, level);
        h->flags = flags;
        h->elevation = e;
    };
    if (gSavannahTerrain) return give(399, kHexTallGrass);
    if (IsSummer() && temperate && (month == 1 || month == 2)) return give(399, kHexTallGrass);
    if (IsSummer() && temperate && month >= 8 && month <= 10) return give(399, kHexTallGrass);
    // The rule's roll comes before its months: it is drawn in every month that reaches the rule.
    if (IsSummer() && temperate && !arid) {
        const int16_t roll = RandomBelow(99);
        // The roll runs from 0 to 98, so 70 of 99 values pass. With 70 or more in these months no
        // later rule matches either, and the tile stays.
        if (roll < 70 && (month == 3 || month == 11 || month == 12)) return give(18, 0);
    }
    if (IsSummer() && temperate && month == 4) return give(383, 0);
    if (gScenario.location == 100 && gScenario.region > 2) return give(285, kHexVolcanicSand);
    // This rule and the next split the winter months between them, so a temperate winter hex that
    // is not arid always gets a row.
    if (IsWinter() && temperate && !arid && month >= 3 && month <= 11) return give(383, kHexGrass);
    if (IsWinter() && temperate && !arid && (month <= 2 || month == 12)) return give(18, 0);
    // Reached by arid hexes that no month rule took: an arid temperate June skips the roll and
    // gets row 1.
    if (temperate && arid) return give(1, kHexGrass);
}

// The seasonal rows take a raised height and keep the hex's cover and sight cost; only the last
// branch writes those two and sits exactly on the contour.
void SetContourClearHex(int16_t x, int16_t y) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    const int16_t level = LevelOf(*h);
    h->flags = 0;
    ClearOverlays(x, y, *h);
    const uint8_t month = gScenario.month;
    auto give = [&](int16_t kind) {
        const int16_t e = RaisedElevation(level);
        GiveKind(x, y, kind, level);
        h->elevation = e;
    };
    if (IsDesert()) {
        give(36);
    } else if (IsWinter()) {
        give(18);
    } else if (IsSummer() && gScenario.region < 3 && (month < 4 || month > 10)) {
        give(383);
    } else {
        GiveKind(x, y, 1, level);
        h->coverHeight = 1;
        h->elevation = int16_t(level * 10);
        h->sightCost = 20;
    }
}

// There is no elevation check, so existing water and fords can be set again. Both closing passes
// run on every call, and the fix-up may change neighbouring hexes into shore.
void SetWaterHex(int16_t x, int16_t y) {
    HexRecord* h = Hex(x, y);
    if (!h) return;
    h->flags = 0;
    ClearOverlays(x, y, *h);
    h->sightCost = 10;
    h->coverHeight = 0;
    const uint8_t month = gScenario.month;
    // Ice carries no water flag, but its elevation of -2 still makes the ground setters skip it
    // later.
    if (IsWinter() && gScenario.region != 3 && (month == 1 || month == 2)) {
        SetHexBaseTerrain(x, y, kTerrainThickIce);
        h->elevation = -2;
    } else {
        SetHexBaseTerrain(x, y, kTerrainWater);
        h->flags = kHexWater;
        h->elevation = -3;
    }
    FixUpMapHexes();
    MarkBuildingHexes();
}

// In summer the hex sinks to -1, so later ground setters treat it like water and leave it alone.
void SetSwampHex(int16_t x, int16_t y) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    h->flags = 0;
    h->coverHeight = -1;
    h->sightCost = 10;
    ClearOverlays(x, y, *h);
    if (IsSummer()) {
        SetHexBaseTerrain(x, y, 333);
        h->elevation = -1;
        h->flags |= kHexSwamp;
    }
}

// The height is fixed at one above the contour, with no draw: elevation 25 becomes 21.
void SetWinterGroundHex(int16_t x, int16_t y, int16_t kind) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    const int16_t level = LevelOf(*h);
    const bool grass = kind == 153;
    GiveKind(x, y, grass ? int16_t(153) : int16_t(214), level);
    h->flags = grass ? kHexWinterGrass : kHexSnowdrifts;
    ClearOverlays(x, y, *h);
    h->coverHeight = 2;
    h->elevation = int16_t(level * 10 + 1);
    h->sightCost = 10;
}

void SetMudHex(int16_t x, int16_t y) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    // Arid terrain is tested before the season. The row is that of SetBareEarthHex, but with sight
    // cost 10 instead of 20.
    if (gAridTerrain) {
        CommonShape(x, y, 450, 0, 1, 0, 10);
    } else if (IsDesert()) {
        if (RandomBelow(99) < 30) CommonShape(x, y, 450, 0, 1, 0, 10);
        if (RandomBelow(99) > 29) CommonShape(x, y, 534, 0, 1, 0, 10);
    } else {
        CommonShape(x, y, 246, kHexMud, 1, 0, 10);
    }
}

// Winter months outside March to October choose no row, so tile and elevation stay while the rest
// of the record is reset.
void SetGroundPatchHex(int16_t x, int16_t y) {
    HexRecord* h = Hex(x, y);
    if (!h || h->elevation < 0) return;
    const int16_t level = LevelOf(*h);
    h->flags = 0;
    h->coverHeight = 2;
    h->sightCost = 10;
    ClearOverlays(x, y, *h);
    const uint8_t month = gScenario.month;
    auto give = [&](int16_t kind) {
        const int16_t e = RaisedElevation(level);
        GiveKind(x, y, kind, level);
        h->elevation = e;
    };
    // Summer patches are bare earth, as the desert's: the grass choices never outlast the rule after them.
    if (IsDesert() || IsSummer())
        give(450);
    else if (IsWinter() && month >= 3 && month <= 10)
        give(484);
}

void SetFieldHex(int16_t kind, int16_t x, int16_t y) {
    // These kinds are handed over without the kind itself: the tall grass setter picks its row
    // from the season.
    if (kind == 26 || kind == 1 || kind == 153) return SetTallGrassHex(x, y);
    HexRecord* h = Hex(x, y);
    if (!h) return;
    int16_t level = 0;
    // Low ground and water take the kind directly as a row at level 0. Higher ground needs a kind
    // with level rows, and any other returns before the hex is changed.
    if (h->elevation < 10) {
        SetHexBaseTerrain(x, y, kind);
    } else {
        static constexpr int kLevelled[] = {9, 55, 31, 230, 301, 317, 415};
        if (!IsIn(kind, kLevelled)) return;
        level = LevelOf(*h);
        GiveKind(x, y, kind, level);
    }
    ClearOverlays(x, y, *h);
    h->coverHeight = 1;
    h->elevation = int16_t(level * 10 + 1);
    h->sightCost = 10;
    h->flags = kHexField;
    // On level 4 the height goes from 41 to 43 and the cover from 1 to 2.
    if (kind == kTerrainWheat) {
        h->elevation = int16_t(h->elevation + 2);
        h->coverHeight = int16_t(h->coverHeight + 1);
        h->sightCost = 15;
    }
}

void SetHillHex(int16_t levelIndex, int16_t x, int16_t y, int16_t hillCount) {
    HexRecord* h = Hex(x, y);
    if (!h) return;
    if (levelIndex < 0) levelIndex = 0;
    if (levelIndex > 14) levelIndex = 14;
    const int16_t base = gBaseTerrainKind;
    SetHexBaseTerrain(x, y, base);
    h->flags = 0;
    // Used only below levelIndex 3; higher hills derive their rough row from the ground. Where a
    // season rolls for it, the roll is made at every level and so shifts the draws after it.
    int16_t roughKind;
    if (IsSummer()) {
        roughKind = RandomBelow(99) < 50 ? 5 : 366;
    } else if (IsWinter()) {
        roughKind = 22;
    } else {
        static constexpr int kRedRough[] = {20, 145, 148, 153, 155, 159, 161, 171};
        roughKind = IsIn(gScenario.location, kRedRough) ? 434 : (RandomBelow(99) < 50 ? 32 : 366);
    }
    const bool sandy = base == 36 || base == 285 || base == 334 || base == 350;
    // With levelIndex 5, hillCount 8 and gRoughLevel 50 this is 23 * 50 / 100 = 11; sandy ground
    // adds 8 and then 1, giving 20. The halving comes before the last additions, so those count in
    // full.
    int32_t chance = (levelIndex + hillCount + 10) * int32_t(gRoughLevel) / 100;
    if (sandy) chance += hillCount;
    if (levelIndex < 4 || hillCount < 6) chance /= 2;
    if (levelIndex > 8) chance += 5;
    if (levelIndex > 12) chance += hillCount;
    if (sandy) chance += 1;
    if (chance > 70) chance = 70;
    const int16_t level = int16_t(levelIndex + 1);
    if (levelIndex < 3) {
        GiveKind(x, y, base, level);
        if (RandomBelow(100) < chance) {
            GiveKind(x, y, roughKind, level);
            h->flags = kHexRough;
        }
        return;
    }
    const int16_t kind = IsBaseKindListed(base) ? base : int16_t(36);
    GiveKind(x, y, kind, level);
    // Rough ground assigns the flags afresh below, so a rough hex loses the volcanic sand flag.
    if (kind == 285) h->flags = kHexVolcanicSand;
    if (RandomBelow(100) < chance) {
        const int16_t fixed = kind == 18 ? 22 : kind == 334 ? 434 : kind == 350 ? 366 : kind == 36 ? 32 : 5;
        GiveKind(x, y, fixed, level);
        h->flags = kHexRough;
    }
}

// Here level is compared in elevation units, not as 0 to 15: level 30 allows elevations up to 20,
// while level 3 gives -7 and falls back to 5. The lookup bypasses Hex, so asking notes no rule
// change.
bool IsHillFootHex(int16_t x, int16_t y, int16_t level) {
    const HexRecord* h = HexAt(x, y);
    if (!h) return false;
    int limit = level - 10;
    if (limit < 1) limit = 5;
    return h->elevation >= 0 && h->elevation <= limit;
}
