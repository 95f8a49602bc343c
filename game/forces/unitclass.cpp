/*
 * Answers questions about a unit class number from 0 to 255: four tables indexed by the class give
 * its category, armour flag, move class and name, and small class sets back the yes/no tests. The
 * formation queries build on those tests: they read a formation's members from the loaded OOB
 * image, look up each member's class there and put it to a test. They share gOobImage and
 * gOobNation, so the formation's nation file has to be loaded before the call, and the same
 * formation number can give another answer once a different file is loaded. The plain class tests
 * need no file.
 */
#include "game/forces/unitclass.h"

#include "game/forces/classset.h"
#include "game/forces/oobfile.h"

// clang-format off
const uint8_t classCategory[kUnitClasses] = {
    1, 4, 5, 4, 5, 3, 3, 5, 3, 3, 7, 1, 1, 1, 1, 1, 3, 1, 1, 1, 4, 1, 1, 2, 2, 2, 6, 6, 6, 5, 1, 7,
    2, 2, 2, 1, 1, 1, 1, 1, 4, 2, 6, 7, 1, 4, 7, 2, 6, 4, 1, 4, 1, 1, 4, 4, 6, 1, 4, 1, 6, 6, 1, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 1, 1, 1, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2,
    1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 7, 7, 3, 3, 1,
    4, 4, 4, 4, 4, 5, 4, 6, 4, 4, 4, 4, 4, 4, 4, 1, 5, 5, 4, 4, 6, 6, 6, 6, 3, 4, 4, 4, 4, 4, 4, 4,
    4, 5, 5, 4, 3, 7, 7, 7, 3, 3, 3, 1, 1, 1, 5, 5, 5, 5, 7, 7, 5, 5, 1, 1, 0, 2, 4, 2, 2, 1, 1, 1,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2, 2, 2, 4, 4, 4, 4, 5, 2, 4, 4, 4, 4, 4, 2, 3, 1, 5, 3,
};
// 1 for an armoured class, 0 otherwise. It can't be derived from the category: classes 53 and 59
// both have category 1, yet 53 (Helicopter) holds 0 here and 59 (Main Battle Tank) holds 1.
const uint8_t classArmoured[kUnitClasses] = {
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,
};
// Rows hold 32 classes, so class 59 is row 1, column 27 counting from zero, which gives 3. Every
// class in the helicopter and air strike sets further down has 7 here, so a class added to either
// set needs its entry here checked too. Class 216 alone has 8.
const uint8_t classMoveClass[kUnitClasses] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 3, 3, 3, 0, 3, 3, 3, 0, 3, 3, 2, 3, 3, 1, 1, 1, 0, 2, 0,
    3, 6, 6, 6, 3, 3, 3, 3, 0, 4, 5, 4, 7, 0, 4, 7, 1, 1, 7, 0, 2, 7, 0, 0, 1, 3, 0, 3, 7, 7, 7, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 2, 3,
    3, 3, 3, 3, 3, 3, 0, 3, 1, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3,
    0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 3, 0, 0, 0, 0, 3, 1, 0, 2, 0, 0, 0, 1, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 4, 4, 4, 0, 0, 0, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 8, 2, 0, 2, 2, 7, 7, 7,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 6, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 7, 0, 0,
};
// The position in the list is the class number; the trailing numbers are only a reading aid. An
// entry inserted or dropped in the middle shifts the name of every later class. Names are not
// unique: 13 and 103 are both "Medium Tank", and 125 to 127 are all "Gun APC", so a name can't be
// turned back into a class.
const char* const kUnitClassNames[kUnitClasses] = {
    "Fortifications", // 0
    "Infantry", // 1
    "Inf-AT", // 2
    "Cavalry", // 3
    "Machinegun", // 4
    "Mortar", // 5
    "Anti-Tank Gun", // 6
    "Auto GL", // 7
    "Flak", // 8
    "Field Gun", // 9
    "Off-Map Artillery", // 10
    "Armoured Car", // 11
    "Light Tank", // 12
    "Medium Tank", // 13
    "Heavy Tank", // 14
    "CS-Tank", // 15
    "Area SAM", // 16
    "Flame Tank", // 17
    "Assault Gun", // 18
    "SP ATGM", // 19
    "Engineer", // 20
    "SP Artillery", // 21
    "SP Flak", // 22
    "APC-wheeled", // 23
    "Halftrack", // 24
    "APC-tracked", // 25
    "Utility Vehicle", // 26
    "Medium Truck", // 27
    "Heavy Truck", // 28
    "Infantry SAM", // 29
    "SP SAM", // 30
    "Off-map Rocket", // 31
    "Scout Vehicle", // 32
    "Amphib", // 33
    "Heavy Amphib", // 34
    "Amphib Tank", // 35
    "Mineclear Tank", // 36
    "Engineer Tank", // 37
    "SP Mortar", // 38
    "SP Gun", // 39
    "Heavy Infantry", // 40
    "Landing Barge", // 41
    "Assault Boat", // 42
    "LCS (Rocket)", // 43
    "Fighter-Bomber", // 44
    "Sniper", // 45
    "LCG", // 46
    "Glider", // 47
    "Barge-Carrier", // 48
    "Motorcycle", // 49
    "Light Aircraft", // 50
    "Light Infantry", // 51
    "Wheeled SP ATGM", // 52
    "Helicopter", // 53
    "Crew", // 54
    "HQ", // 55
    "Ammo Carrier", // 56
    "FO Vehicle", // 57
    "Scout", // 58
    "Main Battle Tank", // 59
    "Paratroop Transport", // 60
    "Transport Aircraft", // 61
    "Level Bomber", // 62
    "Forward Observer", // 63
    "Medium Infantry", // 64
    "LMG Section", // 65
    "SMG Section", // 66
    "Rifle Section", // 67
    "Rifle Squad", // 68
    "Mechanised Infantry", // 69
    "Heavy Mech Infantry", // 70
    "Medium Mech Infantry", // 71
    "Light Mech Infantry", // 72
    "Mech Support Squad", // 73
    "Mech SMG Squad", // 74
    "Irregulars", // 75
    "Partisans", // 76
    "Partisan Support", // 77
    "Partisan Band", // 78
    "Native Troops", // 79
    "Partisan Scouts", // 80
    "Mech Scouts", // 81
    "Patrol", // 82
    "Commandos", // 83
    "Commando Support", // 84
    "Light Commandos", // 85
    "Medium Commandos", // 86
    "Heavy Commandos", // 87
    "Commando Scouts", // 88
    "Guards Infantry", // 89
    "Guards Squad", // 90
    "Light Guards Squad", // 91
    "Medium Guards Squad", // 92
    "Heavy Guards Squad", // 93
    "Guards Scouts", // 94
    "Guards Support Squad", // 95
    "Paratroops", // 96
    "Paratroop Support", // 97
    "Para Light Infantry", // 98
    "Para Medium Infantry", // 99
    "Para SMG Squad", // 100
    "Paratroop Scouts", // 101
    "Obsolete Tank", // 102
    "Medium Tank", // 103
    "CS MBT", // 104
    "Infantry Tank", // 105
    "CS Infantry Tank", // 106
    "Obsolete Heavy Tank", // 107
    "Heavy Armoured Car", // 108
    "Wagon", // 109
    "Marines", // 110
    "Rangers", // 111
    "Marine Light Infantry", // 112
    "Marine Support Squad", // 113
    "Ranger Support Squad", // 114
    "Airmobile Section", // 115
    "Airmobile Spt Section", // 116
    "Legionnaires", // 117
    "Legion SMG Squad", // 118
    "Legion Support Wpns", // 119
    "Heavy APC", // 120
    "Light APC", // 121
    "Light Support APC", // 122
    "Airborne APC", // 123
    "Airborne Support APC", // 124
    "Gun APC", // 125
    "Gun APC", // 126
    "Gun APC", // 127
    "Light SPAA Vehicle", // 128
    "Light SP ATGM", // 129
    "SP Howitzer", // 130
    "Cavalry Tank", // 131
    "Light Cavalry Tank", // 132
    "Light SP Mortar", // 133
    "Demolition", // 134
    "Main Battle Tank", // 135
    "Improvised APC", // 136
    "SP Rocket Launcher", // 137
    "Heavy Transporter", // 138
    "Self Propelled Gun", // 139
    "Pioneers", // 140
    "Para Engineers", // 141
    "Para Inf-AT", // 142
    "Para Sniper", // 143
    "Para MG", // 144
    "Commando Engineers", // 145
    "Commando Inf-AT", // 146
    "Commando Sniper", // 147
    "Motorised Inf Section", // 148
    "Para MG Section", // 149
    "Cavalry Scouts", // 150
    "Rocket Launcher", // 151
    "Heavy Mortar", // 152
    "Light Mortar", // 153
    "Howitzer", // 154
    "Off-map Medium Arty", // 155
    "Off-map Heavy Arty", // 156
    "Light AT Gun", // 157
    "Heavy AT Gun", // 158
    "Captured Tank", // 159
    "Reserve Infantry", // 160
    "Reserve Support Squad", // 161
    "Ski Troops", // 162
    "Heavy Ski Troops", // 163
    "Ski Sniper", // 164
    "Ski Inf-AT", // 165
    "Ski Pioneers", // 166
    "Snow Vehicle", // 167
    "Ski Scouts", // 168
    "Ski SMG Squad", // 169
    "Guards Engineers", // 170
    "Marine Engineers", // 171
    "Bicycle Squad", // 172
    "Para Mortar Team", // 173
    "Airmobile Engineer", // 174
    "Airborne Light Tank", // 175
    "Heavy MG", // 176
    "Heavy MG Section", // 177
    "Police", // 178
    "Hvy Bicycle Squad", // 179
    "Artillery Prime Mover", // 180
    "AA Truck", // 181
    "Pack Animals", // 182
    "Light Truck", // 183
    "Airborne Field Howitzer", // 184
    "Airmobile Hvy Infantry", // 185
    "Airmobile Rifle Squad", // 186
    "Motorcycle(Light Inf)", // 187
    "Motorcycle(Heavy Inf)", // 188
    "Militia", // 189
    "Light Militia", // 190
    "Heavy Militia", // 191
    "Militia Support Squad", // 192
    "MG Unit", // 193
    "MG Section", // 194
    "Engineer Support Squad", // 195
    "Pack Howitzer", // 196
    "Rivercraft", // 197
    "Torpedo Boat", // 198
    "Patrol Boat", // 199
    "Mortar", // 200
    "Mortar", // 201
    "Mortar", // 202
    "Attack Helicopter", // 203
    "Light Helicopter", // 204
    "Heavy Helicopter", // 205
    "Inf ATGM", // 206
    "Para ATGM", // 207
    "Recoilless Rifle", // 208
    "Para RCL", // 209
    "Off-map Minelet MRL", // 210
    "Off-map Minelet Arty", // 211
    "Heavy Inf-ATGM", // 212
    "Para Hy Inf_ATGM", // 213
    "SEAD Aircraft", // 214
    "Gunship Aircraft", // 215
    "No Unit - ERROR!", // 216
    "MRV APC", // 217
    "Mercenaries", // 218
    "Light MRV APC", // 219
    "Heavy MRV APC", // 220
    "Lt Attack Helicopter", // 221
    "COIN Armed Helo", // 222
    "COIN Fighter", // 223
    "COIN Infantry Squad", // 224
    "COIN Lt Inf Squad", // 225
    "COIN Hvy Inf Squad", // 226
    "COIN Inf Support Sqd", // 227
    "COIN Scout ", // 228
    "Para FO", // 229
    "Guerrilla Inf Squad", // 230
    "Guerrilla Lt Inf Squad", // 231
    "Guerrilla Hvy Inf Squad", // 232
    "Guerrilla Inf Support", // 233
    "Guerrilla Scout", // 234
    "Guerrilla Sniper", // 235
    "Guerrilla Rocket", // 236
    "MRV IFV", // 237
    "MRV Light IFV", // 238
    "Hovercraft", // 239
    "Marine Heavy Infantry", // 240
    "Marine Scout", // 241
    "Marine Sniper", // 242
    "Marine FO", // 243
    "Marine Infantry AT", // 244
    "Rocket APC", // 245
    "Ranger Lt Inf Squad", // 246
    "Ranger Hvy Inf Squad", // 247
    "Ranger Scout", // 248
    "Ranger Sniper", // 249
    "Ranger Pioneer", // 250
    "APC", // 251
    "Field Gun", // 252
    "COIN Bomber", // 253
    "Machinegun Team", // 254
    "Mortar", // 255
};
// clang-format on

