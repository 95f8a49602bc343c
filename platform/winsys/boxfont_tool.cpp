// Build step: turns an 8-pixel-wide console font (PSF 1 or 2, gzip-packed) into the bitmap table of
// the window layer's own message box, printable ASCII only, one byte per glyph row.
//   boxfont_tool FONT.psf.gz OUT.inc
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

bool ReadGzip(const char* path, std::vector<uint8_t>& out) {
    gzFile f = gzopen(path, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    gzclose(f);
    return n == 0;
}

uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= d.size()) std::memcpy(&v, d.data() + at, 4);
    return v;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: boxfont_tool FONT.psf.gz OUT.inc\n");
        return 2;
    }
    std::vector<uint8_t> d;
    if (!ReadGzip(argv[1], d)) {
        std::fprintf(stderr, "boxfont_tool: cannot read %s (install console-setup-linux)\n", argv[1]);
        return 1;
    }
    size_t count = 0, glyphBytes = 0, at = 0;
    int width = 8, height = 0;
    bool table = false, psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        height = d[3];
        count = (d[2] & 1) ? 512 : 256;
        table = (d[2] & 6) != 0;
        glyphBytes = size_t(height);
        at = 4;
    } else if (d.size() >= 32 && U32(d, 0) == 0x864ab572) {
        psf2 = true;
        at = U32(d, 8);
        table = (U32(d, 12) & 1) != 0;
        count = U32(d, 16);
        glyphBytes = U32(d, 20);
        height = int(U32(d, 24));
        width = int(U32(d, 28));
    }
    if (width != 8 || height < 8 || height > 32 || glyphBytes != size_t(height) || count == 0 ||
        count > 4096 || at > d.size() || count * glyphBytes > d.size() - at) {
        std::fprintf(stderr, "boxfont_tool: %s is not an 8-pixel-wide console font\n", argv[1]);
        return 1;
    }
    const size_t glyphs = at;
    at += count * glyphBytes;
    // Code point -> glyph; without a table the glyph index is the code.
    std::map<uint32_t, size_t> unicode;
    for (size_t g = 0; table && g < count && at < d.size(); ++g) {
        bool sequence = false;
        if (psf2) {
            while (at < d.size() && d[at] != 0xff) {
                const uint8_t b = d[at];
                if (b == 0xfe) {
                    sequence = true;
                    ++at;
                    continue;
                }
                const int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : 3;
                if (at + size_t(extra) >= d.size()) break;
                uint32_t cp = extra == 0 ? b : b & (0x3f >> extra);
                for (int i = 1; i <= extra; ++i)
                    cp = cp << 6 | (d[at + size_t(i)] & 0x3f);
                at += size_t(extra) + 1;
                if (!sequence) unicode.emplace(cp, g);
            }
            ++at;
        } else {
            while (at + 1 < d.size()) {
                const uint32_t v = uint32_t(d[at]) | uint32_t(d[at + 1]) << 8;
                at += 2;
                if (v == 0xffff) break;
                if (v == 0xfffe)
                    sequence = true;
                else if (!sequence)
                    unicode.emplace(v, g);
            }
        }
    }
    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "boxfont_tool: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Generated from %s; do not edit.\n", argv[1]);
    std::fprintf(out, "constexpr int kBoxFontHeight = %d;\n", height);
    std::fprintf(out, "constexpr uint8_t kBoxFont[95][%d] = {\n", height);
    for (uint32_t code = 32; code < 127; ++code) {
        auto it = unicode.find(code);
        const size_t g = it != unicode.end() ? it->second : size_t(code);
        std::fprintf(out, "    {");
        for (int r = 0; r < height; ++r)
            std::fprintf(out, "%s0x%02x", r ? ", " : "", g < count ? d[glyphs + g * glyphBytes + size_t(r)] : 0);
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
