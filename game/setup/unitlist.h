// The UNIT LIST panel of the purchase screens: the side's bought units by formation with the points
// spent, one page at a time; deleting a bought formation with its refunds; the page position after
// a deletion; and the page history the calling screens keep.
#pragma once

#include <cstdint>

// Ids of the panel.
inline constexpr int16_t kUnitRowId = 5000; // + unit index
inline constexpr int16_t kUnitListPrevious = 6000;
inline constexpr int16_t kUnitListNext = 6001;
inline constexpr int16_t kUnitListFirst = 6002;

// Draws one page of the units of gCurrentPlayer from firstUnit; returns the last unit listed, -1
// when none. selectedUnit below 0: deletion mode; 0 or more: selection mode with it highlighted.
int16_t UnitListPanel(uint8_t drawBackground, int16_t firstUnit, uint8_t selectable, uint8_t paging,
                      int16_t selectedUnit);

// Deletes the unit's formation with its refunds, or refuses with a message.
void DeleteLastFormation(int16_t unit);

// The first unit of the page after the deletion, or -1 to go back one page.
int16_t UnitListPageAfterDelete(int16_t pageFirst, int16_t pageLast, int16_t deleted);

// The page position a purchase screen keeps for its unit list.
struct UnitListPaging {
    static constexpr int kHistory = 20;
    int16_t first = 0;
    int16_t last = -1;
    int16_t history[kHistory] = {};
    int16_t depth = 0;

    void Start(int16_t side);
    // Handles a panel id (rows delete their formation); false for any other id.
    bool Handle(int id, int16_t side);
};

// A one-line message box of the purchase screens for ms milliseconds; on the help line when no
// temporary pane is free.
void ShowPurchaseBox(const char* text, uint32_t ms);