namespace {

// Overlaps the air strike set only in 203, 221 and 222. Classes 53, 204 and 205 are helicopters
// that do not count as air strike units.
constexpr ClassSet kHelicopterClasses{53, 203, 204, 205, 221, 222};
constexpr ClassSet kAirStrikeClasses{44, 50, 62, 203, 214, 215, 221, 222, 223, 253};
// All six have category 7, but so do on-map classes such as 199 (Patrol Boat), so the category
// can't replace this set.
constexpr ClassSet kOffMapArtilleryClasses{10, 31, 155, 156, 210, 211};
// Mixes a vehicle, 57, which is armoured and of category 1, with foot observers of category 4, so
// neither table singles observers out.
constexpr ClassSet kObserverClasses{57, 63, 229, 243};
// These share category 4 with ordinary infantry, so a new sniper class has to be listed here to be
// recognised.
constexpr ClassSet kSniperClasses{45, 143, 147, 164, 235, 242, 249};

// Class of OOB unit entry e of the loaded image; 216 (no unit) for an entry outside the table, so a
// stray member matches no set.
uint16_t LoadedEntryClass(int e) {
    // The image stores each field as a column with the next one directly behind it, so an entry
    // past the end would read a byte of the neighbouring field and pass it off as a class.
    if (e < 0 || e >= kOobUnitEntries) return kClassNoUnit;
    // The class is stored as one byte, so the result stays within 0 to 255 and fits the class
    // tables.
    return OobByte(gOobImage, kOobUnitClass, e);
}

// A negative gOobNation means that no file is loaded. This checks only that some image is there
// and the index fits, not that the image belongs to the nation the caller has in mind.
bool IsLoadedFormation(int16_t formation) {
    return gOobNation >= 0 && formation >= 0 && formation < kOobFormationEntries;
}

// Neither index is checked here, so callers test the formation and keep m below
// kOobFormationMembers. The word comes back unsigned; callers cast it to int16_t so that a stored
// 0xFFFF reads as -1 and counts as no member.
uint16_t Member(int formation, int m) {
    return OobWord(gOobImage, kOobMembers, formation, kOobFormationMembers, m);
}

// Every positive member, a sub-formation's members tested as stored (one level).
bool AnyMemberClass(int16_t formation, bool (*test)(uint16_t)) {
    // False therefore also covers "no file loaded" and "no such formation", not just "no matching
    // member".
    if (!IsLoadedFormation(formation)) return false;
    for (int m = 0; m < kOobFormationMembers; ++m) {
        const int16_t member = int16_t(Member(formation, m));
        // An empty slot is skipped rather than ending the search, so members behind a gap are
        // still tested. Unit entry 0 can't be a member, since 0 marks an empty slot.
        if (member <= 0) continue;
        if (member >= kOobSubFormation) {
            // Values from kOobSubFormation upwards name another formation: kOobSubFormation + 3 is
            // formation 3.
            const int sub = member - kOobSubFormation;
            // Keeps the member read below inside the formation table; an out-of-range reference is
            // passed over and the search goes on.
            if (sub >= kOobFormationEntries) continue;
            for (int k = 0; k < kOobFormationMembers; ++k) {
                const int16_t inner = int16_t(Member(sub, k));
                // An inner value is taken as a unit entry and never followed as a formation, so
                // formations that refer to each other, or to themselves, can't cause endless
                // recursion.
                if (inner > 0 && test(LoadedEntryClass(inner))) return true;
            }
        } else if (test(LoadedEntryClass(member))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsHelicopterClass(uint16_t c) {
    return kHelicopterClasses.Has(c);
}

// The helicopter set is asked first, then the fixed-wing set, so a class added to either one
// becomes an aircraft here and in FormationHasAircraft.
bool IsAircraftClass(uint16_t c) {
    return IsHelicopterClass(c) || kFixedWingClasses.Has(c);
}

bool IsAirStrikeClass(uint16_t c) {
    return kAirStrikeClasses.Has(c);
}

bool IsOffMapArtilleryClass(uint16_t c) {
    return kOffMapArtilleryClasses.Has(c);
}

bool IsObserverClass(uint16_t c) {
    return kObserverClasses.Has(c);
}

bool IsSniperClass(uint16_t c) {
    return kSniperClasses.Has(c);
}

// The class test is passed as a plain function pointer, so its signature has to stay
// bool(uint16_t) to fit AnyMemberClass.
bool FormationHasHelicopter(int16_t formation) {
    return AnyMemberClass(formation, IsHelicopterClass);
}

bool FormationHasAircraft(int16_t formation) {
    return AnyMemberClass(formation, IsAircraftClass);
}

// Has its own loop because it walks the members differently from AnyMemberClass: it ends at the
// first empty slot and can leave sub-formations out.
bool FormationHasAirStrikeUnit(int16_t formation, bool noExpand) {
    if (!IsLoadedFormation(formation)) return false;
    for (int m = 0; m < kOobFormationMembers; ++m) {
        const int16_t member = int16_t(Member(formation, m));
        // With members 5, 0, 9 only entry 5 is tested here, while FormationHasHelicopter would
        // test 5 and 9.
        if (member <= 0) break;
        if (member < kOobSubFormation) {
            if (IsAirStrikeClass(LoadedEntryClass(member))) return true;
            continue;
        }
        // Skips just this sub-formation; unit entries listed after it are still tested.
        if (noExpand) continue;
        const int sub = member - kOobSubFormation;
        if (sub >= kOobFormationEntries) continue;
        for (int k = 0; k < kOobFormationMembers; ++k) {
            const int16_t inner = int16_t(Member(sub, k));
            // Inside a sub-formation an empty slot is skipped and does not end the loop, unlike in
            // the outer list.
            if (inner > 0 && IsAirStrikeClass(LoadedEntryClass(inner))) return true;
        }
    }
    return false;
}
