// The calculator's file handling, settings, scale table, debug log and batch runs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/unitcost/costengine.h"

namespace unitcost {

namespace {

constexpr char kOptions[] = "Options";
constexpr char kErrorCaption[] = "Error";
// A scale set holds 256 short numbers; more than this is not one.
constexpr size_t kMaxScaleSetBytes = 1 << 20;

// The last part of a path, as the folder holds the file.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Starting a log drops whatever lines an earlier one still held, and nothing reaches the disk
// until Close writes the text in one go.
void DebugLog::Open(const std::string& path) {
    path_ = path;
    text_.clear();
    open_ = true;
}

void DebugLog::Line(const std::string& text) {
    if (!open_) return;
    text_ += text;
    text_ += '\n';
}

bool DebugLog::Close() {
    if (!open_) return true;
    // Cleared before the write, so a failed write still ends the log; a second Close then finds
    // nothing open and returns true without touching the file.
    open_ = false;
    const bool written = winsys::WriteFileAtomic(path_, text_.data(), text_.size());
    text_.clear();
    return written;
}

// The buffer has its full size from the start, since Unit and WeaponOf pass on its bare pointer
// without a length. olderEra is still false here, so the rows get modern class names.
CostCalculator::CostCalculator() : oob(kOobFileSize, 0) {
    ResetScales();
}

void CostCalculator::ReadSettings(const std::string& iniPath) {
    debugText = winsys::GetPrivateProfileInt(kOptions, "DebugText", 0, iniPath) != 0;
    fileMode = winsys::GetPrivateProfileInt(kOptions, "FileMode", 0, iniPath) != 0;
    outputFolder = winsys::GetPrivateProfileString(kOptions, "OutputFolder", "", iniPath);
    // WorkFolder itself falls back to programFolder, so both folders have to be set before the
    // settings are read.
    if (outputFolder.empty()) outputFolder = WorkFolder();
}

std::string CostCalculator::DebugLogPath() const {
    return winsys::PathIn(outputFolder, kDebugLogName);
}

bool CostCalculator::LoadOobBuffer(const std::string& path, bool reportFailure) {
    // A failed read leaves oob as it was; batch runs pass false for the message and count the
    // failure instead.
    if (!ReadOobBuffer(path, oob)) {
        if (reportFailure) forms::ErrorBox("Could not Load", kErrorCaption);
        return false;
    }
    fileButtonsShown = true;
    infoText = LeadingText(oob);
    return true;
}

bool CostCalculator::LoadOb(const std::string& chosenPath) {
    // Names are shown in lower case; the file itself is used under its own name, since the file
    // system tells the cases apart.
    const std::string shortName = LowerCase(FileNamePart(chosenPath));
    // Tried before any other member changes, so after a failure the earlier file stays loaded with
    // its era, scales and costs.
    if (!LoadOobBuffer(chosenPath)) return false;
    loadedPath = chosenPath;
    oobFolder = FolderPart(chosenPath);
    // The era has to be set before the lines below, as the status prefix, the class names and the
    // rule set all depend on it. Choosing KFOB004.obf gives the status "Brenno OOB kfob004.obf
    // loaded".
    olderEra = IsOlderEraFileName(chosenPath);
    statusText = FamilyText() + shortName + " loaded";
    fileNameText = FamilyText() + shortName;
    ResetScales();
    CalcAllUnits();
    batchShown = true;
    return true;
}

// Keeps the scales as the user edited or loaded them, unlike LoadOb, which puts them back to the
// default before pricing.
void CostCalculator::Recalculate() {
    CalcAllUnits();
    statusText = "Points Recalculated";
}

// Copies the scaled column of the costs grid into the buffer, so CalcAllUnits must have run on
// this same buffer first. The new costs stay in the buffer even when the file write fails.
bool CostCalculator::WriteOobBuffer() {
    for (int u = 1; u <= kLastUnitSlot; ++u) {
        const UnitFields unit = Unit(u);
        int32_t cost = 0;
        // A slot with a blank name is written as 0 whatever its row shows, and text that does not
        // parse counts as 0 too.
        if (!Trimmed(unit.Name()).empty() && !ParseInt(costs.Cell(u, kColScaled), cost)) cost = 0;
        SetOobWord(oob.data(), kOobCost, u, uint16_t(cost));
        costs.Set(u, kColNation, int64_t(unit.Byte(kOobUnitNation)));
    }
    return WriteOobBufferFile(loadedPath, oob);
}

void CostCalculator::SaveOob() {
    if (WriteOobBuffer())
        statusText = "OB File Written OK";
    else
        forms::ErrorBox("FILE WRITE ERROR!!", kErrorCaption);
}

void CostCalculator::ResetScaleRow(int unitClass) {
    scales.Set(unitClass, kScaleClass, int64_t(unitClass));
    scales.Set(unitClass, kScaleName, ClassName(CurrentEra(), unitClass));
    scales.Set(unitClass, kScaleValue, std::to_string(kDefaultScale));
}

void CostCalculator::ResetScales() {
    for (int k = 0; k < kScaleRows; ++k)
        ResetScaleRow(k);
}

// The 256 rows match the values a unit's class byte can take, so there is a row for every unit.
// Text that is not a number gives 0.
int32_t CostCalculator::ClassScale(int unitClass) const {
    int32_t scale = 0;
    return ParseInt(scales.Cell(unitClass, kScaleValue), scale) ? scale : 0;
}

bool CostCalculator::SetScale(int unitClass, const std::string& text) {
    int32_t scale = 0;
    if (unitClass < 0 || unitClass >= kScaleRows) return false;
    // Every unit's points are its cost divided by its class's scale.
    if (!ParseInt(text, scale) || scale == 0) {
        forms::ErrorBox("'" + text + "' is not a scale: a scale is a whole number other than 0",
                        kErrorCaption);
        return false;
    }
    scales.Set(unitClass, kScaleValue, int64_t(scale));
    return true;
}

// Fills the scale column only; the costs keep their old values until Recalculate runs.
bool CostCalculator::LoadScaleSet(const std::string& path) {
    const std::string shown = LowerCase(path);
    std::string text;
    bool ok = false;
    if (FILE* f = winsys::OpenFile(path, "rb")) {
        text.resize(kMaxScaleSetBytes);
        // Shrinks the text to the bytes that arrived, so no padding zeros reach the tokens. A
        // longer file is cut at 1,048,576 bytes.
        text.resize(std::fread(text.data(), 1, text.size(), f));
        std::fclose(f);
        ok = true;
    }
    size_t at = 0;
    // Hands out the next run of non-blank characters and moves the shared position past it. From
    // "40\r\n50" it gives "40", then "50", then an empty token and false, so a file with fewer
    // than 256 numbers fails.
    auto nextToken = [&](std::string& token) {
        auto blank = [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
        };
        while (at < text.size() && blank(text[at]))
            ++at;
        const size_t start = at;
        while (at < text.size() && !blank(text[at]))
            ++at;
        token = text.substr(start, at - start);
        return !token.empty();
    };
    for (int k = 0; ok && k < kScaleRows; ++k) {
        std::string token;
        int32_t scale = 0;
        // A 0 would divide every unit of the class by zero, so it fails the load like a bad number.
        ok = nextToken(token) && ParseInt(token, scale) && scale != 0;
        if (ok) scales.Set(k, kScaleValue, int64_t(scale));
    }
    statusText = "ScaleSet " + shown + (ok ? " loaded OK" : " LOAD FAILED!");
    return ok;
}

bool CostCalculator::SaveScaleSet(const std::string& path) {
    // Each scale whole (a scale of 1000 stays 1000), one a line, in the text-file line ends.
    std::string text;
    // A scale's position in the file is the only thing that ties it to its class, so the order has
    // to match LoadScaleSet, which takes the line ends as blanks.
    for (int k = 0; k < kScaleRows; ++k)
        text += scales.Cell(k, kScaleValue) + "\r\n";
    const bool ok = winsys::WriteFileAtomic(winsys::ResolvePath(path), text.data(), text.size());
    statusText = "ScaleSet " + LowerCase(path) + (ok ? " saved OK" : " SAVE FAILED!");
    if (!ok) {
        const int error = errno;
        forms::ErrorBox("Unable to save the scale set " + path + ": " + std::strerror(error), "Error");
    }
    return ok;
}

void CostCalculator::CloseDebugLog() {
    if (!log_.IsOpen()) return;
    if (log_.Close()) {
        // A log that was written arms the warning again, so a later failure is reported anew.
        logFailureTold_ = false;
        return;
    }
    // Once while it lasts: a batch would fail the same way for every file.
    const int error = errno;
    if (logFailureTold_) return;
    logFailureTold_ = true;
    forms::WarningBox("Unable to write the debug log " + DebugLogPath() + ": " + std::strerror(error),
                      "Warning");
}

void CostCalculator::DebugLine(const std::string& text) {
    if (debugText) log_.Line(text);
}

std::string CostCalculator::BatchFileName(bool older, int16_t nation) {
    char name[32];
    // The format pads to three digits: nation 4 gives "Kfob004.obf" or "Obat004.obf".
    std::snprintf(name, sizeof name, older ? "Kfob%3.3d.obf" : "Obat%3.3d.obf", int(nation));
    return name;
}

std::string CostCalculator::BatchQuestion() const {
    return olderEra ? "Calculate and save entire Brenno OOB set?" : "Calculate and save entire TRV OOB set?";
}

// Works through the family of the last file loaded: the era picks the nation list and the file
// names, and oobFolder says where to look. pump must hold a callable, as an empty std::function
// throws when called.
BatchResult CostCalculator::BatchCalc(const std::function<void()>& pump) {
    BatchResult result;
    statusText = olderEra ? "Brenno OOB batch Calculation started" : "TRV OOB batch Calculation started";
    pump();
    std::vector<int16_t> nations;
    if (olderEra)
        nations.assign(kOlderEraBatchNations.begin(), kOlderEraBatchNations.end());
    else
        for (int16_t n = 1; n <= 99; ++n)
            nations.push_back(n);
    // Only a failed write ends the loop; after a missing or unreadable file the next nation
    // follows.
    for (int16_t n : nations)
        if (BatchCalcOne(n, pump, result) == BatchStep::Stopped) break;
    pump();
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%d files done, %d skipped, %d failed", result.done,
                  result.skipped, result.failed);
    // Which files failed, so the user knows what to look at; a long list is cut after a few names.
    std::string counts = numbers;
    if (!result.failedFiles.empty()) {
        constexpr size_t kNamesShown = 5;
        counts += " (";
        // With seven failed files the text lists five names and ends in ", ...)".
        for (size_t i = 0; i < result.failedFiles.size() && i < kNamesShown; ++i)
            counts += (i ? ", " : "") + result.failedFiles[i];
        if (result.failedFiles.size() > kNamesShown) counts += ", ...";
        counts += ")";
    }
    statusText = result.stopped ? std::string("OOB Batch Calculation - stopped by a write error: ") + counts
                                : std::string("OOB Batch Calculation - Job Complete: ") + counts;
    return result;
}

CostCalculator::BatchStep CostCalculator::BatchCalcOne(int16_t nation, const std::function<void()>& pump,
                                                       BatchResult& result) {
    const std::string name = BatchFileName(olderEra, nation);
    const std::string path = winsys::PathIn(oobFolder, name);
    auto note = [&](const std::string& text) {
        result.notes.push_back(text);
        statusText = text;
        pump();
    };
    if (!winsys::FileExists(path)) {
        ++result.skipped;
        note(name + " not found - skipped");
        return BatchStep::Skipped;
    }
    if (!LoadOobBuffer(path, false)) {
        ++result.failed;
        result.failedFiles.push_back(FileNameOf(path));
        note("Couldn't load " + path + " - skipped");
        return BatchStep::Failed;
    }
    // Only a file that loaded becomes the one "SAVE OOB" writes: the buffer holds its data.
    loadedPath = path;
    statusText = FamilyText() + name + " loaded";
    fileNameText = FamilyText() + name;
    pump();
    // Every file of a batch is priced at the default scale of 40, so scales edited before the
    // batch do not carry over.
    ResetScales();
    CalcAllUnits();
    pump();
    // Saves to loadedPath, set above to this nation's file; without that step it would overwrite
    // the file loaded before.
    if (!WriteOobBuffer()) {
        ++result.failed;
        result.failedFiles.push_back(FileNameOf(path));
        result.stopped = true;
        result.notes.push_back("Could not write " + path + " - batch operation aborted");
        forms::ErrorBox("FILE WRITE ERROR!! - batch operation aborted", kErrorCaption);
        return BatchStep::Stopped;
    }
    ++result.done;
    statusText = "OB File Written OK";
    pump();
    return BatchStep::Done;
}

} // namespace unitcost
