// Order-of-battle files of the game: the image of the file last loaded, its check, paths and the
// reader and writer. The columns are in ooblayout.h. The game keeps the last file it read in one
// image buffer.
#pragma once

#include <cstdint>
#include <string>

#include "game/forces/ooblayout.h"

// Whether every index the image holds points inside its tables: unit weapon entries below 250 and
// formation members below 1000 + 1000 (units 1..999, sub-formations 0..999).
bool IsOobImageValid(const uint8_t* image);

// The image of the file last loaded and its nation (-1 when none).
extern uint8_t gOobImage[kOobFileSize];
extern int16_t gOobNation;

// "game data/oobs/obat%.3d.obf" for nation 0..999; the older-era "game data/oobs/Kfob%3.3d.obf".
std::string OobFilePath(int16_t nation);
std::string OlderEraOobFilePath(int16_t nation);
// True when the file name (last path component, lower-cased) contains "kfob": the older-era files,
// same layout, other cost rules.
bool IsOlderEraOobFile(const std::string& path);

// The image of the nation's file, read into gOobImage unless it already holds that nation; null when
// the file is missing, shorter than kOobFileSize bytes or malformed (gOobImage and gOobNation are
// then left as they were).
uint8_t* LoadOobFile(int16_t nation);
// While one is open, LoadOobFile reads each nation's file once and keeps what it found (also a
// missing or refused file): a walk over units of several nations reads no file twice.
class OobReadScope {
  public:
    OobReadScope();
    ~OobReadScope();
    OobReadScope(const OobReadScope&) = delete;
    OobReadScope& operator=(const OobReadScope&) = delete;
};
// Reads any OOB file (a path of the game folder) into image, which must hold kOobFileSize bytes.
// A longer file is read by its first kOobFileSize bytes. False, with image unchanged, for a missing,
// short or malformed file.
bool ReadOobFile(const std::string& path, uint8_t* image);
// Writes a whole image atomically (the old file survives a failed write), the comment 0-padded
// after its text. False on failure.
bool WriteOobFile(const std::string& path, const uint8_t* image);
// Forgets the cached nation, so the next LoadOobFile reads its file again (after a file was rewritten).
void ForgetOobCache();
