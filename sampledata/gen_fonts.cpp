// The seven fonts of the game in our font format (platform/gfx/font.h). The list font and the
// default font, whose texts stand at fixed, close places, are a small face drawn pixel by pixel
// (smallface.h); the others are converted at build time from the console fonts of the Debian
// package console-setup-linux (Terminus Font, SIL Open Font License 1.1). Converted letters are
// made proportional by trimming their empty columns; digits keep the full cell so that columns of
// numbers line up. The title font carries a drop shadow in glyph value 1, which the text colour
// maps show in colour 0.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "sampledata/generator.h"
#include "sampledata/smallface.h"

namespace {

constexpr const char* kFontDir = "/usr/share/consolefonts/";
constexpr uint8_t kInk = 9, kShadow = 1;
constexpr int kKeyValue = 2; // never stored in a glyph: the maps turn it see-through

struct ConsoleFont {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> glyphs; // rows of ceil(width / 8) bytes, leftmost pixel in the top bit
    std::map<uint32_t, size_t> unicode;       // code point -> glyph
};

std::vector<uint8_t> ReadGzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        throw std::runtime_error("cannot open " + path +
                                 " (install console-setup-linux: scripts/install-deps)");
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    gzclose(f);
    if (n < 0) throw std::runtime_error("cannot read " + path);
    return out;
}

uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    if (at + 4 > d.size()) throw std::runtime_error("console font header cut");
    uint32_t v;
    std::memcpy(&v, d.data() + at, 4);
    return v;
}

// Decodes one UTF-8 sequence of the unicode table; returns false at a malformed byte.
bool Utf8(const std::vector<uint8_t>& d, size_t& at, size_t end, uint32_t& cp) {
    const uint8_t b = d[at];
    int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || at + size_t(extra) >= end + (extra == 0 ? 1 : 0)) return false;
    cp = extra == 0 ? b : b & (0x3f >> extra);
    for (int i = 1; i <= extra; ++i)
        cp = cp << 6 | (d[at + size_t(i)] & 0x3f);
    at += size_t(extra) + 1;
    return true;
}

ConsoleFont ReadConsoleFont(const std::string& name) {
    const std::string path = std::string(kFontDir) + name + ".psf.gz";
    const std::vector<uint8_t> d = ReadGzip(path);
    ConsoleFont font;
    size_t count = 0, glyphBytes = 0, at = 0;
    bool table = false, psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        const uint8_t mode = d[2];
        font.width = 8;
        font.height = d[3];
        count = (mode & 1) ? 512 : 256;
        table = (mode & 6) != 0;
        glyphBytes = size_t(font.height);
        at = 4;
    } else if (d.size() >= 32 && U32(d, 0) == 0x864ab572) {
        psf2 = true;
        at = U32(d, 8);
        table = (U32(d, 12) & 1) != 0;
        count = U32(d, 16);
        glyphBytes = U32(d, 20);
        font.height = int(U32(d, 24));
        font.width = int(U32(d, 28));
    } else {
        throw std::runtime_error(path + " is not a console font");
    }
    if (font.width < 1 || font.width > 32 || font.height < 1 || font.height > 64 ||
        glyphBytes != size_t((font.width + 7) / 8 * font.height) || count > 4096 || at > d.size() ||
        count * glyphBytes > d.size() - at)
        throw std::runtime_error(path + ": unexpected glyph layout");
    for (size_t g = 0; g < count; ++g, at += glyphBytes)
        font.glyphs.emplace_back(d.begin() + long(at), d.begin() + long(at + glyphBytes));
    // The unicode table names the code points of each glyph; sequences after a separator are
    // combinations and are not used.
    for (size_t g = 0; table && g < count && at < d.size(); ++g) {
        bool inSequence = false;
        if (psf2) {
            while (at < d.size() && d[at] != 0xff) {
                if (d[at] == 0xfe) {
                    inSequence = true;
                    ++at;
                    continue;
                }
                uint32_t cp;
                if (!Utf8(d, at, d.size(), cp)) {
                    ++at;
                    continue;
                }
                if (!inSequence) font.unicode.emplace(cp, g);
            }
            ++at;
        } else {
            while (at + 1 < d.size()) {
                const uint32_t v = uint32_t(d[at]) | uint32_t(d[at + 1]) << 8;
                at += 2;
                if (v == 0xffff) break;
                if (v == 0xfffe)
                    inSequence = true;
                else if (!inSequence)
                    font.unicode.emplace(v, g);
            }
        }
    }
    return font;
}

struct FontSpec {
    const char* file;
    const char* source; // a console font, or null for the drawn small face
    bool shadow = false;
    bool wideSpace = false; // a space as wide as a broad letter, so runs of spaces line texts up
};

