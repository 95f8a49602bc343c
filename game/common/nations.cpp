#include "game/common/nations.h"

// Code 57 keeps its trailing blank: saved comments and reports carry it.
const char* const gNationName[kNationCodes] = {
    "Germany",      "Egypt",        "Poland",       "Syria",          "Israel",
    "Japan",        "France",       "GB",           "PLO",            "Jordan",
    "Iran",         "Russia",       "U.S.Army",     "U.S.M.C.",       "China",
    "Australia",    "Gulf States",  "Iraq",         "India",          "N.Korea",
    "S.Korea",      "Taiwan",       "Mujahadeen",   "N.Vietnam",      "S.Vietnam",
    "Pakistan",     "Afghanistan",  "Belgium",      "Netherlands",    "Norway",
    "Canada",       "Greece",       "Turkey",       "Spain",          "Italy",
    "Denmark",      "DDR",          "Czechoslovakia", "Hungary",      "Romania",
    "Libya",        "Yugoslavia",   "Green",        "Red",            "Germany",
    "Argentina",    "Austria",      "Cyprus",       "Brazil",         "Cuba",
    "Algeria",      "Slovakia",     "South Africa", "Switzerland",    "Thailand",
    "Albania",      "Angola",       "Bosnia-Herzegovina ", "Cambodia", "Chile",
    "Croatia",      "Nigeria",      "Chad",         "Ethiopia",       "Saudi Arabia",
    "Finland",      "Sweden",       "Sudan",        "Lebanon",        "Kenya",
    "Chechnya",     "Indonesia",    "Viet Cong",    "Portugal",       "Malaysia",
    "Zimbabwe",     "South Yemen",  "Yemen",        "Eritrea",        "Ukraine",
    "United Nations", "Mozambique", "Ecuador",      "El Salvador",    "Nicaragua",
    "Peru",         "Rhodesia",     "Bulgaria",     "Somalia",        "Tanzania",
    "Uganda",       "Uruguay",      "Paraguay",     "93",             "94",
    "95",           "96",           "97",           "98",             "99",
};
