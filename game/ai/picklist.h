// The computer's purchase lists: per nation an index file (enemy nation -> set), set files (battle
// date -> list id) and list files of 146 purchase parameters, all plain text under
// "game data/picklists". The game only reads them; a missing, short or malformed file falls back to
// the defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kPickListParams = 146;

// Parameters 1..146 in p[1]..p[146]; p[0] is unused.
struct PickList {
    std::array<int32_t, kPickListParams + 1> p{};
    int32_t& operator[](int n) { return p[size_t(n)]; }
    int32_t operator[](int n) const { return p[size_t(n)]; }
};

std::string PickListIndexPath(int16_t nation);
std::string PickListSetPath(int16_t nation, uint16_t set);
std::string PickListPath(int16_t nation, uint16_t id);

// The set used against the enemy nation: 0 for a nation outside 1..99 or a missing index file.
uint16_t LookUpPickListSet(int16_t nation, int16_t enemy);
// The list id for the battle date (gScenario): 1 when no set file or no group holds the date.
uint16_t LookUpPickListId(int16_t nation, int16_t enemy);

// The defaults every parameter keeps when its file does not give it.
const PickList& DefaultPickList();
// The complete list that replaces the file's for one special case of nation 40.
const PickList& BuiltInPickList();
// Reads the nation's list `id` over the defaults; every value the file does not give, from its end
// or its first token that is no integer on, keeps its default.
PickList ReadPickList(int16_t nation, uint16_t id);
