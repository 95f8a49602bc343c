/*
 * Converts between typed text and the values the pages hold, keeping no state, so the functions
 * can be called in any order.
 */
#include "tools/oobeditor/pagemodel.h"

#include <cstdio>

namespace oobeditor {

std::optional<int> ReadBoxNumber(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == end) return std::nullopt;
    long long n = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        n = n * 10 + (text[i] - '0');
        // Testing after each digit keeps n from overflowing however long the text is. The bound is
        // one above the largest int so that -2147483648 passes; the positive limit waits until the
        // sign is applied.
        if (n > 2147483648LL) return std::nullopt;
    }
    if (negative) n = -n;
    if (n > 2147483647LL) return std::nullopt;
    return int(n);
}

std::string FitBox(const BoxSpec& spec, const std::string& text) {
    if (spec.maxChars > 0 && text.size() > size_t(spec.maxChars))
        return text.substr(0, size_t(spec.maxChars));
    return text;
}

std::string NumberedCaption(const char* caption, int slot) {
    char s[48];
    std::snprintf(s, sizeof s, "%s %.3d", caption, slot);
    return s;
}

} // namespace oobeditor
