/*
 * Moves an OOB file between disk and memory as one block of fixed size, and takes the name, folder
 * and era from its path. Reading and writing both insist on kOobFileSize bytes, so a buffer that
 * was read can be written back as it is. Name fields are cut out of that same block on request.
 */
#include "tools/unitcost/costfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/winsys/files.h"
#include "tools/unitcost/costtext.h"

namespace unitcost {

bool ReadOobBuffer(const std::string& path, OobBuffer& buffer) {
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    // Read into a separate buffer, so a short file never leaves the caller's half filled.
    OobBuffer read(kOobFileSize);
    const size_t got = std::fread(read.data(), 1, read.size(), f);
    std::fclose(f);
    if (got != kOobFileSize) return false;
    buffer = std::move(read);
    return true;
}

bool WriteOobBufferFile(const std::string& path, const OobBuffer& buffer) {
    if (buffer.size() != kOobFileSize) return false;
    return winsys::WriteFileAtomic(winsys::ResolvePath(path), buffer.data(), buffer.size());
}

std::string FileNamePart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LowerCase(std::string text) {
    // tolower is undefined for most negative values, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool IsOlderEraFileName(const std::string& path) {
    // rfind with position 0 can match only at the start, so "xkfob" does not count.
    return LowerCase(FileNamePart(path)).rfind("kfob", 0) == 0;
}

std::string LeadingText(const OobBuffer& buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), uint8_t(0));
    return std::string(buffer.begin(), end);
}

std::string UnitFields::Field(uint32_t column) const {
    return NameText(OobName(image, column, u));
}

std::string WeaponFields::Name() const {
    return Exists() ? NameText(OobName(image, kOobWeaponName, w)) : std::string();
}

} // namespace unitcost
