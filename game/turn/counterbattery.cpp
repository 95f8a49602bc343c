#include "game/turn/counterbattery.h"

#include "game/combat/messages.h"
#include "game/combat/shots.h"
#include "game/common/battlestate.h"
#include "game/common/nations.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/morale.h"
#include "game/shell/arith.h"
#include "game/shell/datapaths.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/endpass.h"

using namespace endpass;

namespace {

// How well each nation finds and hits enemy guns, by period band (see CounterBatteryBand). The
// value stands for the means of locating guns (flash spotting and sound ranging, air observation,
// then locating radars and, from the 1980s, radars tied to computed fire control) and for a doctrine
// that puts counter-battery fire first. Rows 0, 4, 7, 8, 11, 12, 14, 19 and 36 are the reference
// armies; every other nation follows the reference army nearest to it in doctrine and equipment,
// a step or two lower where its artillery arm was smaller or worse supplied, and only rises with
// time. A nation that had no army of its own in a period keeps the value of the forces it grew out
// of, or 0.
constexpr int16_t kCapability[kCounterBatteryNations][kCounterBatteryBands] = {
    {2, 3, 4, 4, 5, 5, 5, 5}, //  0 Germany
    {0, 0, 1, 1, 1, 2, 3, 3}, //  1 Egypt: Soviet guns and training, later Western radars
    {1, 1, 1, 1, 2, 3, 3, 4}, //  2 Poland: a Warsaw Pact army, then NATO
    {0, 0, 0, 0, 1, 2, 2, 3}, //  3 Syria
    {1, 2, 3, 5, 3, 5, 6, 6}, //  4 Israel
    {1, 1, 2, 2, 2, 3, 4, 5}, //  5 Japan
    {2, 2, 2, 3, 3, 4, 5, 6}, //  6 France
    {2, 3, 4, 5, 4, 5, 6, 6}, //  7 GB
    {1, 1, 1, 1, 1, 1, 1, 1}, //  8 PLO
    {0, 0, 0, 1, 1, 2, 3, 3}, //  9 Jordan: British-trained
    {0, 0, 0, 1, 1, 3, 3, 3}, // 10 Iran: American-equipped in the 1970s
    {1, 2, 2, 3, 3, 4, 5, 6}, // 11 Russia
    {2, 3, 3, 4, 4, 5, 6, 6}, // 12 U.S.Army
    {2, 3, 3, 4, 4, 5, 6, 6}, // 13 U.S.M.C.: the Army's artillery and radars
    {0, 1, 1, 2, 2, 3, 4, 4}, // 14 China
    {1, 2, 3, 4, 4, 4, 5, 5}, // 15 Australia: British doctrine, a smaller arm
    {0, 0, 0, 0, 1, 2, 3, 4}, // 16 Gulf States: Western equipment bought late
    {0, 0, 0, 1, 1, 2, 3, 3}, // 17 Iraq
    {0, 1, 1, 2, 2, 3, 4, 4}, // 18 India
    {0, 1, 1, 2, 2, 3, 3, 3}, // 19 N.Korea
    {0, 0, 0, 0, 2, 3, 4, 5}, // 20 S.Korea: American doctrine from 1950
    {0, 0, 0, 1, 2, 3, 4, 4}, // 21 Taiwan
    {0, 0, 0, 0, 0, 0, 1, 1}, // 22 Mujahadeen: irregulars
    {0, 0, 0, 0, 2, 3, 3, 3}, // 23 N.Vietnam
    {0, 0, 0, 0, 2, 3, 3, 3}, // 24 S.Vietnam: American-supported
    {0, 1, 1, 2, 2, 3, 3, 4}, // 25 Pakistan
    {0, 0, 0, 0, 1, 1, 2, 2}, // 26 Afghanistan
    {1, 1, 1, 2, 3, 4, 4, 5}, // 27 Belgium
    {1, 1, 1, 2, 3, 4, 5, 5}, // 28 Netherlands
    {0, 1, 1, 1, 2, 3, 4, 5}, // 29 Norway
    {1, 2, 3, 4, 4, 5, 5, 6}, // 30 Canada: British doctrine
    {0, 1, 1, 1, 2, 2, 3, 4}, // 31 Greece
    {0, 0, 1, 1, 2, 3, 3, 4}, // 32 Turkey
    {1, 1, 1, 1, 2, 3, 3, 4}, // 33 Spain
    {1, 2, 2, 2, 3, 4, 4, 5}, // 34 Italy
    {0, 1, 1, 1, 2, 3, 4, 5}, // 35 Denmark
    {1, 1, 2, 2, 2, 3, 3, 4}, // 36 DDR
    {1, 1, 1, 1, 2, 3, 3, 4}, // 37 Czechoslovakia
    {1, 1, 1, 2, 2, 2, 3, 4}, // 38 Hungary
    {1, 1, 1, 2, 2, 2, 3, 3}, // 39 Romania
    {0, 0, 0, 0, 1, 1, 2, 2}, // 40 Libya
    {0, 1, 1, 1, 2, 3, 3, 3}, // 41 Yugoslavia
    {2, 3, 3, 4, 4, 5, 6, 6}, // 42 Green: a generic Western army
    {1, 2, 2, 3, 3, 4, 5, 6}, // 43 Red: a generic Soviet-model army
    {2, 3, 4, 4, 4, 5, 6, 6}, // 44 Germany: the Bundeswehr from 1956
    {0, 0, 1, 1, 2, 2, 3, 3}, // 45 Argentina
    {1, 1, 1, 1, 2, 3, 3, 4}, // 46 Austria
    {0, 0, 0, 0, 1, 1, 2, 3}, // 47 Cyprus
    {0, 0, 1, 1, 2, 2, 3, 3}, // 48 Brazil
    {0, 0, 0, 0, 1, 2, 3, 3}, // 49 Cuba: Soviet-trained
    {0, 0, 0, 0, 1, 2, 2, 3}, // 50 Algeria
    {1, 1, 1, 1, 2, 3, 3, 3}, // 51 Slovakia
    {1, 1, 2, 3, 3, 4, 5, 5}, // 52 South Africa: a strong artillery arm in the 1980s
    {1, 1, 1, 2, 2, 3, 4, 5}, // 53 Switzerland
    {0, 0, 0, 1, 1, 2, 3, 3}, // 54 Thailand
    {0, 0, 0, 0, 1, 1, 1, 2}, // 55 Albania
    {0, 0, 0, 0, 0, 1, 2, 2}, // 56 Angola
    {0, 0, 0, 0, 0, 1, 1, 2}, // 57 Bosnia-Herzegovina
    {0, 0, 0, 0, 1, 1, 1, 2}, // 58 Cambodia
    {0, 0, 1, 1, 2, 2, 3, 4}, // 59 Chile
    {0, 0, 0, 1, 1, 1, 2, 3}, // 60 Croatia
    {0, 0, 0, 0, 1, 1, 2, 2}, // 61 Nigeria
    {0, 0, 0, 0, 0, 1, 1, 1}, // 62 Chad
    {0, 0, 0, 0, 1, 1, 2, 2}, // 63 Ethiopia
    {0, 0, 0, 0, 1, 2, 3, 4}, // 64 Saudi Arabia
    {1, 2, 2, 3, 3, 3, 4, 5}, // 65 Finland: sound ranging in the war years
    {1, 1, 1, 2, 3, 4, 5, 5}, // 66 Sweden
    {0, 0, 0, 0, 1, 1, 1, 2}, // 67 Sudan
    {0, 0, 0, 0, 1, 1, 1, 1}, // 68 Lebanon
    {0, 0, 0, 0, 1, 1, 2, 2}, // 69 Kenya
    {0, 0, 0, 0, 0, 0, 1, 1}, // 70 Chechnya: irregulars
    {0, 0, 0, 0, 1, 2, 2, 3}, // 71 Indonesia
    {0, 0, 0, 0, 1, 1, 1, 1}, // 72 Viet Cong: irregulars with rockets and mortars
    {0, 0, 1, 1, 2, 2, 3, 4}, // 73 Portugal
    {0, 0, 0, 0, 1, 2, 2, 3}, // 74 Malaysia
    {0, 0, 0, 0, 0, 1, 2, 2}, // 75 Zimbabwe
    {0, 0, 0, 0, 1, 1, 2, 2}, // 76 South Yemen
    {0, 0, 0, 0, 1, 1, 1, 2}, // 77 Yemen
    {0, 0, 0, 0, 0, 0, 1, 1}, // 78 Eritrea
    {1, 2, 2, 3, 3, 4, 5, 5}, // 79 Ukraine: Soviet heritage
    {1, 1, 1, 2, 2, 3, 4, 4}, // 80 United Nations: mixed contingents
    {0, 0, 0, 0, 0, 1, 1, 2}, // 81 Mozambique
    {0, 0, 0, 0, 1, 2, 2, 3}, // 82 Ecuador
    {0, 0, 0, 0, 1, 1, 2, 2}, // 83 El Salvador
    {0, 0, 0, 0, 1, 1, 2, 2}, // 84 Nicaragua
    {0, 0, 0, 1, 1, 2, 3, 3}, // 85 Peru
    {0, 0, 1, 1, 2, 3, 3, 3}, // 86 Rhodesia
    {1, 1, 1, 1, 2, 2, 3, 3}, // 87 Bulgaria
    {0, 0, 0, 0, 1, 1, 1, 1}, // 88 Somalia
    {0, 0, 0, 0, 1, 1, 2, 2}, // 89 Tanzania
    {0, 0, 0, 0, 1, 1, 1, 2}, // 90 Uganda
    {0, 0, 0, 0, 1, 1, 2, 3}, // 91 Uruguay
    {0, 0, 0, 0, 1, 1, 1, 2}, // 92 Paraguay
    // Unnamed codes: an ordinary conscript army.
    {1, 1, 2, 2, 2, 3, 3, 4}, // 93
    {1, 1, 2, 2, 2, 3, 3, 4}, // 94
    {1, 1, 2, 2, 2, 3, 3, 4}, // 95
    {1, 1, 2, 2, 2, 3, 3, 4}, // 96
    {1, 1, 2, 2, 2, 3, 3, 4}, // 97
    {1, 1, 2, 2, 2, 3, 3, 4}, // 98
    {1, 1, 2, 2, 2, 3, 3, 4}, // 99
};

bool IsBatteryClass(uint8_t c) {
    return c == 10 || c == 31 || c == 155 || c == 156;
}
constexpr uint8_t kRocketBattery = 31;

bool IsShooter(int16_t b, int16_t side) {
    const UnitRecord& u = gUnit[b];
    return IsOffMap(u) && u.inUse == 1 && gLoc[b].owner == uint16_t(side) && IsBatteryClass(u.unitClass) &&
           u.ammo[0][kAmmoHE] > 3 && u.experience > 64 && u.fireOrder == kNoFireOrder &&
           u.status == kStatusReady;
}

// The battery's skill at finding a target this turn.
int32_t SkillOf(const UnitRecord& b, int16_t side) {
    const int16_t nation = side == 0 || side == 1 ? gScenario.nation[side] : -1;
    int32_t cb = (b.experience - 60) * CounterBatteryCapability(nation, CounterBatteryBand(gScenario.year));
    if (gScenario.turn < 15) cb = MulFactor(cb, 0.5);
    if (gScenario.turn > 30) cb = MulFactor(cb, 1.2);
    if (b.experience < 70) cb = MulFactor(cb, 0.8);
    if (b.experience > 90) {
        cb += RandomOneTo(6);
        if (b.experience > 110) cb += RandomOneTo(8);
    }
    return cb;
}

// The first enemy fire-support unit that fired this turn and that the battery finds and reaches,
// or -1; a draw is made for each candidate until one is found.
int16_t FindTarget(int16_t b, int16_t side, int32_t cb) {
    const WeaponRecord* own = SlotWeapon(gUnit[b], 0);
    if (!own) return -1;
    for (int16_t t = 0; t < ScanCount(); ++t) {
        const UnitRecord& e = gUnit[t];
        if (gLoc[t].owner == uint16_t(side) || e.inUse != 1 || !e.offMap || e.flying ||
            e.status >= kStatusRetreating || e.shots[0] == 0)
            continue;
        const int16_t draw = RandomBelow(2000);
        const WeaponRecord* theirs = SlotWeapon(e, 0);
        if (draw < cb + 10 * e.shots[0] && theirs && theirs->range <= own->range) return t;
    }
    return -1;
}

// The battery's volley: every slot fires four rounds of AP when it has them, else four of HE; the
// result is the strength of the volley.
int32_t FireVolley(int16_t b) {
    UnitRecord& u = gUnit[b];
    int32_t n = 0;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeapon(u, s);
        if (!w) continue;
        if (u.ammo[s][kAmmoAP] < 4) {
            if (u.ammo[s][kAmmoHE] > 3) {
                RecordShotsFired(b, s, 1, 0);
                for (int r = 0; r < 4; ++r)
                    SpendAmmo(b, s, kAmmoHE);
                if (RandomBelow(120) <= u.experience) n += RandomOneTo(int16_t(w->kill[kAmmoHE] / 3));
            }
        } else {
            RecordShotsFired(b, s, 1, 0);
            for (int r = 0; r < 4; ++r)
                SpendAmmo(b, s, kAmmoAP);
            n += w->kill[kAmmoHE];
        }
    }
    return n;
}

