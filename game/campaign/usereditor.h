// The user campaign editor: a campaign's nodes as a table of 25 rows a page, a prepared scenario
// linked to a node (its battle file written at once), the five follow-up nodes, the budgets and air
// sorties of each node, and the campaign's name, nation, victory levels and core type, kept by SAVE.
#pragma once

#include <cstdint>

// Ids of the screen; the rows r = 0..24 of a page add r.
enum : int16_t {
    kUcEdNation = 2,
    kUcEdName = 3,
    kUcEdSave = 10,
    kUcEdCancelPick = 49,
    kUcEdEndCampaign = 50,
    kUcEdNextPage = 51,
    kUcEdPreviousPage = 52,
    kUcEdClearSelection = 53,
    kUcEdLevelFirst = 60, // 60..63 the four levels, 64 the divisor
    kUcEdBprDivisor = 64,
    kUcEdCoreType = 65,
    kUcEdScenarioRow = 200,
    kUcEdLinkLoss = 300,
    kUcEdLinkMarginalLoss = 400,
    kUcEdPickRow = 500,
    kUcEdPickPrevious = 600,
    kUcEdPickNext = 601,
    kUcEdLinkDraw = 700,
    kUcEdLinkMarginalVictory = 800,
    kUcEdLinkVictory = 900,
    kUcEdNodeRow = 1000,
    kUcEdBuildRow = 1100,
    kUcEdSupportRow = 1200,
    kUcEdFlightsRow = 1300,
};
inline constexpr int16_t kUcEdRows = 25;
inline constexpr int16_t kUcEdLastPage = 974;

// Edits the campaign of the slot (0..1000) until EXIT or Escape; nothing is written but the battle
// files of linked scenarios and, on SAVE, the campaign record.
void UserCampaignEditorScreen(int16_t slot);
// One page of the scenario slot list from the slot on: the rows, PREVIOUS and NEXT.
void DrawScenarioPickPage(int16_t first);

// The value an entry stores in each field of the editor, from the number typed.
uint16_t EditorLevel(int32_t entry);
uint16_t EditorDivisor(int32_t entry);
uint16_t EditorLink(int32_t entry);
int32_t EditorPoints(int32_t entry);
int16_t EditorFlights(int32_t entry);
