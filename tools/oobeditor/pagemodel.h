// What a record page of the main window shows, held without a window: the text, ink and state of
// each edit box and label, and the preview pictures. The page code fills and reads these; the forms
// draw them and hand typed text back, so the pages are driven the same way by a window and a test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/oobeditor/pictures.h"

namespace oobeditor {

// The inks of the pages: the window text colour of normal boxes, navy of normal labels, blue for a
// notable value, red for a warning on a unit, maroon for a formation of another nation and the
// errors of formation slots.
enum class Ink : uint8_t { WindowText, Navy, Blue, Red, Maroon };

struct EditBox {
    std::string text;
    Ink ink = Ink::WindowText;
    bool enabled = true;
    bool emphasised = false; // bold and underlined
};

struct TextLabel {
    std::string text;
    Ink ink = Ink::Navy;
    bool visible = true;
};

struct PreviewImage {
    Picture picture;
    bool visible = false;
    uint32_t version = 0; // counts every change, so a window redraws a picture only when it changed
    void Show(Picture p) {
        picture = std::move(p);
        visible = true;
        ++version;
    }
    void Hide() {
        if (visible) ++version;
        visible = false;
    }
};

// A box of a page as the window lays it out and the store reads it: its control name, the caption
// beside it (empty where a column heading names it), how many characters it accepts (0: any) and
// the bounds the store applies.
struct BoxSpec {
    const char* name;
    const char* caption;
    int maxChars;
    int min, max;
};

// A box's text as a whole number, as the change handlers and checks read it: blanks around it are
// ignored, then an optional sign and digits that fit an int. Nothing for any other text.
std::optional<int> ReadBoxNumber(const std::string& text);

// The text a box holds after text is put into it: cut to the box's length.
std::string FitBox(const BoxSpec& spec, const std::string& text);

// "Unit 007", "Weapon 042": a caption and a slot number with three digits.
std::string NumberedCaption(const char* caption, int slot);

// The caption of the application's own boxes (number conversion errors).
inline constexpr const char* kApplicationTitle = "Oobsmith - WinTRV V 1";

} // namespace oobeditor