void LoseMen(UnitRecord& t, int32_t count) {
    const int32_t lost = std::min<int32_t>(count, t.men);
    t.men = uint8_t(t.men - lost);
    t.hitsTaken = uint8_t(std::min<int32_t>(t.hitsTaken + lost, 255));
}
void AddDamage(UnitRecord& t, int32_t amount) {
    t.damage = uint16_t(std::min<int32_t>(t.damage + amount, 0xFFFF));
}

void ShowVolley(int16_t b, int16_t target, int32_t hits, int16_t side) {
    ClearMessageBar();
    SetTextInk(kMessageInk);
    PrintAt(14, 4, "%s Counter Battery Fire",
            NationName(side == 0 || side == 1 ? gScenario.nation[side] : -1));
    PrintAt(14, 14, "%.15s firing ", gUnit[b].name);
    MessagePause();
    Delay(1000);
    RefreshScreenForPane(kMessageBarPane);
    if (hits == 1)
        PrintAt(14, 24, "%.15s takes 1 hit", gUnit[target].name);
    else if (hits >= 2)
        PrintAt(14, 24, "%.15s takes %u hits", gUnit[target].name, unsigned(hits));
    RefreshScreenForPane(kMessageBarPane);
    Delay(2000);
    MessagePause();
    SetTextInk(kPlainInk);
}

