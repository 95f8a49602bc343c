// The Iran-Iraq war picker: a place by the month of the war from September 1980 to July 1988.
#include "game/setup/cascade.h"

using namespace cascade;

namespace {

// State of one pick. row is the result, and 0 means that no month has matched; a is drawn once and
// splits many months into two outcomes. Town, name and railway go through the cascade helpers
// instead. The order of draws matters, because scripted tests replay it.
struct War {
    int row = 0;
    int a = 0; // the picker's opening roll
    // Both ends are included: Window(10, 1980, 10, 1980) covers exactly October 1980.
    bool Window(int m1, int y1, int m2, int y2) const { return Date(m1, y1, m2, y2); }
    // Replaces the row and, with the argument 0, also turns on the arid flag and the alternative
    // building style.
    void M() { row = PickMiddleEastDesertRow(0); }
    // D(99) runs from 0 to 98, so row 71 takes over on 61 to 98, 38 chances in 99; otherwise the
    // row stays.
    void G() {
        if (D(99) > 60) row = 71;
    }
    // Discards the row the month chose: 250 comes first, and 38 chances in 99 draw a new desert
    // row with a town of 1 to 3 in place of 1 to 2. The comma keeps M and Town under the same if.
    void Op(const char* name) {
        row = 250;
        Town(D1(2));
        if (D(99) > 60) M(), Town(D1(3));
        Name(name);
    }
    // Unlike Op, this keeps the month's row unless the first roll is 67 to 98, so the caller must
    // have set row before. The later roll may still replace it with a new desert row.
    void OpX(const char* name) {
        if (D(99) > 66) row = 250;
        Town(D1(2));
        if (D(99) > 60) M(), Town(D1(3));
        Name(name);
    }
    void Near(const char* name) {
        Town(4);
        if (D(99) > 66) Town(5);
        Name(name);
    }
    // town 4; d99 > 75 -> town 5
    void Town4Or5() {
        Town(4);
        if (D(99) > 75) Town(5);
    }
    // d99 > 50 -> row 250, then Near(name)
    void MaybeRow250Near(const char* name) {
        if (D(99) > 50) row = 250;
        Near(name);
    }
    void Months();
};

// The windows do not overlap, so at most one branch runs. Months between them, such as April 1981,
// leave row at 0 for the fallback in PickIranIraqWarLocation; a new branch must therefore set a
// row other than 0.
void War::Months() {
    if (Window(9, 1980, 9, 1980)) {
        // G rolls even when the next branch overrides its row with 250. Skipping it there would
        // shift the draws that follow.
        row = 192, G();
        if (a < 80) {
            row = 250, Town(1), Name("Khuzestan province, Iran");
        } else {
            Town4Or5();
            Name(D(99) < 51 ? "Near Susangerd, Iran" : "Near Ahvaz, Iran");
        }
    } else if (Window(10, 1980, 10, 1980)) {
        row = 192;
        if (D(99) > 40) row = 71;
        Town(12), Name("Khorramshahr, Iran");
    } else if (Window(11, 1980, 12, 1980)) {
        row = 192, G();
        if (a < 50) {
            row = 250, Town(1), Name("Near Abadan, Iran");
        } else {
            Town4Or5();
            Name(D(99) < 51 ? "Near Dezful, Iran" : "Near Ahvaz, Iran");
        }
    } else if (Window(1, 1981, 3, 1981)) {
        M(), G();
        if (a < 50)
            Town4Or5(), Name("Near Susangerd, Iran");
        else
            row = 71, Town(9), Name("Susangerd, Iran");
    } else if (Window(5, 1981, 6, 1981)) {
        M(), G();
        if (a < 50)
            Town4Or5(), Name("Near Dehloran, Iran");
        else
            row = 71, Town(9), Name("Quasr-e-Shirin, Iran");
    } else if (Window(9, 1981, 9, 1981)) {
        M(), G();
        // From 50 up, this month sets no name, so the plain Iran written before Months was called
        // remains.
        if (a < 50)
            Town4Or5(), Name("Near Abadan, Iran");
        else
            row = 250, Town(1);
    } else if (Window(11, 1981, 12, 1981)) {
        M(), G();
        if (a < 50) {
            row = 72, Name("Near Quasr-e Shirin, Iran"), Town(4);
            // Row, town and name change together on 67 to 98, so Bostan never appears with row 72
            // or town 4.
            if (D(99) > 66) row = 192, Town(5), Name("Bostan, Iran");
        } else {
            Town(1), Name("Op. Jerusalem Way");
        }
    } else if (Window(3, 1982, 3, 1982)) {
        M();
        if (a < 50) {
            row = 72, Name("Near Dezful, Iran"), Town(4);
            if (D(99) > 75) row = 192, Town(5), Name("Bostan, Iran");
        } else {
            Town(D1(2)), Name("Op. Undeniable Victory");
        }
    } else if (Window(5, 1982, 5, 1982)) {
        M(), G();
        if (a < 60)
            row = 250, Town(D1(3)), Name("Operation Jerusalem");
        else
            Town4Or5(), Name("Near Khorramshahr, Iran");
    } else if (Window(7, 1982, 8, 1982)) {
        M(), G();
        if (a < 60) {
            row = 250, Town(1);
            if (D(99) > 60) M(), Town(D1(3));
            Name("Operation Ramadan");
        } else {
            Near("Near Basra, Iraq");
        }
    } else if (Window(10, 1982, 10, 1982)) {
        M(), G();
        a < 60 ? Op("Op Muslim Ibn Aqil") : Near("Near Mandali, Iraq");
    } else if (Window(11, 1982, 11, 1982)) {
        M(), G();
        a < 60 ? Op("Operation Muharram") : Near("Near Amara, Iraq");
    } else if (Window(2, 1983, 2, 1983)) {
        M(), G();
        a < 60 ? Op("Operation Before Dawn") : Near("Near Musian, Iran");
    } else if (Window(3, 1983, 3, 1983)) {
        M(), G();
        a < 60 ? Op("Operation Dawn") : Near("Near Amara, Iraq");
    } else if (Window(7, 1983, 7, 1983)) {
        // Both branches below set their own row, but the call still uses up draws and sets the
        // terrain options; taking it out would shift the rolls after it.
        PickMiddleEastDesertRow(0); // drawn, not kept
        if (a < 60) {
            row = 250, Town(D1(2));
            if (D(99) > 60) M(), Town(D1(3));
            if (D(99) > 50) row = 72;
            Name("Operation Dawn II");
        } else {
            row = 72, Town(4), Name("Near Hajj Omran, Kurdistan");
        }
    } else if (Window(8, 1983, 8, 1983)) {
        M(), G();
        a < 60 ? Op("Operation Dawn III") : Near("Near Mehran, Iran");
    } else if (Window(10, 1983, 11, 1983)) {
        M(), G();
        if (a < 60) {
            row = 250, Town(D1(2));
            if (D(99) > 60) M(), Town(D1(3));
            if (D(99) > 66) row = 72;
            Name("Operation Dawn IV");
        } else {
            Town(4);
            if (D(99) > 66) Town(5);
            if (D(99) > 66) row = 72;
            Name("Near Penjwin, Iraq");
        }
    } else if (Window(2, 1984, 2, 1984)) {
        M(), G();
        if (a < 60) {
            Op("Operation Dawn V/VI");
        } else {
            Near("Near Mehran, Iran");
            if (D(99) > 75) row = 192, Town(7), Name("Bostan, Iran");
        }
    } else if (Window(3, 1984, 3, 1984)) {
        M(), G();
        a < 60 ? OpX("Operation Khaibar") : MaybeRow250Near("Near Basra, Iraq");
    } else if (Window(10, 1984, 10, 1984)) {
        M(), G();
        a < 60 ? OpX("Operation Dawn VII") : Near("Near Mehran, Iran");
    } else if (Window(1, 1985, 2, 1985)) {
        M();
        if (a < 60)
            row = 72, Town(3), Name("Near Quasr-e Shirin, Iran");
        else
            Near("Near Quasr-e Shirin, Iran");
    } else if (Window(3, 1985, 3, 1985)) {
        M(), G();
        a < 60 ? OpX("Operation Badr") : MaybeRow250Near("Near Basra, Iraq");
    } else if (Window(6, 1985, 6, 1985) || Window(1, 1986, 1, 1986)) {
        row = 71, Town(1), Name("Majnun Island, Iraq");
    } else if (Window(7, 1985, 7, 1985)) {
        row = 72, Town(1), Name("Kurdistan");
        if (a < 25) Town(5), Name("Kurdistan (Town)");
    } else if (Window(2, 1986, 2, 1986)) {
        M(), G();
        if (a < 60) {
            OpX("Operation Dawn VIII");
            // On 67 to 98 this overrides the row, town and name that OpX has just set, so it has
            // to come after OpX.
            if (D(99) > 66) row = 250, Town(D1(2)), Name("Fao Peninsula, Iraq");
        } else {
            MaybeRow250Near("Near Abadan, Iran");
        }
    } else if (Window(3, 1986, 3, 1986)) {
        row = 72, Town(1), Name("Operation Dawn IX");
        if (a < 25) Town(5), Name("Kurdistan (Town)");
    } else if (Window(5, 1986, 5, 1986)) {
        row = 72;
        // D1(99) runs from 1 to 99, unlike D(99), so 51 to 99 replace row 72. With a below 66 the
        // desert row is drawn again and the town rises from 3 to 10.
        if (D1(99) > 50) M();
        Town(3), Name("Near Mehran, Iran");
        if (a < 66) M(), Town(10), Name("Mehran, Iran");
    } else if (Window(6, 1986, 7, 1986)) {
        row = 72;
        if (D1(99) > 50) M();
        Town(3), Name("Op Karbala II (Mehran)");
        if (a < 66) M(), Town(11), Name("Mehran, Iran");
    } else if (Window(8, 1986, 8, 1986)) {
        row = 72, Town(1), Name("Op Karbala II (Kurdistan)");
        if (a < 25) Town(5), Name("Kurdistan (Town)");
    } else if (Window(9, 1986, 9, 1986)) {
        M(), G();
        if (a < 60) {
            OpX("Operation Karbala III");
            if (D(99) > 66) row = 250, Town(D1(2)), Name("Fao Peninsula, Iraq");
        } else {
            row = 250, Town(1), Name("Majnun Island, Iraq");
        }
    } else if (Window(12, 1986, 2, 1987)) {
        M();
        a < 60 ? OpX("Operation Karbala IV/V") : MaybeRow250Near("Near Basra, Iraq");
    } else if (Window(3, 1987, 3, 1987)) {
        row = 72, Town(1), Name("Op Karbala VII (Kurdistan)");
        if (a < 15) Town(4), Name("Near Hajj Omran, Kurdistan");
    } else if (Window(4, 1987, 4, 1987)) {
        M();
        a < 60 ? OpX("Operation Karbala VIII") : MaybeRow250Near("Near Basra, Iraq");
    } else if (Window(4, 1988, 4, 1988)) {
        row = 250, Town(2);
        if (D(99) > 66) row = 71;
        Name("Fao Peninsula, Iraq");
    } else if (Window(5, 1988, 5, 1988)) {
        if (a < 66)
            row = 71, Town(10), Name("Shalamcheh, Iraq");
        else
            Town(4), row = 250, Name("Near Shalamcheh, Iraq");
    } else if (Window(6, 1988, 6, 1988)) {
        row = 250, Town(1), Name("Majnun Island, Iraq");
    } else if (Window(7, 1988, 7, 1988)) {
        M(), Town(2), Name("Iran");
    }
}

} // namespace

int16_t PickIranIraqWarLocation() {
    War w;
    // Drawn before the date check, so even a call outside the war uses one number. The 0 returned
    // there cannot be mistaken for a war month without a window, because the fallback below
    // replaces a row of 0.
    w.a = D1(100);
    if (!Date(9, 1980, 7, 1988)) return 0;
    if (D(99) < 10) Rail(60);
    Arid(1);
    Name("Iran");
    w.Months();
    // Fallback for war months without a window. April 1983 gets row 250, or 71 on 81 to 98, then
    // town 1 or 4 by a separate roll, and the Khuzestan name because it lies between June 1982 and
    // June 1983.
    if (w.row == 0) {
        w.row = 250;
        if (D(99) > 80) w.row = 71;
        Town(1);
        if (D(99) > 80) Town(4);
        Name(Date(6, 1982, 6, 1983) ? "Khuzestan Province, Iran" : "Basra Province, Iraq");
    }
    return int16_t(w.row);
}
