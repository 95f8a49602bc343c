// The location rows the battle location picker chooses: for each, the generator template that
// fits the place, its terrain and winter code, the nation pair and year it is best known for (0 = any),
// its water code (1 wide river, 2 beach) and its extra turns. Read by the region table builder.
#pragma once

#include <cstdint>

struct LocationRowSpec {
    int16_t code;
    uint8_t templ; // index into the generator templates
    uint8_t climate, nationA, nationB, year, water, extraTurns;
};

// Template indexes, in the builder's order.
enum : uint8_t {
    kTmplFarmland,
    kTmplSteppe,
    kTmplForest,
    kTmplMediterranean,
    kTmplMountains,
    kTmplDesert,
    kTmplJungle,
    kTmplNorthern
};

inline constexpr LocationRowSpec kLocationRowSpecs[] = {
    {0, kTmplFarmland, 40, 12, 11, 0, 0, 0},        // Northern Europe
    {1, kTmplSteppe, 50, 11, 36, 0, 0, 0},          // Eastern Europe
    {2, kTmplMediterranean, 3, 34, 7, 0, 0, 0},     // Mediterranean
    {3, kTmplDesert, 0, 40, 1, 0, 0, 0},            // North Africa
    {4, kTmplJungle, 1, 13, 5, 0, 2, 3},            // Central Pacific
    {5, kTmplJungle, 1, 15, 5, 0, 2, 3},            // South Pacific
    {7, kTmplNorthern, 80, 29, 11, 0, 0, 2},        // Norway
    {8, kTmplSteppe, 60, 11, 44, 0, 0, 0},          // Soviet Union
    {9, kTmplFarmland, 30, 44, 11, 0, 0, 0},        // Germany
    {10, kTmplMountains, 30, 5, 11, 0, 0, 1},       // Japan
    {12, kTmplDesert, 0, 4, 3, 0, 0, 0},            // Middle East
    {13, kTmplFarmland, 25, 14, 19, 0, 0, 0},       // China
    {14, kTmplFarmland, 20, 28, 36, 0, 1, 0},       // Low Countries
    {15, kTmplNorthern, 70, 65, 11, 0, 0, 2},       // Finland
    {16, kTmplMediterranean, 5, 33, 73, 0, 0, 0},   // Spain
    {17, kTmplNorthern, 75, 66, 11, 0, 0, 2},       // Sweden
    {18, kTmplMountains, 25, 41, 57, 0, 0, 1},      // The Balkans
    {19, kTmplSteppe, 50, 79, 11, 0, 0, 0},         // Ukraine
    {22, kTmplNorthern, 80, 65, 11, 39, 0, 2},      // Karelian Isthmus
    {23, kTmplNorthern, 90, 65, 11, 40, 0, 3},      // Kuhmo
    {24, kTmplNorthern, 90, 65, 11, 40, 0, 2},      // Summa
    {25, kTmplNorthern, 80, 65, 11, 44, 1, 2},      // Vuosalmi
    {32, kTmplDesert, 0, 7, 40, 0, 0, 0},           // North Africa
    {33, kTmplDesert, 0, 7, 40, 0, 0, 0},           // North Africa
    {34, kTmplDesert, 0, 7, 40, 0, 0, 0},           // North Africa
    {35, kTmplForest, 55, 11, 44, 0, 0, 0},         // Belorussia
    {36, kTmplSteppe, 60, 11, 44, 0, 0, 0},         // Russia
    {37, kTmplForest, 65, 11, 44, 41, 0, 1},        // Moscow Region
    {38, kTmplFarmland, 20, 7, 36, 0, 0, 0},        // Lueneburger Heide
    {39, kTmplSteppe, 60, 11, 44, 0, 0, 0},         // Russia
    {40, kTmplSteppe, 60, 11, 44, 0, 0, 0},         // Russia
    {41, kTmplMountains, 40, 11, 44, 42, 0, 2},     // Caucasus
    {43, kTmplForest, 65, 11, 44, 42, 0, 1},        // Velikye Luki
    {44, kTmplMountains, 40, 11, 70, 0, 0, 2},      // Caucasus
    {45, kTmplSteppe, 60, 11, 44, 0, 0, 0},         // Russia
    {46, kTmplSteppe, 10, 11, 44, 43, 0, 0},        // Kursk
    {47, kTmplSteppe, 45, 79, 11, 0, 1, 0},         // Ukraine
    {49, kTmplFarmland, 45, 2, 11, 0, 0, 0},        // Poland
    {50, kTmplFarmland, 30, 39, 11, 0, 0, 0},       // Rumania
    {51, kTmplForest, 35, 37, 11, 0, 0, 1},         // Czechoslovakia
    {52, kTmplFarmland, 30, 38, 11, 0, 0, 0},       // Hungary
    {53, kTmplForest, 50, 2, 11, 45, 0, 0},         // East Prussia
    {54, kTmplFarmland, 40, 36, 2, 45, 0, 0},       // Pomerania
    {57, kTmplFarmland, 25, 44, 11, 0, 0, 0},       // Germany
    {59, kTmplMountains, 20, 26, 11, 0, 0, 2},      // Afghanistan
    {63, kTmplFarmland, 20, 6, 44, 0, 0, 0},        // France
    {64, kTmplFarmland, 20, 28, 36, 0, 1, 0},       // Netherlands
    {65, kTmplJungle, 1, 45, 48, 0, 0, 1},          // South America
    {66, kTmplForest, 40, 27, 44, 44, 0, 1},        // Ardennes
    {67, kTmplMediterranean, 10, 32, 31, 0, 0, 0},  // Turkey
    {70, kTmplDesert, 0, 9, 4, 0, 0, 0},            // Jordan
    {71, kTmplDesert, 0, 16, 17, 0, 0, 0},          // Gulf States
    {72, kTmplMountains, 0, 3, 4, 0, 0, 1},         // Golan
    {73, kTmplJungle, 1, 74, 71, 0, 0, 3},          // Borneo
    {74, kTmplFarmland, 15, 26, 11, 0, 0, 1},       // Afghanistan (Green Zone)
    {76, kTmplJungle, 1, 7, 5, 0, 0, 3},            // Burma
    {77, kTmplDesert, 2, 52, 56, 0, 0, 0},          // Southern Africa
    {78, kTmplJungle, 1, 61, 89, 0, 0, 1},          // Africa
    {80, kTmplJungle, 1, 71, 74, 0, 0, 3},          // Indonesia
    {81, kTmplJungle, 1, 7, 5, 0, 0, 3},            // Burma
    {83, kTmplJungle, 1, 7, 5, 0, 1, 3},            // Burma
    {84, kTmplForest, 60, 30, 12, 0, 0, 0},         // Canada
    {85, kTmplJungle, 1, 15, 5, 0, 2, 4},           // New Guinea
    {86, kTmplJungle, 1, 12, 5, 0, 2, 3},           // Philippines
    {87, kTmplJungle, 1, 82, 85, 95, 0, 3},         // Cenepa
    {88, kTmplJungle, 1, 13, 5, 42, 2, 3},          // Guadalcanal
    {89, kTmplJungle, 1, 13, 5, 43, 2, 3},          // Solomons
    {91, kTmplJungle, 1, 13, 5, 43, 2, 3},          // Solomons
    {93, kTmplJungle, 1, 15, 71, 0, 2, 2},          // Timor
    {94, kTmplJungle, 1, 13, 5, 43, 2, 3},          // New Britain
    {96, kTmplJungle, 1, 13, 5, 44, 2, 2},          // Saipan
    {101, kTmplJungle, 1, 13, 5, 45, 2, 2},         // Okinawa
    {104, kTmplMediterranean, 3, 31, 44, 41, 2, 1}, // Crete
    {106, kTmplFarmland, 25, 14, 5, 0, 0, 0},       // China
    {107, kTmplMediterranean, 5, 31, 32, 0, 0, 0},  // Greece
    {113, kTmplForest, 50, 87, 11, 0, 0, 0},        // Belorussia
    {116, kTmplJungle, 1, 23, 24, 0, 0, 2},         // Indo-China
    {123, kTmplNorthern, 60, 65, 11, 44, 0, 1},     // Tali
    {124, kTmplNorthern, 60, 65, 11, 44, 1, 2},     // Vuosalmi
    {125, kTmplNorthern, 90, 65, 11, 44, 0, 2},     // Tankavaara
    {127, kTmplForest, 50, 11, 79, 0, 0, 1},        // Forest
    {141, kTmplNorthern, 90, 65, 44, 44, 0, 2},     // Rovaniemi
    {142, kTmplDesert, 0, 7, 40, 41, 2, 0},         // Tobruk
    {143, kTmplDesert, 0, 7, 40, 0, 0, 0},          // Western Desert
    {145, kTmplDesert, 0, 63, 78, 0, 0, 1},         // Ethiopia
    {148, kTmplDesert, 0, 7, 34, 40, 0, 1},         // Gallabat, East Africa
    {151, kTmplDesert, 0, 7, 34, 41, 2, 0},         // Bardia, North Africa
    {153, kTmplDesert, 0, 67, 63, 0, 0, 0},         // Sudan, East Africa
    {156, kTmplMountains, 45, 70, 11, 95, 0, 2},    // Chechen Republic
    {157, kTmplDesert, 0, 7, 44, 42, 0, 0},         // El Agheila, North Africa
    {159, kTmplMountains, 0, 78, 63, 0, 0, 2},      // Keren, Eritrea
    {161, kTmplMountains, 0, 63, 88, 0, 0, 2},      // Amba Alagi, Ethiopia
    {162, kTmplDesert, 0, 7, 44, 41, 0, 0},         // Halfaya Pass, North Africa
    {163, kTmplJungle, 1, 63, 78, 0, 0, 1},         // Jimma, East Africa
    {167, kTmplSteppe, 50, 11, 79, 43, 1, 0},       // Dnepropetrovsk,Russia
    {168, kTmplJungle, 1, 24, 72, 0, 1, 2},         // Mekong Delta Area
    {170, kTmplForest, 70, 11, 44, 41, 0, 1},       // Tikhuin,Russia
    {174, kTmplDesert, 0, 7, 44, 42, 0, 0},         // Galala, North Africa
    {176, kTmplForest, 65, 11, 44, 42, 0, 1},       // Staraya Russa, Russia
    {177, kTmplMountains, 20, 18, 25, 0, 0, 2},     // Kashmir
    {182, kTmplSteppe, 60, 11, 44, 43, 0, 0},       // Novocherkask, Russia
    {183, kTmplSteppe, 65, 11, 44, 42, 1, 0},       // Kalach, Russia
    {186, kTmplSteppe, 60, 11, 44, 43, 0, 0},       // Kontemirovka, Russia
    {187, kTmplSteppe, 65, 11, 44, 42, 0, 0},       // Koteinikovo, Russia
    {190, kTmplDesert, 0, 7, 44, 43, 0, 0},         // Bou Arada, Tunisia
    {192, kTmplDesert, 0, 12, 44, 43, 0, 0},        // Thala, Tunisia
    {193, kTmplSteppe, 45, 11, 44, 43, 0, 0},       // Krasnodar, Russia
    {195, kTmplDesert, 0, 12, 44, 43, 0, 0},        // El Guettar,Tunisia
    {196, kTmplMountains, 0, 7, 44, 43, 0, 1},      // Djebel Bou Aoukaz, Tunisia
    {200, kTmplJungle, 1, 23, 12, 0, 0, 2},         // Paddies
    {201, kTmplMountains, 45, 53, 44, 0, 0, 2},     // Switzerland
    {205, kTmplSteppe, 55, 11, 44, 43, 0, 0},       // Voroshilovgrad, Russia
    {207, kTmplMediterranean, 5, 12, 44, 43, 0, 0}, // Battipaglia, Italy
    {208, kTmplMountains, 10, 7, 44, 43, 0, 1},     // Potenza,Italy
    {209, kTmplMediterranean, 5, 12, 44, 43, 1, 0}, // Persano, Italy
    {217, kTmplMediterranean, 5, 12, 44, 44, 0, 0}, // Castiglione, Italy
    {219, kTmplMountains, 10, 12, 44, 43, 0, 2},    // San Pietro
    {220, kTmplSteppe, 55, 11, 44, 44, 1, 0},       // Znamenka, Ukraine
    {221, kTmplMediterranean, 5, 12, 44, 44, 2, 0}, // Anzio, Italy
    {223, kTmplSteppe, 55, 11, 44, 44, 1, 0},       // Molgilev-Podolsky, Ukraine
    {224, kTmplMediterranean, 10, 7, 44, 44, 1, 0}, // Liri Valley, Italy
    {225, kTmplMountains, 10, 12, 44, 44, 0, 1},    // Alban Hills, Italy
    {227, kTmplForest, 35, 7, 44, 45, 0, 1},        // The Reichswald, Germany
    {231, kTmplMountains, 40, 46, 11, 0, 0, 1},     // Austria
    {235, kTmplFarmland, 10, 30, 44, 44, 0, 0},     // Coudehard, Normandy
    {238, kTmplJungle, 1, 71, 28, 0, 2, 2},         // Java
    {239, kTmplMountains, 20, 12, 44, 44, 1, 2},    // Cassino
    {240, kTmplSteppe, 20, 45, 7, 82, 0, 1},        // Falklands
    {241, kTmplSteppe, 20, 45, 7, 82, 0, 2},        // Falklands (Hills)
    {242, kTmplSteppe, 20, 45, 7, 82, 2, 1},        // Falklands - Lafonia
    {250, kTmplDesert, 0, 17, 10, 80, 1, 1},        // Shatt al-Arab
};
