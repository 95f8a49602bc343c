/*
 * Turns the plain-text purchase lists into numbers. A lookup goes through three files: the index
 * gives a set for the enemy nation, the set file gives a list id for the battle date, and
 * ReadPickList lays that list over the defaults. All three read through IntReader, which stops for
 * good at the first bad token, so the callers decide what a short file means by what they had
 * stored before.
 */
#include "game/ai/picklist.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "game/shell/random.h"
#include "platform/winsys/files.h"

namespace {

constexpr int kMaxSetGroups = 300;

// Decimal integers separated by white space, read one at a time as a C stream reader would: a
// token that is no integer (or does not fit 32 bits) ends the reading for good.
class IntReader {
  public:
    // Closing is left to the unique_ptr, so every return path of a lookup releases the file.
    explicit IntReader(const std::string& path) : file_(winsys::OpenFile(path, "rb"), &std::fclose) {
        if (!file_) file_.reset();
    }
    bool IsOpen() const { return file_ != nullptr; }
    // On failure the value is left untouched, and the callers build on that: a list entry keeps
    // its default and a date group keeps its earlier fields. The end of the file fails like a bad
    // token.
    bool Next(int32_t& value) {
        if (failed_ || !file_) return false;
        int c;
        do {
            c = std::fgetc(file_.get());
        } while (c != EOF && std::isspace(c));
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = std::fgetc(file_.get());
        }
        // A digit must follow the sign directly, so "- 5" ends the reading.
        if (c == EOF || !std::isdigit(c)) return Fail();
        int64_t v = 0;
        while (c != EOF && std::isdigit(c)) {
            v = v * 10 + (c - '0');
            // Checked after each digit, so v cannot overflow 64 bits however long the token is.
            // One more than INT32_MAX is let through here because -2147483648 is valid; the
            // positive 2147483648 is refused below.
            if (v > int64_t(INT32_MAX) + 1) return Fail();
            c = std::fgetc(file_.get());
        }
        // Puts the ending character back for the next call: "12x" gives 12 first, and the x then
        // fails.
        if (c != EOF) std::ungetc(c, file_.get());
        if (negative) v = -v;
        if (v > INT32_MAX || v < INT32_MIN) return Fail();
        value = int32_t(v);
        return true;
    }

