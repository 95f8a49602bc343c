// libFuzzer target of the shape editor's text files: its settings file and the palette text files.
// The first byte picks the kind (even: settings, odd: palette), the rest is the file. Whatever the
// file holds: settings whose flag is set write and read back as the same settings, and the names they
// hold are single lines; a palette changes only the entries its count and its lines reach.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "testkit/fuzz/fuzzkit.h"
#include "tools/shapeeditor/settings.h"

using namespace shapeeditor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string path = fuzzkit::InWork("text.txt");
    fuzzkit::WriteFile(path, data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        const EditorSettings s = ReadEditorSettings(path);
        if (s.flag == 0) return 0;
        for (const std::string* name : {&s.startPalette, &s.secondPalette})
            if (name->find_first_of("\r\n") != std::string::npos) __builtin_trap();
        const std::string again = fuzzkit::InWork("again.cfg");
        if (!WriteEditorSettings(again, s)) __builtin_trap();
        const EditorSettings t = ReadEditorSettings(again);
        if (t.flag != s.flag || t.startPalette != s.startPalette || t.secondPalette != s.secondPalette ||
            t.places != s.places)
            __builtin_trap();
        return 0;
    }
    // Lines 1 and 2 are no entries, line 3 the count; so at most the lines after the third change.
    std::array<Rgb, 256> palette;
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {uint8_t(i), 7, uint8_t(255 - i)};
    const std::array<Rgb, 256> before = palette;
    if (!ReadPaletteText(path, palette)) return 0;
    size_t lines = 0;
    for (size_t i = 1; i < size; ++i)
        lines += data[i] == '\n';
    lines += size > 1 && data[size - 1] != '\n';
    for (size_t i = 0; i < palette.size(); ++i)
        if (i + 3 >= lines && !(palette[i] == before[i])) __builtin_trap();
    return 0;
}
