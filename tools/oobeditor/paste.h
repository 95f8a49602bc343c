// Copy and paste between records and between OOB files: three banks of 999 paste slots, one per
// kind of record, kept in memory for the whole run (loading another nation leaves them), and one
// transfer buffer per kind between a page and its bank. A copy reads the page's boxes into the
// transfer buffer and stores it in a slot; a paste loads a slot into the buffer and fills the page's
// boxes, which a commit then stores. Copy and paste both go through the paste dialog ("Copy/Paste
// Dialogue"), held here without a window; the window shows it through the handler it installs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/oobeditor/oobfile.h"

namespace oobeditor {

enum PasteMode : int { kPasteMode = 1, kCopyMode = 2 };
enum PasteKind : int { kWeaponKind = 0, kUnitKind = 1, kFormationKind = 2 };

inline constexpr int kPasteSlots = 999;
// The nation of a slot nothing was copied to.
inline constexpr int32_t kNoSourceNation = 100;

template <class Entry> struct TransferBuffer {
    Entry entry{};
    int32_t sourceNation = 0; // the OOB file the entry was copied from
};
template <class Entry> struct PasteSlot {
    Entry entry{};
    int32_t sourceNation = kNoSourceNation;
    bool used = false;
};
// Slots 1..999 at their own index; index 0 is not used.
template <class Entry> using PasteBank = std::array<PasteSlot<Entry>, kPasteSlots + 1>;

extern PasteBank<OobUnit> UnitPasteBuffer;
extern PasteBank<OobWeapon> WeaponPasteBuffer;
extern PasteBank<OobFormation> FormationPasteBuffer;
extern TransferBuffer<OobUnit> unitTransfer;
extern TransferBuffer<OobWeapon> weaponTransfer;
extern TransferBuffer<OobFormation> formationTransfer;

// What a single paste leaves out or changes; kept between openings of the dialog.
struct PasteOptions {
    bool armourOnly = false;     // only the 21 armour boxes
    bool asTargetNation = false; // the loaded nation, not the copied one
    bool keepDates = false;
    bool keepWeapons = false; // weapons, rounds and sounds
    bool keepIcons = false;
    bool keepUnitClass = false;
    // Whether a unit pasted with these options leaves part of the copied record out.
    bool WithholdsUnitFields() const {
        return armourOnly || keepDates || keepWeapons || keepIcons || keepUnitClass;
    }
};
extern PasteOptions pasteOptions;

// Every slot of the three banks unused with source nation 100, the entries and the transfer
// buffers zeroed.
void InitPasteBuffers();

// The page's boxes into the transfer buffer of its kind, every number within the copy's bounds, the
// source nation the loaded one. False, with the number conversion error shown and the buffer as it
// was, when a box holds no number. Fields no page shows keep what the buffer held.
bool FillXferBufferUnit();
bool FillXferBufferWpn();
bool FillXferBufferFormation();

// The transfer buffer into the page's boxes as typing would, each box's handler run; the unit and
// formation pastes follow the options given (the dialog's by default).
void PasteToUnit(const PasteOptions& options = pasteOptions);
void PasteToWeapon();
void PasteToFormation(const PasteOptions& options = pasteOptions);

// The paste dialog without its window: mode, kind, the list of the kind's bank and its status line.
enum class PasterResult { Ok, Cancel, All, Cleared };
struct PasterDialog {
    int mode = kPasteMode;
    int kind = kUnitKind;
    std::string status;
    std::vector<std::string> lines;
    int selected = -1; // the list's selected line, -1 none

    // SetupUnit, SetupWeapon, SetupFormation: mode and kind, then the list; the formation set-up
    // first clears every option but asTargetNation.
    void Setup(int pasteMode, int pasteKind);
    void RefreshList();
    // OK and a double click: the selected line's slot takes the buffer (copy) or gives its entry to
    // it (paste, a used slot only). The dialog then closes with OK.
    void OKBtnClick();
    // All: copy the loaded table into the bank, or paste the bank over the table. A paste asks
    // first and is refused when no slot of the bank is used; false when the dialog stays open.
    bool CopyAllBtnClick();
    // Clear: asks, then marks every slot of the three banks unused. The dialog closes either way.
    void BitBtnclrPasteClick();
};
extern PasterDialog paster;

// One line of the list: "007: " + the name padded to 16 + " [31] " + " " + the nation's name, or
// "*Unused*", " [..] " and "..." for a slot nothing was copied to.
std::string PasteListLine(int kind, int slot);

// Shows the dialog modally (its mode and kind set up) and gives how it closed. Without a handler
// every opening is cancelled.
using PasterHandler = std::function<PasterResult(PasterDialog&)>;
PasterHandler SetPasterHandler(PasterHandler handler);

// The toolbar's Copy and Paste on the weapons, units and formations pages.
void CopyButtonClick();
void PasteButtonClick();

} // namespace oobeditor