  private:
    bool Fail() {
        failed_ = true;
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file_;
    bool failed_ = false;
};

std::string Name(const char* format, int a, int b) {
    char name[80];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

// Saturates instead of wrapping, so a year of 70000 in a file becomes 32767 and stays a late date.
int16_t ToI16(int32_t v) {
    return int16_t(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

// Shifts from the array's base 0 to the list's base 1: values[0] becomes list[1].
PickList FromValues(const int32_t (&values)[kPickListParams]) {
    PickList list;
    for (int n = 1; n <= kPickListParams; ++n)
        list[n] = values[n - 1];
    return list;
}

// Position alone decides which parameter a number belongs to, so adding or dropping one shifts all
// that follow; the row comments give the numbering.
constexpr int32_t kDefaults[kPickListParams] = {
    1,  6,   7,    1600, 20,   0,    0,  0,  39,   4,   // 1..10
    0,  0,   0,    0,    0,    0,    37, 63, 41,   65,  // 11..20
    0,  4,   43,   0,    2500, 10,   2,  30, 33,   18,  // 21..30
    0,  19,  0,    20,   29,   0,    20, 49, 55,   600, // 31..40
    50, 56,  1000, 51,   57,   1500, 47, 53, 1500, 0,   // 41..50
    0,  0,   0,    0,    0,    0,    0,  0,  0,    0,   // 51..60
    0,  0,   0,    0,    9,    300,  0,  0,  0,    0,   // 61..70
    0,  0,   2,    850,  0,    0,    0,  0,  0,    0,   // 71..80
    0,  15,  0,    0,    0,    0,    0,  0,  150,  150, // 81..90
    31, 0,   0,    0,    81,   0,    0,  0,  34,   0,   // 91..100
    17, 500, 0,    0,    0,    0,    0,  0,  0,    80,  // 101..110
    0,  46,  45,   0,    30,   35,   0,  8,  16,   0,   // 111..120
    0,  0,   30,   60,   0,    0,    3,  21, 0,    300, // 121..130
    0,  0,   0,    0,    0,    0,    0,  0,  0,    2,   // 131..140
    32, 0,   42,   0,    0,    0,                       // 141..146
};

constexpr int32_t kBuiltIn[kPickListParams] = {
    6,   503, 31,  1000, 20,  0,    0,   0,   501, 519, // 1..10
    520, 750, 70,  0,    0,   0,    519, 125, 500, 23,  // 11..20
    0,   2,   0,   0,    0,   0,    0,   216, 241, 241, // 21..30
    0,   0,   0,   0,    504, 500,  0,   0,   0,   0,   // 31..40
    0,   0,   0,   0,    0,   0,    0,   0,   0,   0,   // 41..50
    0,   0,   0,   0,    0,   0,    0,   0,   0,   183, // 51..60
    200, 0,   0,   0,    26,  1000, 0,   0,   0,   0,   // 61..70
    0,   0,   0,   0,    0,   0,    0,   0,   0,   0,   // 71..80
    0,   183, 0,   0,    0,   0,    0,   0,   150, 150, // 81..90
    226, 225, 231, 266,  81,  171,  0,   0,   236, 234, // 91..100
    262, 500, 0,   0,    0,   0,    0,   0,   0,   0,   // 101..110
    0,   0,   0,   0,    0,   175,  206, 513, 511, 509, // 111..120
    509, 60,  70,  60,   60,  60,   6,   505, 517, 300, // 121..130
    0,   0,   0,   505,  516, 0,    0,   0,   0,   5,   // 131..140
    103, 0,   206, 0,    0,   0,                        // 141..146
};

} // namespace

std::string PickListIndexPath(int16_t nation) {
    return Name("game data/picklists/PK2%3.3d00.dat", nation, 0);
}
// The widths are minimums: set 12 is written 012, while set 1234 takes four digits and lengthens
// the name.
std::string PickListSetPath(int16_t nation, uint16_t set) {
    return Name("game data/picklists/PK%3.3d%3.3d.dat", nation, set);
}
std::string PickListPath(int16_t nation, uint16_t id) {
    return Name("game data/picklists/P%3.3d%4.4d.dat", nation, id);
}

uint16_t LookUpPickListSet(int16_t nation, int16_t enemy) {
    if (nation < 1 || nation > 99 || enemy < 1 || enemy > 99) return 0;
    IntReader in(PickListIndexPath(nation));
    if (!in.IsOpen()) return 0;
    int32_t last = 0, v = 0;
    // Reads up to the enemy's place and keeps the last number read, so a file of 10 entries
    // answers enemy 12 with its tenth. An empty file gives 0.
    for (int n = 0; n < enemy && in.Next(v); ++n)
        last = v;
    return uint16_t(last);
}

uint16_t LookUpPickListId(int16_t nation, int16_t enemy) {
    // A failed lookup gives set 0, which is still tried as a file name before the answer falls
    // back to 1.
    const uint16_t set = LookUpPickListSet(nation, enemy);
    IntReader in(PickListSetPath(nation, set));
    if (!in.IsOpen()) return 1;
    // Kept outside the loop so that an incomplete last group inherits what it lacks: after "1 96
    // 12 99 3", a final "1 90 12" counts as 1 90 12 99 3.
    int32_t g[5] = {46, 1, 12, 120, -1};
    for (int n = 0; n < kMaxSetGroups; ++n) {
        if (!in.Next(g[0])) break;
        for (int i = 1; i < 5 && in.Next(g[i]); ++i) {
        }
        // Groups are tested in file order and the first that holds the date wins, so overlapping
        // ranges depend on their order.
        if (IsDateInRange(ToI16(g[0]), ToI16(g[1]), ToI16(g[2]), ToI16(g[3]))) return uint16_t(g[4]);
    }
    return 1;
}

const PickList& DefaultPickList() {
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    static const PickList list = FromValues(kDefaults);
    return list;
}

const PickList& BuiltInPickList() {
    static const PickList list = FromValues(kBuiltIn);
    return list;
}

PickList ReadPickList(int16_t nation, uint16_t id) {
    // Works on a copy, which leaves the shared defaults unchanged.
    PickList list = DefaultPickList();
    IntReader in(PickListPath(nation, id));
    int32_t v = 0;
    for (int n = 1; n <= kPickListParams && in.Next(v); ++n)
        list[n] = v;
    return list;
}
