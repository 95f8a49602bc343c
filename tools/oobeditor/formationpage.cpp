/*
 * Keeps the boxes and labels of the formation being edited in step with its record in
 * gTables.formations. PutBox stores a text and runs the handler of that box, so typing, picking
 * and redisplaying refresh the dependent labels in the same way. ShowFormation copies the record
 * into the boxes; SaveFormation reads them back, clamped, and shows the result. The flags set by
 * UpdateFormationKind decide what a slot may hold, so they must match the type before slots are
 * labelled or checked. currentFormation has to be a valid index into the table throughout.
 */
#include "tools/oobeditor/formationpage.h"

#include <algorithm>

#include "platform/forms/messages.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/picklist.h"

namespace oobeditor {

// clang-format off
const std::array<BoxSpec, kFormationBoxes> kFormationBoxSpecs = {{
    {"FormNameEdit", "", 15, 0, 0},
    {"FormNationEdit", "Nation", 2, 0, 255},
    {"FormMonthAvailEdit", "Available from", 0, 1, 12},
    {"FormAvailEdit", "", 3, 0, 120},
    {"FormMonthUnAvailEdit", "Until", 0, 1, 12},
    {"FormUntilEdit", "", 3, 0, 120},
    {"FormPageEdit", "Purchase screen", 2, 0, 255},
    {"FormTypeEdit", "Formation Type", 2, 0, 255},
    {"FormExpModEdit", "Experience Modifier", 3, -25, 25},
    {"FormMoraleModEdit", "Morale Modifier", 3, -25, 25},
    {"FormSlot1Edit", "Unit 1", 4, 0, 1999},
    {"FormSlot2Edit", "Unit/Formation 2", 4, 0, 1999},
    {"FormSlot3Edit", "Unit/Formation 3", 4, 0, 1999},
    {"FormSlot4Edit", "Unit/Formation 4", 4, 0, 1999},
    {"FormSlot5Edit", "Unit/Formation 5", 4, 0, 1999},
    {"FormSlot6Edit", "Unit/Formation 6", 4, 0, 1999},
    {"FormSlot7Edit", "Unit/Formation 7", 4, 0, 1999},
    {"FormSlot8Edit", "Unit/Formation 8", 4, 0, 1999},
    {"FormSlot9Edit", "Unit/Formation 9", 4, 0, 1999},
    {"FormSlot10Edit", "Unit/Formation 10", 4, 0, 1999},
}};
// clang-format on

FormationPage formationPage;
bool IsCompanyType = false;
bool IsCombatGroup = false;
bool ShowingFormation = false;

namespace {

constexpr const char* kCrLf = "\r\n";

EditBox& Box(int b) {
    return formationPage.boxes[size_t(b)];
}
TextLabel& Label(int l) {
    return formationPage.labels[size_t(l)];
}

// Declared ahead because the calls run both ways: PutBox reports a change here, and the handlers
// can reach PutBox again through NumberOrZero.
void FormationBoxChanged(int box);

void PutBox(int box, const std::string& text) {
    Box(box).text = FitBox(kFormationBoxSpecs[size_t(box)], text);
    FormationBoxChanged(box);
}
void PutNumber(int box, int value) {
    PutBox(box, std::to_string(value));
}

// A box's number; an empty or unreadable box is set to "0" and counts 0.
int NumberOrZero(int box) {
    if (const auto v = ReadBoxNumber(Box(box).text)) return *v;
    // PutBox runs the box's handler, which for a slot or the nation calls this function again; by
    // then the box reads "0", so the nesting ends after one round.
    PutBox(box, "0");
    return 0;
}

// Index 0 is no usable record: a member of 0 is an empty slot, and 1000, which would be formation
// 0, names nothing.
bool IsFormationSlot(int f) {
    return f >= 1 && f < kOobFormationEntries;
}
bool IsUnitSlot(int u) {
    return u >= 1 && u < kOobUnitEntries;
}
// Types 2 (Company), 3 (Combat Group) and 5 (Bn HQ) may hold sub-formations and may not be held by
// one another. Sections (0) and platoons (1) are not among them.
bool IsCompanyLike(int type) {
    return type == 2 || type == 3 || type == 5;
}

// A slot is labelled and checked by the value a commit stores: 0..1999.
int StoredSlotValue(int v) {
    // A typed 2500 counts as 1999, that is formation 999, so the label and the check agree with
    // what SaveFormation's own clamp will store.
    return std::clamp(v, 0, 1999);
}

void FormNationEditChange() {
    const int v = NumberOrZero(FormNation);
    // Maroon marks a nation other than loadedNation. The name label changes colour with the box,
    // but its normal ink is navy.
    const Ink ink = v == loadedNation ? Ink::WindowText : Ink::Maroon;
    Box(FormNation).ink = ink;
    Label(FormNationLabel).ink = ink == Ink::WindowText ? Ink::Navy : Ink::Maroon;
}

void FormPageEditChange() {
    const int v = ReadBoxNumber(Box(FormPage).text).value_or(0);
    // A negative number stays as typed and the old page name stays with it; SaveFormation raises
    // the value to 0.
    if (v < 0) return;
    // Written directly, since PutBox would call this handler again without end. "05" becomes "5"
    // and an empty box becomes "0".
    Box(FormPage).text = std::to_string(v);
    Label(FormCatLabel).text = BuyPageName(v);
}

void FormationBoxChanged(int box) {
    if (box >= FormSlot1 && box < FormSlot1 + 10) return UpdateSlotLabels(box - FormSlot1 + 1);
    switch (box) {
    case FormNation:
        return FormNationEditChange();
    case FormPage:
        return FormPageEditChange();
    case FormType:
        // Skipped while ShowFormation fills the page: at that point the slot boxes still hold the
        // texts of the formation shown before, and a changed type would relabel all ten from them.
        if (!ShowingFormation) FormTypeEditExit();
        return;
    default:
        return;
    }
}

// The label texts of a slot: what it names, its kind, and a sub-formation's dates.
void SetSlotLabels(int slot, const std::string& name, const std::string& kind, const std::string& date,
                   bool error) {
    Label(Formslot1Label + slot - 1) = TextLabel{name, Ink::Navy, true};
    // Only the kind is coloured for an error. The slot 1 error appears in the date label instead,
    // and UpdateSlotLabels gives it its ink.
    Label(Form01TypeLabel + slot - 1) = TextLabel{kind, error ? Ink::Maroon : Ink::Navy, true};
    Label(Form01DateLabel + slot - 1) = TextLabel{date, Ink::Navy, true};
}

std::string UnitNameOf(int u) {
    return IsUnitSlot(u) ? gTables.units[size_t(u)].name : std::string();
}

} // namespace

void ResetFormationPage() {
    // The fresh page drops every text and ink, so the starting captions have to be put back
    // afterwards.
    formationPage = FormationPage{};
    Label(FormNamelabel).text = NumberedCaption("Formation", 1);
    for (int s = 0; s < 10; ++s)
        Label(Form01TypeLabel + s).text = "Unit";
    Label(TotalCount).text = Label(LabelTotalCrew).text = "0";
}

// A value below 1000 gives a negative index, so units and empty slots yield -1 just as numbers
// past the table do: 1003 looks up formation 3, while 12 would be -988.
int FormationTypeOfSlot(int value) {
    const int f = value - 1000;
    return IsFormationSlot(f) ? gTables.formations[size_t(f)].formationType : -1;
}

// Looks one level down only. A sub-formation inside the sub-formation counts as one, whatever it
// holds: members {1, 1003} give 2.
int Totalise(int member) {
    if (IsUnitSlot(member)) return 1;
    const int f = member - 1000;
    if (!IsFormationSlot(f)) return 0;
    int n = 0;
    for (uint16_t m : gTables.formations[size_t(f)].member)
        n += m != 0;
    return n;
}

// A sub-formation whose members are units with crews of 10 and 2 gives 12 men.
int MemberCrew(int member) {
    if (IsUnitSlot(member)) return gTables.units[size_t(member)].crew;
    const int f = member - 1000;
    if (!IsFormationSlot(f)) return 0;
    int men = 0;
    // A sub-formation's own sub-formations have no crew of their own here.
    for (uint16_t m : gTables.formations[size_t(f)].member)
        if (IsUnitSlot(m)) men += gTables.units[m].crew;
    return men;
}

// Works from currentFormationType, so that must be set first. The caption for formation 1 comes
// last but one in the chain and therefore shows only when its type is 2 or 5.
void UpdateFormationKind() {
    const int type = currentFormationType;
    IsCompanyType = IsCompanyLike(type);
    IsCombatGroup = type == 3;
    std::string& text = Label(LabelCo).text;
    if (IsCombatGroup)
        text = "Combat Group (is allowed sub-formations of sections only)";
    else if (!IsCompanyType)
        text = "Platoon type formation (may only contain units)";
    else if (currentFormation == 1)
        text = "First Formation (Battle Group HQ) - allowed sub-formations BUT NOT RECOMMENDED!";
    else
        text = "Company type formation (is allowed sub-formations of platoons or sections)";
}

// The first rule that is broken gives the label, and CheckFormation words its refusals in the same
// order, so a new rule belongs in both and in SlotAllowed. Slot 1 is handled apart because it
// takes units only.
void UpdateSlotLabels(int slot) {
    if (slot < 1 || slot > 10) return;
    const int v = StoredSlotValue(NumberOrZero(FormSlot1 + slot - 1));
    if (slot == 1) {
        if (v > 999) {
            SetSlotLabels(slot, "", "", "", false);
            Label(Form01DateLabel) = TextLabel{"ERROR - form in slot 1!", Ink::Maroon, true};
        } else {
            SetSlotLabels(slot, UnitNameOf(v), "unit", "", false);
        }
        return;
    }
    if (v < 1000) return SetSlotLabels(slot, UnitNameOf(v), "unit", "", false);
    const int f = v - 1000;
    if (!IsFormationSlot(f)) return SetSlotLabels(slot, "", "ERROR - no such formation", "", true);
    const OobFormation& sub = gTables.formations[size_t(f)];
    if (!IsCompanyType) return SetSlotLabels(slot, sub.name, "ERROR - form in plt!", "", true);
    if (IsCompanyLike(sub.formationType))
        return SetSlotLabels(slot, sub.name, "ERROR - Co in a Co!", "", true);
    if (IsCombatGroup && sub.formationType != 0)
        return SetSlotLabels(slot, sub.name, "ERROR - Not a section!", "", true);
    SetSlotLabels(slot, sub.name, FormationTypeName(sub.formationType),
                  std::to_string(sub.fromMonth) + "/" + std::to_string(sub.fromYear) + " to " +
                      std::to_string(sub.untilMonth) + "/" + std::to_string(sub.untilYear),
                  false);
}

// Values up to 999 pass without a look at the unit table. Slot 1 gets no special treatment here;
// CheckFormation tests it on its own.
bool SlotAllowed(int slot) {
    const int v = StoredSlotValue(NumberOrZero(FormSlot1 + slot - 1));
    if (v <= 999) return true;
    const int t = FormationTypeOfSlot(v);
    if (t < 0 || !IsCompanyType) return false;
    // A combat group takes sections only, while the other company-like types take whatever is not
    // company-like itself. A platoon is thus allowed in a company and refused in a combat group.
    if (IsCombatGroup) return t == 0;
    return !IsCompanyLike(t);
}

// The type is set before the flags and the flags before the labels, since each step reads the one
// before it. An unreadable type counts as 0. The box is written directly because PutBox would lead
// back here.
void FormTypeEditExit() {
    const int previous = currentFormationType;
    const int type = ReadBoxNumber(Box(FormType).text).value_or(0);
    Box(FormType).text = std::to_string(type);
    Label(FormTypeLabel).text = FormationTypeName(type);
    currentFormationType = type;
    UpdateFormationKind();
    if (type != previous)
        for (int s = 1; s <= 10; ++s)
            UpdateSlotLabels(s);
}

void FormSlot1EditKeyUp() {
    try {
        const std::string text = ClampText(0, 999, Box(FormSlot1).text);
        // A text above the range, such as "1234", becomes "999". PutBox is used so that the slot's
        // labels follow the new number.
        if (text != Box(FormSlot1).text) PutBox(FormSlot1, text);
    } catch (const ConversionError&) {
        // Texts that are no number are left for the commit's checks.
    }
}

// Judges the boxes, not the table, because a commit is about to store the boxes. The type box is
// read first, as SlotAllowed depends on the flags it sets. A formation in slot 1 is reported
// alone; errors in slots 2 to 10 are gathered into one message.
bool CheckFormation() {
    FormTypeEditExit();
    if (NumberOrZero(FormSlot1) > 999) {
        forms::ErrorBox("The item in slot 1 must be a UNIT and not a FORMATION", "Error");
        return false;
    }
    std::string lines;
    for (int s = 2; s <= 10; ++s) {
        if (SlotAllowed(s)) continue;
        const std::string i = std::to_string(s);
        const int v = StoredSlotValue(ReadBoxNumber(Box(FormSlot1 + s - 1).text).value_or(0));
        if (FormationTypeOfSlot(v) < 0)
            lines += "The item in slot " + i + " names no formation" + kCrLf;
        else if (!IsCompanyType)
            lines += "The item in slot " + i + " is not a UNIT" + kCrLf;
        else if (IsCombatGroup)
            lines += "The formation in slot " + i + " is not a SECTION" + kCrLf;
        else
            lines += "The Formation In slot " + i + " cannot be a COMPANY" + kCrLf;
    }
    if (lines.empty()) return true;
    forms::ErrorBox(std::string("Error(s) in formation data") + kCrLf + kCrLf + lines, "Error");
    return false;
}

void ShowSlot(int slot) {
    if (slot < 1 || slot > 10) return;
    PutNumber(FormSlot1 + slot - 1, gTables.formations[size_t(currentFormation)].member[size_t(slot - 1)]);
    UpdateSlotLabels(slot);
}

void ShowFormation() {
    const int f = currentFormation;
    OobFormation& formation = gTables.formations[size_t(f)];
    // With the type box's handler held back, the type's name, currentFormationType and the kind
    // are set by hand below.
    ShowingFormation = true;
    PutNumber(FormType, formation.formationType);
    Label(FormTypeLabel).text = FormationTypeName(formation.formationType);
    currentFormationType = formation.formationType;
    // Type 5 belongs to formation 1 alone. In another record it is changed to 2 in the table at
    // once, without waiting for a commit, so unsavedEdits has to be set here as well.
    if (f > 1 && formation.formationType == 5) {
        PutBox(FormType, "2");
        Label(FormTypeLabel).text = "Company";
        formation.formationType = 2;
        currentFormationType = 2;
        unsavedEdits = true;
        forms::ErrorBox(std::string("Only the first formation can be the Bn HQ!") + kCrLf + kCrLf +
                            "This formation code reset to " + Label(FormTypeLabel).text,
                        "Error");
    }
    // Must come before the slots are filled, because their labels test both flags.
    UpdateFormationKind();
    Label(FormNamelabel).text = NumberedCaption("Formation", f);
    PutBox(FormName, TrimName(formation.name));
    PutNumber(FormNation, formation.nation);
    Label(FormNationLabel).text = NationName(formation.nation);
    PutNumber(FormAvail, formation.fromYear);
    PutNumber(FormMonthAvail, formation.fromMonth);
    PutNumber(FormUntil, formation.untilYear);
    PutNumber(FormMonthUnAvail, formation.untilMonth);
    PutNumber(FormPage, formation.buyPage);
    Label(FormCatLabel).text = BuyPageName(formation.buyPage);
    PutNumber(FormExpMod, formation.experienceModifier);
    PutNumber(FormMoraleMod, formation.moraleModifier);
    for (int s = 1; s <= 10; ++s)
        ShowSlot(s);
    const auto first = ReadBoxNumber(Box(FormSlot1).text);
    // Slot 1 adds at most one unit and the other slots add Totalise of their member. Members {12,
    // 0, 1003}, with two units in formation 3, make 1 + 0 + 2 = 3. The totals come from the stored
    // record and are worked out nowhere else here, so typing into a slot does not move them.
    int units = first && *first >= 1 && *first <= 999 ? 1 : 0;
    int men = 0;
    for (int s = 1; s <= 10; ++s) {
        const int m = formation.member[size_t(s - 1)];
        if (s >= 2) units += Totalise(m);
        men += MemberCrew(m);
    }
    Label(TotalCount).text = std::to_string(units);
    Label(LabelTotalCrew).text = std::to_string(men);
    ShowingFormation = false;
}

bool SaveFormation() {
    // Working on a copy means that a ConversionError halfway leaves the record untouched, and a
    // field without a box on the page keeps its value.
    OobFormation f = gTables.formations[size_t(currentFormation)];
    auto value = [](int box) {
        const BoxSpec& s = kFormationBoxSpecs[size_t(box)];
        // Clamping precedes the narrowing casts below. The bounds of each box fit the type it is
        // stored in, such as -25..25 in int8_t and 0..1999 in uint16_t, so no value wraps.
        return ClampValue(s.min, s.max, Box(box).text);
    };
    try {
        f.name = TrimName(Box(FormName).text);
        f.nation = uint8_t(value(FormNation));
        f.fromYear = uint8_t(value(FormAvail));
        f.fromMonth = uint8_t(value(FormMonthAvail));
        f.untilYear = uint8_t(value(FormUntil));
        f.untilMonth = uint8_t(value(FormMonthUnAvail));
        f.buyPage = uint8_t(value(FormPage));
        f.formationType = uint8_t(value(FormType));
        f.experienceModifier = int8_t(value(FormExpMod));
        f.moraleModifier = int8_t(value(FormMoraleMod));
        for (int s = 0; s < 10; ++s)
            f.member[size_t(s)] = uint16_t(value(FormSlot1 + s));
    } catch (const ConversionError& e) {
        forms::ErrorBox(e.what(), kApplicationTitle);
        return false;
    }
    OobFormation& stored = gTables.formations[size_t(currentFormation)];
    // Compared before the record is overwritten, so a commit that changes nothing leaves the flag
    // as it was.
    if (!(stored == f)) unsavedEdits = true;
    stored = f;
    // Puts the clamped values back into the boxes, where a typed -30 now reads -25, and works out
    // the totals anew.
    ShowFormation();
    return true;
}

void SetFormationBox(int box, const std::string& text) {
    PutBox(box, text);
}

// A negative result from Pick changes nothing. The name is set here because the nation box's
// handler only changes inks.
void FormPickNationBtnClick() {
    const int n = Pick(kPickNationality);
    if (n < 0) return;
    PutNumber(FormNation, n);
    Label(FormNationLabel).text = NationName(n);
}

void FormCatPickBtnClick() {
    const int n = Pick(kPickPurchasePage);
    if (n < 0) return;
    PutNumber(FormPage, n);
    Label(FormCatLabel).text = BuyPageName(n);
}

// Formation 1 gets a message in place of a list, and its type goes back to 5 whatever the box
// held.
void FormTypePickBtnClick() {
    int n;
    if (currentFormation == 1) {
        forms::ShowMessageBox(std::string("Formation 1 is the one and only Bn HQ") + kCrLf +
                                  "And the only class 5 formation allowed",
                              "Information", forms::BoxIcon::Information);
        n = 5;
    } else {
        n = Pick(kPickFormationType);
    }
    if (n < 0) return;
    // The box's handler runs FormTypeEditExit, which relabels the slots when the type has changed.
    PutNumber(FormType, n);
    Label(FormTypeLabel).text = FormationTypeName(n);
    currentFormationType = n;
    UpdateFormationKind();
}

void FormSlotPickBtnClick(int slot, bool rightButton) {
    if (slot < 1 || slot > 10) return;
    const int box = FormSlot1 + slot - 1;
    if (rightButton) {
        if (slot == 1 || !IsCompanyType) return;
        const int n = Pick(kPickFormation);
        if (n < 0) return;
        // A picked formation is stored 1000 higher, so 3 becomes 1003. A pick of 0 stays 0 and
        // empties the slot, because 1000 would be marked as naming no formation.
        PutNumber(box, n > 0 ? n + 1000 : 0);
        Label(Formslot1Label + slot - 1).text =
            n > 0 && IsFormationSlot(n) ? gTables.formations[size_t(n)].name : std::string();
        return;
    }
    const int n = Pick(kPickUnit);
    if (n < 0) return;
    PutNumber(box, n);
    Label(Formslot1Label + slot - 1).text = n > 0 ? UnitNameOf(n) : std::string();
}

} // namespace oobeditor