// The drawn small face as a font: each glyph one column of spacing wider than its ink.
std::vector<uint8_t> DrawnFont(const FontSpec& spec) {
    constexpr int kHeight = 8, kCapitalBottom = 5;
    std::vector<gfx::FontGlyph> glyphs(256);
    glyphs[' '].width = spec.wideSpace ? 5 : 3;
    glyphs[' '].height = kHeight;
    glyphs[' '].pixels.assign(size_t(glyphs[' '].width * kHeight), 0);
    for (const sample::DrawnGlyph& d : sample::kSmallFace) {
        std::vector<std::string> rows(1);
        for (const char* c = d.rows; *c; ++c)
            if (*c == '/')
                rows.emplace_back();
            else
                rows.back() += *c;
        if (rows.size() > size_t(kHeight - 1)) throw std::runtime_error("drawn glyph too tall");
        size_t ink = 0;
        for (const std::string& r : rows)
            ink = std::max(ink, r.size());
        gfx::FontGlyph& out = glyphs[uint8_t(d.code)];
        out.width = int(ink) + 1;
        out.height = kHeight;
        out.pixels.assign(size_t(out.width * kHeight), 0);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == '#') out.pixels[y * size_t(out.width) + x] = kInk;
    }
    return gfx::WriteFont(glyphs, kHeight, kKeyValue, kCapitalBottom + 1);
}

std::vector<uint8_t> ConvertFont(const FontSpec& spec) {
    const ConsoleFont cf = ReadConsoleFont(spec.source);
    const int rowBytes = (cf.width + 7) / 8;
    auto ink = [&](const std::vector<uint8_t>& g, int x, int y) {
        return (g[size_t(y * rowBytes + x / 8)] >> (7 - x % 8)) & 1;
    };
    const int height = cf.height;
    std::vector<gfx::FontGlyph> glyphs(256);
    int baseline = height;
    for (int code = 32; code < 127; ++code) {
        auto it = cf.unicode.find(uint32_t(code));
        const size_t index = it != cf.unicode.end() ? it->second : size_t(code);
        if (index >= cf.glyphs.size()) continue;
        const auto& g = cf.glyphs[index];
        int minCol = cf.width, maxCol = -1;
        for (int y = 0; y < cf.height; ++y)
            for (int x = 0; x < cf.width; ++x)
                if (ink(g, x, y)) minCol = std::min(minCol, x), maxCol = std::max(maxCol, x);
        if (code == 'H')
            for (int y = cf.height - 1; y >= 0; --y)
                if (ink(g, cf.width / 2 - 1, y) || ink(g, 1, y)) {
                    baseline = y + 1;
                    break;
                }
        const bool digit = code >= '0' && code <= '9';
        // Masks of the kept rows, one per ink column.
        auto column = [&](int x) {
            uint64_t mask = 0;
            for (int r = 0; r < height; ++r)
                if (ink(g, x, r)) mask |= uint64_t(1) << r;
            return mask;
        };
        std::vector<uint64_t> columns;
        if (maxCol >= 0 && !digit) {
            for (int x = minCol; x <= maxCol; ++x)
                columns.push_back(column(x));
        } else if (digit) {
            // Digits keep the full cell so that columns of numbers line up.
            for (int x = 0; x < cf.width; ++x)
                columns.push_back(column(x));
        }
        int width = int(columns.size()) + (digit ? 0 : 1); // one column of spacing
        if (maxCol < 0) width = cf.width / 2;              // space and blanks
        if (maxCol < 0 && spec.wideSpace) width = cf.width;
        const int extra = spec.shadow ? 1 : 0;
        gfx::FontGlyph& out = glyphs[size_t(code)];
        out.width = width + extra;
        out.height = height + extra;
        out.pixels.assign(size_t(out.width * out.height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < int(columns.size()); ++x)
                if ((columns[size_t(x)] >> y) & 1) {
                    out.pixels[size_t(y * out.width + x)] = kInk; // ink wins over an earlier shadow
                    if (spec.shadow) {
                        uint8_t& s = out.pixels[size_t((y + 1) * out.width + x + 1)];
                        if (s == 0) s = kShadow;
                    }
                }
    }
    return gfx::WriteFont(glyphs, height + (spec.shadow ? 1 : 0), kKeyValue, baseline);
}

void WriteFonts(const sample::Context& ctx) {
    static const FontSpec kFonts[] = {
        // Lists, data and setup screens: labels stand 10 pixels above the controls they name and
        // the unit lists' rows 7 pixels apart.
        {"font1.dat", nullptr},
        {"font2.dat", "Lat15-Terminus12x6"}, // map labels: small
        // The default font: list rows stand 7 or 10 pixels apart, the version line is lined up with
        // spaces and labels with their values at fixed points.
        {"kffont4.dat", nullptr, false, true},
        {"kffont6.dat", "Lat15-Terminus14"},              // unit data screens
        {"kffont1.dat", "Lat15-TerminusBold16"},          // setup, data and menu screens
        {"kffont7.dat", "Lat15-Terminus20x10"},           // closing quote text
        {"kffont8.dat", "Lat15-TerminusBold28x14", true}, // closing quote title
    };
    for (const FontSpec& f : kFonts) {
        const auto bytes = f.source ? ConvertFont(f) : DrawnFont(f);
        if (!gfx::FontValid(bytes.data(), bytes.size()))
            throw std::runtime_error(std::string("bad font ") + f.file);
        ctx.Write(std::string("game data/fonts/") + f.file, bytes);
    }
}

} // namespace

SAMPLE_STEP(fonts, 11, WriteFonts);
