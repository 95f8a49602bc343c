// The comment files of the save-block slots.
#include "game/menus/comments.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/shell/datapaths.h"
#include "game/shell/writefail.h"
#include "platform/winsys/files.h"

char gSaveComment[kCommentSize];
char gMapComment[kCommentSize];
char gScenarioComment[kCommentSize];
char gTournamentComment[kCommentSize];

namespace {

// Takes over f and closes it. The buffer is zeroed first, so a null f gives an empty comment and a
// short file leaves zeros after its text.
void ReadCommentFile(FILE* f, char (&out)[kCommentSize]) {
    std::memset(out, 0, sizeof out);
    if (!f) return;
    const size_t n = std::fread(out, 1, sizeof out, f);
    (void)n;
    std::fclose(f);
    out[kCommentSize - 1] = 0; // a full 200 bytes from outside still ends inside the buffer
}

void ReadComment(const char* path, char (&out)[kCommentSize]) {
    ReadCommentFile(winsys::OpenFile(path, "rb"), out);
}

// Writes all 200 bytes, the ones after the text's end included, so the file has the same size
// whatever the text.
bool WriteComment(const char* path, const char (&text)[kCommentSize]) {
    if (winsys::WriteFileAtomic(winsys::ResolvePath(path), text, kCommentSize)) return true;
    ReportWriteFailure(path, errno);
    return false;
}

} // namespace

// Slot 7 with "maps/kfmap%2.2d.cmt" gives "maps/kfmap07.cmt". A path longer than 63 characters
// would be cut off.
std::string CommentPath(const char* format, int16_t slot) {
    char path[64];
    std::snprintf(path, sizeof path, format, int(slot));
    return path;
}

const char* SavePathFormat(bool pbem) {
    return pbem ? "PBEM Games/KfEml%.3d.cmt" : "saved games/KfSv%3.3d.cmt";
}

// Both kinds of game share gSaveComment, so each read replaces what the last one left there.
void ReadSaveComment(int16_t slot, bool pbem) {
    ReadComment(CommentPath(SavePathFormat(pbem), slot).c_str(), gSaveComment);
}
bool WriteSaveComment(int16_t slot, bool pbem) {
    return WriteComment(CommentPath(SavePathFormat(pbem), slot).c_str(), gSaveComment);
}
void ReadMapComment(int16_t slot) {
    ReadComment(CommentPath("maps/kfmap%2.2d.cmt", slot).c_str(), gMapComment);
}
bool WriteMapComment(int16_t slot) {
    return WriteComment(CommentPath("maps/kfmap%2.2d.cmt", slot).c_str(), gMapComment);
}
// Opened through OpenDataFile, unlike the other comments; ReadCommentFile closes the file.
void ReadScenarioComment(int16_t slot) {
    ReadCommentFile(OpenDataFile("scenarios/kfscn%3.3d.cmt", int(slot)), gScenarioComment);
}
bool WriteScenarioComment(int16_t slot) {
    return WriteComment(CommentPath("scenarios/kfscn%3.3d.cmt", slot).c_str(), gScenarioComment);
}
void ReadTournamentComment(int16_t slot) {
    ReadComment(CommentPath("Tournaments/KfTScn%3.3d.cmt", slot).c_str(), gTournamentComment);
    // A missing or empty comment becomes a placeholder, for slot 4 "Tournament-4 (empty)". It is
    // set in the buffer only; no file is written here.
    if (!gTournamentComment[0])
        std::snprintf(gTournamentComment, sizeof gTournamentComment, "Tournament-%d (empty)", int(slot));
}
bool WriteTournamentComment(int16_t slot) {
    return WriteComment(CommentPath("Tournaments/KfTScn%3.3d.cmt", slot).c_str(), gTournamentComment);
}
