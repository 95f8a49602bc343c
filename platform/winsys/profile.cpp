// Profile (INI) files read and written the way the game's settings expect: case-blind names,
// trimmed values, the first section and key of a name win, and a write changes one line only.
#include "platform/winsys/files.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace winsys {
namespace {

struct IniFile {
    bool bom = false;
    bool crlf = true; // a new file gets the system's line ends
    bool endsWithNewline = true;
    std::vector<std::string> lines;
};

bool ReadIni(const std::string& path, IniFile& ini) {
    FILE* f = OpenFile(path, "rb");
    if (!f) return false;
    std::string text;
    char buf[8192];
    size_t n;
    errno = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    // The read's own reason (a folder where the file should be reads as EISDIR).
    const int readError = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    if (readError) {
        errno = readError;
        return false;
    }
    size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) ini.bom = true, pos = 3;
    ini.crlf = text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos;
    ini.endsWithNewline = text.empty() || text.back() == '\n';
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ini.lines.push_back(std::move(line));
        pos = end + 1;
    }
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && IsSpace(s[a]))
        ++a;
    while (b > a && IsSpace(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

bool SameBlind(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The section name of a "[name]" line.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key and value of a "key = value" line; comments and lines without '=' have none.
bool EntryOf(const std::string& line, std::string& key, std::string& value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

// Lines [begin, end) of the first section with that name; false when there is none.
bool FindSection(const IniFile& ini, const std::string& section, size_t& begin, size_t& end) {
    std::string name;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        if (!SectionOf(ini.lines[i], name) || !SameBlind(name, section)) continue;
        begin = i + 1;
        end = begin;
        while (end < ini.lines.size() && !SectionOf(ini.lines[end], name))
            ++end;
        return true;
    }
    return false;
}

bool Lookup(const std::string& section, const std::string& key, const std::string& path, std::string& value) {
    IniFile ini;
    if (!ReadIni(path, ini)) return false;
    size_t begin, end;
    if (!FindSection(ini, section, begin, end)) return false;
    std::string k, v;
    for (size_t i = begin; i < end; ++i)
        if (EntryOf(ini.lines[i], k, v) && SameBlind(k, key)) {
            // A value in matching quotes is given without them.
            if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
                v = v.substr(1, v.size() - 2);
            value = v;
            return true;
        }
    return false;
}

} // namespace

int32_t GetPrivateProfileInt(const std::string& section, const std::string& key, int32_t defaultValue,
                             const std::string& path) {
    std::string v;
    if (!Lookup(section, key, path, v) || v.empty()) return defaultValue;
    size_t i = 0;
    bool negative = false;
    if (v[i] == '+' || v[i] == '-') negative = v[i++] == '-';
    uint32_t n = 0; // wraps like the system's 32-bit conversion
    while (i < v.size() && v[i] >= '0' && v[i] <= '9')
        n = n * 10 + uint32_t(v[i++] - '0');
    return int32_t(negative ? 0u - n : n);
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path) {
    std::string v;
    return Lookup(section, key, path, v) ? v : defaultValue;
}

namespace {

// Sets one entry in the file's lines as a single profile write would.
void SetEntry(IniFile& ini, const std::string& section, const std::string& key, const std::string& value) {
    std::string entry = key + "=" + value;
    size_t begin, end;
    if (FindSection(ini, section, begin, end)) {
        std::string k, v;
        for (size_t i = begin; i < end; ++i)
            if (EntryOf(ini.lines[i], k, v) && SameBlind(k, key)) {
                ini.lines[i] = entry;
                return;
            }
        // After the section's last non-blank line, so a blank line before the next section stays.
        size_t at = end;
        while (at > begin && Trim(ini.lines[at - 1]).empty())
            --at;
        ini.lines.insert(ini.lines.begin() + std::ptrdiff_t(at), entry);
    } else {
        if (!ini.lines.empty() && !Trim(ini.lines.back()).empty()) ini.lines.push_back("");
        ini.lines.push_back("[" + section + "]");
        ini.lines.push_back(entry);
    }
}

bool WriteIni(const std::string& path, const IniFile& ini) {
    std::string eol = ini.crlf ? "\r\n" : "\n";
    std::string text = ini.bom ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : ini.lines)
        text += line + eol;
    return WriteFileAtomic(path, text.data(), text.size());
}

} // namespace

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path) {
    if (section.empty() || key.empty()) return false;
    IniFile ini;
    // A missing file is created; one that is there but cannot be read is never replaced by a file
    // of the one key.
    if (!ReadIni(path, ini) && errno != ENOENT) return false;
    SetEntry(ini, section, key, value);
    return WriteIni(path, ini);
}

bool WritePrivateProfileStrings(const std::string& section,
                                const std::vector<std::pair<std::string, std::string>>& entries,
                                const std::string& path) {
    std::vector<ProfileEntry> all;
    for (const auto& e : entries)
        all.push_back({section, e.first, e.second});
    return !section.empty() && WritePrivateProfileEntries(all, path);
}

bool WritePrivateProfileEntries(const std::vector<ProfileEntry>& entries, const std::string& path) {
    for (const ProfileEntry& e : entries)
        if (e.section.empty() || e.key.empty()) return false;
    IniFile ini;
    if (!ReadIni(path, ini) && errno != ENOENT) return false;
    for (const ProfileEntry& e : entries)
        SetEntry(ini, e.section, e.key, e.value);
    return WriteIni(path, ini);
}

} // namespace winsys
