/*
 * Turns numbers into the texts that the calculator's grids hold, and reads them back. Each parser
 * first lets NumberPart settle the syntax and then gives the trimmed part to from_chars, so no
 * locale plays a role and the caller's value is written only on success. The grid checks its own
 * indexes: a cell outside it reads as empty, and a write there is dropped.
 */
#include "tools/unitcost/costtext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace unitcost {

const std::string& TextGrid::Cell(int row, int column) const {
    static const std::string kEmpty;
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return kEmpty;
    return cells_[size_t(row) * size_t(columns_) + size_t(column)];
}

void TextGrid::Set(int row, int column, std::string text) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
    cells_[size_t(row) * size_t(columns_) + size_t(column)] = std::move(text);
}

// A negative zero also equals 0 and so gives "0" without a sign.
std::string FloatText(double value) {
    if (value == 0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Fifteen significant digits, rounded once; to_chars ignores the locale, so a window running
    // in a locale with a decimal comma writes the same texts.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    if (ec != std::errc()) return "0";
    *end = 0;
    const char* p = buf;
    std::string out;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    // to_chars writes at least two exponent digits, as in "e-06", and atoi reads that as -6.
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
        return out;
    }
    // 0.0004 has exponent -4 and the digit 4, so three zeros follow the point.
    if (exponent < 0) return out + "0." + std::string(size_t(-exponent - 1), '0') + digits;
    const size_t whole = size_t(exponent) + 1;
    // 120 has the digits "12" and three whole places, so one stripped zero is put back.
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The number part without its blanks, when it is one: [sign] digits [. digits] [e [sign] digits],
// with a digit before or after the point.
bool NumberPart(const std::string& text, bool allowFraction, std::string& number) {
    size_t a = 0, b = text.size();
    while (a < b && IsBlank(text[a]))
        ++a;
    while (b > a && IsBlank(text[b - 1]))
        --b;
    number = text.substr(a, b - a);
    size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    size_t digits = 0;
    while (i < number.size() && number[i] >= '0' && number[i] <= '9')
        ++i, ++digits;
    if (allowFraction && i < number.size() && number[i] == '.') {
        ++i;
        while (i < number.size() && number[i] >= '0' && number[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (allowFraction && i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < number.size() && number[i] >= '0' && number[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything left over fails, such as the comma in "1,5" or a blank inside the number.
    return i == number.size();
}

template <typename T> bool ParseReal(const std::string& text, T& value) {
    std::string number;
    if (!NumberPart(text, true, number)) return false;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    const bool negative = *first == '-';
    // from_chars takes no leading plus, so the sign is removed here and a minus is applied
    // afterwards. NumberPart guarantees at least one digit, so reading the first character is
    // valid.
    if (*first == '+' || *first == '-') ++first;
    T v{};
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // A number too large for T fails here, even though its syntax is right.
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

} // namespace

bool ParseFloat(const std::string& text, double& value) {
    return ParseReal(text, value);
}

// Reads straight into a float, so the text is rounded once and not first to a double.
bool ParseSingle(const std::string& text, float& value) {
    return ParseReal(text, value);
}

bool ParseInt(const std::string& text, int32_t& value) {
    std::string number;
    if (!NumberPart(text, false, number)) return false;
    const char* first = number.data();
    // Only a plus is skipped. The minus stays for from_chars, so that -2147483648 fits, while
    // 2147483648 fails.
    if (*first == '+') ++first;
    int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), v);
    if (ec != std::errc() || ptr != number.data() + number.size()) return false;
    value = v;
    return true;
}

std::string NameText(const char* field) {
    // A name that fills all 15 bytes has no terminator, so the length is capped.
    return std::string(field, strnlen(field, 15));
}

std::string Trimmed(const std::string& text) {
    size_t a = 0, b = text.size();
    // Control characters such as CR count as blanks too. The unsigned cast keeps bytes from 0x80
    // up, which would be negative in a signed char.
    while (a < b && static_cast<unsigned char>(text[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(text[b - 1]) <= ' ')
        --b;
    return text.substr(a, b - a);
}

} // namespace unitcost
