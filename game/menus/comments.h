// The 200-byte comment files beside the save-block slots: a slot's text in the slot lists. Their
// reading and writing stands apart from the list screens, so the companion programs that renumber
// and repair slots link it without the screens.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kCommentSize = 200;

extern char gSaveComment[kCommentSize]; // saved games and PBEM games
extern char gMapComment[kCommentSize];
extern char gScenarioComment[kCommentSize];
extern char gTournamentComment[kCommentSize];

// The path of a slot's file from its format ("maps/kfmap%2.2d.cmt") and the slot.
std::string CommentPath(const char* format, int16_t slot);
// The comment format of the saved games or of the PBEM games.
const char* SavePathFormat(bool pbem);

// A missing file leaves the comment all zero; a write that fails is reported and gives false.
void ReadSaveComment(int16_t slot, bool pbem);
bool WriteSaveComment(int16_t slot, bool pbem);
void ReadMapComment(int16_t slot);
bool WriteMapComment(int16_t slot);
void ReadScenarioComment(int16_t slot);
bool WriteScenarioComment(int16_t slot);
void ReadTournamentComment(int16_t slot);
bool WriteTournamentComment(int16_t slot);
