// The ENCYCLOPAEDIA: one nation's OOB unit types 29 to a page, with the hovered row's picture and
// type panel, the data sheet of a clicked row, a nation change through the flag and the sort
// selection. The list helpers work on lists of OOB unit slots of the loaded image (-1: no slot).
#pragma once

#include <cstdint>

inline constexpr int kEncyclopaediaListSize = 1000;
inline constexpr int kEncyclopaediaPageRows = 29;

// The list order and the date filter the sort selection sets; kept for the life of the program.
enum : int16_t { kSortDefault = 0, kSortClass = 1, kSortType = 2, kSortDate = 3 };
extern int16_t gEncyclopaediaSort;
extern uint8_t gEncyclopaediaDateFilter; // 1: only the units available at the scenario date

// Runs the screen until EXIT. Side 0's nation and the loaded OOB file are as they were afterwards.
void EncyclopaediaScreen();

// Keeps, in order at the front, the slots of the first count places available at the scenario date;
// the other places of the first count become -1. Returns the number kept.
int16_t FilterEntriesByDate(int16_t* list, int16_t count);
// Stable ascending sorts of the first count places: by unit class; by class category 1..9 and then
// class, leaving out category 0 (its places at the end become -1, the count stays); by first year
// and then first month of availability.
void SortEntriesByClass(int16_t* list, int16_t count);
void SortEntriesByCategory(int16_t* list, int16_t count);
void SortEntriesByDate(int16_t* list, int16_t count);
