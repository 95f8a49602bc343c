// The Afghan block of the location cascade: generic Afghan places, and from December 1979 to
// March 1988 the place of each month of the war.
#include <functional>

#include "game/setup/cascadeblocks.h"

namespace cascade {

namespace {

// One month of the war. Each step that "returns" ends the month's steps; the row is the result.
struct AfghanWar {
    // Starts as the common row; Month's windows overwrite it, and BlockAfghanistan copies the
    // final value into the pick.
    int row = 59;
    // Set by Ret and Ret148. A helper's return leaves only the helper, so Month tests this flag
    // before it goes on to a further place.
    bool done = false;

    // Draws the base row afresh: 33 chances in 99 for row 72, otherwise 59. This discards the row
    // BlockAfghanistan drew before calling Month.
    void S() {
        row = 59;
        if (D(99) < 33) row = 72;
    }
    // Writes the flag either way, so it also clears an arid setting made earlier; A(50) gives arid
    // for draws 0 to 49 of 0 to 98.
    void A(int n) { Arid(D(99) < n ? 1 : 0); }
    void Ret() { done = true; }
    void Ret148() { row = 148, done = true; }
    // On a miss the row stays as it was, so the base row or a 239 can survive into the town.
    void Row148() {
        if (D(99) < 60) row = 148;
    }
    // d99 < 33 -> (town 4, ret); d99 > 24 -> ret; the row-148 step; town 5, the name.
    void P1(const char* town, const std::function<void()>& step148 = {},
            const std::function<void()>& after148 = {}, bool aridAtTown5 = false) {
        // The two tests use separate draws, so the town is reached in about 66/99 * 25/99, or 17
        // percent, of calls. Only that path leaves done false.
        if (D(99) < 33) return Town(4), Ret();
        if (D(99) > 24) return Ret();
        // An empty function tests false and falls back to Row148; a step passed in replaces that
        // draw completely.
        step148 ? step148() : Row148();
        // Runs after the row step, so a row set here wins over 148.
        if (after148) after148();
        if (aridAtTown5) Arid();
        Town(5), Name(town);
    }
    // As P1 with one d100 r: r < 33 -> (town 4, ret); r > 44 -> ret.
    void P2(const char* town, const std::function<void()>& after148 = {}, int drawn = -1) {
        // A caller that has already drawn passes its number in; -1 asks for a draw here. With one
        // number for both tests, only 33 to 44 go on to the town, 12 chances in 100: 20 ends with
        // town 4, 60 ends with the town density untouched.
        const int r = drawn >= 0 ? drawn : D(100);
        if (r < 33) return Town(4), Ret();
        if (r > 44) return Ret();
        Row148();
        if (after148) after148();
        Town(5), Name(town);
    }
    // Ends the month on both paths; the draw only decides whether town density 4 is set.
    void V() {
        if (D(99) > 32) return Ret();
        Town(4), Ret();
    }
    // d99 > 19 -> ret; a city of 6..10 and its names.
    void HeratCity(bool row148First) {
        // Draws 0 to 19 go on to the city. Done stays false then, so the caller can still refine
        // the name and the row.
        if (D(99) > 19) return Ret();
        Town(6 + D(5));
        if (row148First) row = 148;
        Name("Herat City");
    }
    // Both paths finish on row 148; the draw only chooses whether the new name replaces the
    // current one.
    void IslamQata148() {
        if (D(99) > 29) return Ret148();
        Name("Islam Qata City, Herat Province"), Ret148();
    }
    // Khost, then Gardez and Zawahr or Gardez alone.
    void Khost(bool zawahr) {
        if (D(99) > 19) return Ret();
        Town(6 + D(5)), Name("Khost City, Paktia Province");
        if (zawahr) {
            // The second draw can overwrite this name. Once the city is reached, Zawahr comes out
            // in 1/3 of cases, Gardez in 1/3 * 2/3 = 2/9, and Khost stays in the remaining 4/9.
            if (D(99) < 33) Name("Gardez City, Paktia Province");
            if (D(99) > 32) return Ret148();
            Name("Zawahr City, Paktia Province"), Ret148();
        } else {
            if (D(99) > 32) return Ret148();
            Name("Gardez City, Paktia Province"), Ret148();
        }
    }
    void Month();
};

// Both end months count, which is why a single month is written with the same month and year
// twice.
bool W(int m1, int y1, int m2, int y2) {
    return Date(m1, y1, m2, y2);
}

// The first window that matches decides, and at most one runs. A month in no window, such as July
// 1986, changes nothing, so the row, name and options set by BlockAfghanistan stand.
void AfghanWar::Month() {
    // Sets the row and clears arid together, so it has to come after A or the arid draw would undo
    // it.
    auto noArid239 = [this] { row = 239, Arid(0); };
    if (W(12, 1979, 12, 1979)) {
        if (D(2) == 1) {
            Town(6 + D(4)), row = 19;
            if (D(99) < 60) row = 231;
            Name("Kabul"), Savannah(), Ret();
        } else {
            Town(3), row = 59;
            if (D(99) < 33) row = 72;
            // Drawn last, so it overrides the two rows above: 239 in 60 percent, 59 in about 27
            // and 72 in about 13.
            if (D(100) < 60) row = 239;
            Name("Salang Tunnel Area");
        }
    } else if (W(1, 1980, 1, 1980)) {
        Town(6 + D(4)), Name("Kandahar");
        row = D(99) > 59 ? 12 : 231;
    } else if (W(2, 1980, 2, 1980)) {
        S();
        if (D(100) < 60) row = 239;
        Name("Kunar Valley");
        // The steps narrow from valley to town to Shindand, each behind its own draw; an early
        // return keeps the last name stored.
        if (D(99) < 33) return Town(4), Ret();
        if (D(99) > 14) return Ret();
        Town(5), Name("Kunar Valley (Town)");
        if (D(99) > 14) return Ret148();
        Name("Shindand"), Ret148();
    } else if (W(3, 1980, 3, 1980)) {
        S(), A(50), Name("Paktia Province");
        if (D(99) < 33) return Town(4), Ret();
        if (D(99) > 14) return Ret();
        Town(5), Name("Paktia Province (Town)");
        if (D(99) > 32) return Ret148();
        Town(6 + D(5)), Name("Khost City"), Ret148();
    } else if (W(4, 1980, 5, 1980)) {
        S(), A(60), Name("Pandshir Valley"), P1("Pandshir Valley (Town)");
    } else if (W(6, 1980, 8, 1980)) {
        S(), A(80), Name("Ghazni Province"), P2("Ghazni Province (Town)");
    } else if (W(9, 1980, 10, 1980)) {
        S(), A(50), Name("Pandshir I Operation"), P1("Pandshir I - Town");
    } else if (W(11, 1980, 12, 1980)) {
        S(), A(50), Name("Lowgar Valley Offensive");
        if (D(100) < 60) noArid239();
        P2("Lowgar Valley (Town)", [this] {
            if (D(99) < 50) row = 231;
        });
    } else if (W(1, 1981, 3, 1981)) {
        // The window spans three months, but row 239 and the forced row 231 below belong to
        // January alone.
        const bool january = W(1, 1981, 1, 1981);
        S(), A(50), Name("Kandahar Province");
        if (january && D(100) < 60) noArid239();
        P2("Kandahar Province (Town)", [this, january] {
            if (january) row = 231, Arid(0);
        });
        // Without this test a run that P2 ended at town density 4 could still be turned into
        // Kandahar City.
        if (done) return;
        if (D(99) > 14) return Ret();
        Town(6 + D(4)), Name("Kandahar City"), Ret148();
    } else if (W(4, 1981, 4, 1981)) {
        S(), A(50), Name("Pandshir III Operation"), P1("Pandshir III - Town");
    } else if (W(5, 1981, 5, 1981)) {
        S(), A(50), Name("Kandahar Province"), P2("Kandahar Province (Town)");
        if (done) return;
        if (D(99) > 14) return Ret();
        Arid(), Town(6 + D(4)), Name("Kandahar City"), Ret148();
    } else if (W(6, 1981, 7, 1981)) {
        S(), A(50), Name("Nangarhar Province"), P2("Nangarhar Province (Town)");
        if (done) return;
        if (D(99) > 14) return Ret();
        Town(6 + D(4)), Name("Jalalabad City"), Arid(), Ret148();
    } else if (W(8, 1981, 8, 1981)) {
        S(), A(50), Name("Pandshir IV Operation"), P1("Pandshir IV - Town");
    } else if (W(9, 1981, 9, 1981)) {
        S(), A(50), Name("Farah Province"), P1("Farah Province - Town");
        if (done) return;
        if (D(99) > 19) return Ret();
        Town(6 + D(5)), Name("Farah City"), Arid(0), Ret148();
    } else if (W(10, 1981, 11, 1981)) {
        // Used after the row-148 step both for the town and for the city, so in a third of cases
        // 231 replaces the row and arid is cleared.
        auto hills231 = [this] {
            if (D(99) < 33) row = 231, Arid(0);
        };
        S(), A(50), Name("Herat Province");
        if (D(100) < 60) noArid239();
        P1("Herat Province - Town", {}, hills231);
        if (done) return;
        HeratCity(true);
        if (done) return;
        hills231();
        Name("Herat City");
        // Both ends use Ret, not IslamQata148, because Ret148 would write 148 over a 231 set by
        // hills231.
        if (D(99) > 29) return Ret();
        Name("Islam Qata City, Herat Province"), Ret();
    } else if (W(12, 1981, 12, 1981)) {
        S(), A(50), Name("Nangarhar Province");
        if (D(100) < 60) row = 239;
        // Takes the place of Row148, so the town gets row 220 or keeps its earlier row; 148 comes
        // only with Jalalabad City below.
        P1("Nangarhar Province - Town", [this] {
            if (D(99) < 60) row = 220, Arid(0);
        });
        if (done) return;
        if (D(99) > 19) return Ret();
        Town(6 + D(5)), Name("Jalalabad City"), Arid(), Ret148();
    } else if (W(1, 1982, 1, 1982)) {
        S(), A(50);
        if (D(100) < 60) noArid239();
        Name("Herat Province");
        P1("Herat Province - Town", [this] {
            if (D(99) < 60) row = 220, Arid(1);
        });
        if (done) return;
        HeratCity(false);
        if (done) return;
        IslamQata148();
    } else if (W(2, 1982, 2, 1982)) {
        Town(6 + D(5)), Name("Kandahar City"), Arid(), Ret148();
    } else if (W(3, 1982, 4, 1982)) {
        S(), A(50), Name("Kandahar Province"), P2("Kandahar Province (Town)");
        if (done) return;
        if (D(99) < 15) row = 148, Town(6 + D(4)), Name("Kandahar City");
        // Reached only when P2 got as far as the town, so town and city are both arid whatever
        // A(50) drew.
        Arid();
    } else if (W(5, 1982, 6, 1982)) {
        S(), A(50), Name("Pandshir V Operation"), P1("Pandshir V - Town");
        if (done) return;
        Arid();
    } else if (W(7, 1982, 7, 1982)) {
        S(), Name("Paghman Hills"), Arid(), V();
    } else if (W(8, 1982, 10, 1982)) {
        S(), A(50), Name("Pandshir VI Operation"), P1("Pandshir VI - Town");
    } else if (W(11, 1982, 12, 1982)) {
        S(), A(50), Name("Laghman Valley");
        if (D(99) > 32) return Ret();
        Arid(), Town(4);
    } else if (W(1, 1983, 3, 1983)) {
        // The steps of S written out with the arid draw between them; calling S instead would
        // change which random number each test gets.
        row = 59;
        A(50);
        if (D(99) < 33) row = 72;
        if (D(100) < 60) noArid239();
        Name("Lowgar Valley"), V();
    } else if (W(4, 1983, 5, 1983)) {
        S(), A(50), Name("Herat Province"), P1("Herat Province - Town", {}, {}, true);
        if (done) return;
        HeratCity(false);
        if (done) return;
        IslamQata148();
    } else if (W(6, 1983, 7, 1983)) {
        S(), Arid(), Name("Ghazni Province"), P2("Ghazni Province (Town)");
    } else if (W(8, 1983, 10, 1983)) {
        S(), Name("Paktia Province");
        // Both numbers are drawn before any branch. r splits as in P2, and s sets arid only on the
        // two early ends: r = 20, s = 30 gives arid with town density 4, while r = 40 ignores s
        // and is always arid.
        const int r = D(100);
        const int s = D(99);
        if (r < 33) {
            if (s < 50) Arid();
            return Town(4), Ret();
        }
        if (r > 44) {
            if (s < 50) Arid();
            return Ret();
        }
        Arid();
        Row148();
        Town(5), Name("Paktia Province (Town)");
        Khost(false);
    } else if (W(11, 1983, 3, 1984)) {
        Arid(0), Name("Shomali Valley");
        if (D(99) <= 32) Town(4);
        row = 239, Ret();
    } else if (W(4, 1984, 5, 1984)) {
        S(), A(50), Name("Pandshir VII Operation");
        // Unlike P1, the low draw does not end here: it sets town density 4 and may go on to
        // rename the valley, twice at most.
        if (D(99) > 32) {
            if (D(99) > 24) return Ret();
            Arid();
            Row148();
            return Town(5), Name("Pandshir VII - Town"), Ret();
        }
        Town(4);
        if (D(99) > 44) return Ret();
        Name("Alishang Valley");
        if (D(99) > 44) return Ret();
        Name("Andarab Valley");
    } else if (W(6, 1984, 6, 1984)) {
        S(), Arid(0), Savannah(), Name("Herat Province"), P1("Herat Province - Town");
        if (done) return;
        HeratCity(false);
        if (done) return;
        IslamQata148();
    } else if (W(7, 1984, 7, 1984)) {
        S(), A(50), Name("Shomali Valley");
        if (D(99) < 40) Name("Lowgar Valley");
        V();
    } else if (W(8, 1984, 8, 1984)) {
        S(), A(50), Name("Paktia Province"), P2("Paktia Province (Town)");
        if (done) return;
        if (D(99) > 19) return Ret();
        Town(6 + D(5)), Name("Khost City, Paktia Province");
        if (D(99) > 32) return Ret148();
        // Written out instead of calling Khost(false), because the Gardez case also clears arid
        // and sets savannah.
        Name("Gardez City, Paktia Province"), Arid(0), Savannah(), Ret148();
    } else if (W(9, 1984, 9, 1984)) {
        S(), A(50), Name("Pandshir VIII Operation"), P1("Pandshir VIII - Town");
    } else if (W(10, 1984, 10, 1984)) {
        S(), A(50), Name("Herat Province"), P1("Herat Province - Town");
        if (done) return;
        HeratCity(false);
        if (done) return;
        IslamQata148();
    } else if (W(11, 1984, 11, 1984)) {
        S(), A(50);
        if (D(100) < 60) noArid239();
        Name("Paktia Province"), P2("Paktia Province (Town)");
        if (done) return;
        Khost(false);
    } else if (W(12, 1984, 3, 1985)) {
        S();
        // The draw is made in every month of the window, but only December and January can take
        // row 239. In that case A is skipped and the arid flag stays as it was.
        if (D(100) < 60 && W(12, 1984, 1, 1985))
            row = 239;
        else
            A(50);
        Name("Kunar Valley"), V();
    } else if (W(4, 1985, 4, 1985)) {
        S(), A(50), Name("Maidan Valley"), V();
    } else if (W(5, 1985, 5, 1985)) {
        S(), A(50), Name("Kunar");
        if (D(99) > 32) return Ret();
        Town(4);
        if (D(99) > 19) return Ret();
        Town(5 + D(5)), Name("Asadabad City, Kunar Province"), Arid();
    } else if (W(6, 1985, 6, 1985)) {
        S(), A(50), Name("Pandshir IX Operation"), P1("Pandshir IX - Town");
    } else if (W(7, 1985, 7, 1985)) {
        S(), Name("Kandahar Province");
        // Drawn ahead of the arid draw and handed to P2, which then makes no draw of its own for
        // the split.
        const int r = D(100);
        A(50);
        P2("Kandahar Province (Town)", {}, r);
        if (done) return;
        if (D(99) > 14) return Ret();
        Town(6 + D(4)), Name("Kandahar City"), Ret148();
    } else if (W(8, 1985, 10, 1985) || W(4, 1986, 4, 1986) || W(5, 1987, 6, 1987)) {
        S(), Name("Paktia Province"), A(50), P2("Paktia Province (Town)");
        if (done) return;
        Khost(true);
    } else if (W(3, 1986, 3, 1986)) {
        // No S here, so the row is the one BlockAfghanistan drew, 59 or 72.
        Town(5), Name("Andkhoy"), Arid();
    } else if (W(5, 1986, 5, 1986)) {
        Town(4), Name("Arghandab Area"), A(50);
    } else if (W(6, 1986, 6, 1986)) {
        Town(4), Name("Khejob Valley"), A(50);
    } else if (W(8, 1986, 8, 1986)) {
        Town(4), Name("Lowgar Valley"), A(50);
    } else if (W(11, 1986, 12, 1986)) {
        if (D(100) < 70) row = 239;
        Name("Naizan Valley"), Arid(0);
    } else if (W(11, 1987, 1, 1988)) {
        S(), A(50);
        if (D(100) < 70) noArid239();
        Name("Operation Magistral (Paktia)");
        // Runs after Row148, so in 70 of 100 cases the town ends on row 231 without arid, whatever
        // that step chose.
        P2("Paktia Province (Town)", [this] {
            if (D(100) < 70) row = 231, Arid(0);
        });
        if (done) return;
        Khost(true);
    } else if (W(3, 1988, 3, 1988)) {
        Town(5), Name("Urgun, Paktia Province"), Arid();
    }
}

} // namespace

// Returns true on every path, so the picker takes this choice at once. Outside the war dates it
// picks a generic place itself; inside them it hands over to AfghanWar.
bool BlockAfghanistan(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(1), Town(0), Name("Afghanistan"), p.row = 59, FieldsA(), Rail(0);
    if (!Date(12, 1979, 3, 1988)) {
        // Draws 90 to 98, 9 chances in 99, keep the plain defaults set above.
        if (D(99) > 89) return p.row = 59, true;
        p.row = 59;
        if (D(99) < 33) p.row = 72;
        Arid(D(99) < 50 ? 1 : 0);
        if (D(99) < 30) {
            p.row = 74, Name("Afghanistan (green zone)"), Arid(), Town(3);
            // The later draw wins: density 5 in 20 of 99 cases, 4 in about 27 percent, and 3
            // otherwise.
            if (D(99) < 33) Town(4);
            if (D(99) < 20) Town(5);
            SetSavannahInSummer();
            AltBuildings(1);
            D(99); // drawn and not used
            return true;
        }
        // From here each return keeps what is set so far: 30 in 99 get density 3, 70 in 100 of
        // those become villages, and half of those a town.
        if (D(99) > 29) return true;
        Town(3);
        if (D(100) > 69) return true;
        Town(4), Name("Afghanistan (villages)");
        if (D(99) < 45) Arid();
        if (D(99) > 49) return true;
        Town(5), Name("Afghanistan (town)"), Arid();
        return true;
    }
    AfghanWar war;
    war.row = 59;
    // The commas make this one statement, so all four settings hang on the draw. Months that call
    // S redraw the row, but savannah, and arid where the month leaves it alone, carry over.
    if (D(99) < 33) war.row = 72, Name("Afghanistan"), Arid(), Savannah(0);
    war.Month();
    p.row = war.row;
    return true;
}

} // namespace cascade