// The target loses its mission to any hit.
void CancelMission(int16_t target, int32_t hits) {
    AddSuppression(target, int16_t(std::min<int32_t>(3 * hits, 0x7FFF)));
    AddSuppression(target, 8);
    UnitRecord& t = gUnit[target];
    t.fireOrder = kNoFireOrder;
    t.fireSignature = 0;
    for (uint8_t& s : t.shots)
        s = 0;
    t.rangingCount = 0;
    t.revealedByFire = 0;
}

// The guns a telling hit knocks out: one, or two in six, from slot 2 down to slot 0.
void LoseGuns(UnitRecord& t) {
    int g = RandomBelow(6) == 1 ? 2 : 1;
    for (int s = 2; s >= 0 && g > 0; --s) {
        if (t.ammo[s][kAmmoHE] == 0 && t.ammo[s][kAmmoAP] == 0) continue;
        AddDamage(t, 30 + RandomBelow(12));
        t.ammo[s][kAmmoHE] = 0;
        t.ammo[s][kAmmoAP] = 0;
        t.slotHit[s] = 1;
        LoseMen(t, 4 + RandomBelow(4));
        --g;
    }
}

void ApplyHits(int16_t b, int16_t target, int32_t k) {
    UnitRecord& t = gUnit[target];
    const int32_t experience = gUnit[b].experience;
    const UnitTypeRecord* type = TypeOf(t);
    while (k > 0) {
        bool telling = false;
        if (RandomBelow(200) > 150) {
            if (t.men >= 10 || RandomBelow(200) > 175) LoseMen(t, 1);
            AddDamage(t, 6 + RandomBelow(15));
            AddSuppression(target, RandomOneTo(8));
            if (RandomBelow(100) > 50 && RandomBelow(200) < experience && t.damage > 49) {
                telling = true;
                AddSuppression(target, RandomBelow(6));
            }
        }
        AddSuppression(target, RandomBelow(6));
        --k;
        if (RandomBelow(6) == 4) {
            AddDamage(t, 5 + RandomBelow(15));
            AddSuppression(target, RandomBelow(16));
        }
        if (telling) {
            AddSuppression(target, RandomBelow(16));
            if (RandomBelow(200) < 100) {
                AddDamage(t, 2 + RandomBelow(15));
                AddSuppression(target, RandomBelow(6));
            } else {
                LoseGuns(t);
            }
        }
        // A type gives the damage the battery can take; a unit without a type has no such limit.
        if (type && t.damage >= type->cost) {
            t.damage = type->cost;
            LoseMen(t, t.men);
        }
        if (t.men == 0 && t.inUse == 1) {
            DestroyUnit(target, 1, b);
            ClearMessageBar();
            SetTextInk(kMessageInk);
            PrintAt(14, 4, ">>>> BATTERY DESTROYED !!");
            RefreshScreenForPane(kMessageBarPane);
            Delay(3000);
            MessagePause();
            SetTextInk(kPlainInk);
            return;
        }
    }
}

} // namespace

int16_t CounterBatteryBand(int16_t year) {
    if (year < 39) return 0;
    if (year < 41) return 1;
    if (year < 42) return 2;
    if (year < 44) return 3;
    if (year < 70) return 4;
    if (year < 80) return 5;
    if (year < 90) return 6;
    return 7;
}

int16_t CounterBatteryCapability(int16_t nation, int16_t band) {
    if (nation < 0 || nation >= kCounterBatteryNations || band < 0 || band >= kCounterBatteryBands) return 0;
    return kCapability[nation][band];
}

void ResolveCounterBatteryFire(int16_t side) {
    for (int16_t b = 0; b < ScanCount(); ++b) {
        if (!IsShooter(b, side)) continue;
        const int32_t cb = SkillOf(gUnit[b], side);
        const int16_t target = FindTarget(b, side, cb);
        if (target < 0) continue;
        const int32_t n = FireVolley(b);
        if (n == 0) continue;
        const int32_t experience = gUnit[b].experience;
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (RandomBelow(10) == 1) ++k;
            if (RandomBelow(200) <= experience) ++k;
        }
        if (gUnit[b].unitClass == kRocketBattery) k += RandomOneTo(20);
        ShowVolley(b, target, k, side);
        if (k > 0) {
            CancelMission(target, k);
            ApplyHits(b, target, k);
        }
    }
}
