// The location blocks of the Arab-Israeli theatre, Iran and Iraq, North Africa and the Sahel,
// Yemen and the Indian subcontinent.
#include "game/setup/cascadeblocks.h"

namespace cascade {

namespace {

// The ladder of villages, town and city shared by several blocks.
void Ladder(int townFirst, const char* villages, int t1, const char* town, int t2, int cityBase, int cityDie,
            const char* city) {
    // Each rung is tried only when the one before it was reached, and each overwrites the town
    // number and name of the last. The tests are strict: with t1 at 60, a draw of 60 stays with
    // the villages and 61 moves on to the town.
    Town(townFirst), Name(villages);
    if (D(99) > t1) {
        Town(5), Name(town);
        if (D(99) > t2) Town(cityBase + D(cityDie)), Name(city);
    }
}

} // namespace

// Against Israel the row stays as it came in, because BlockIsrael has its own branch for a Syrian
// opponent. The town number and buildings are already set by then.
bool BlockSyria(Pick& p) {
    Town(0), AltBuildings(1);
    const int opp = p.Opp(kSyria);
    if (opp == kIsrael) return false;
    if (opp == kJordan) {
        // A negative row stands for no choice, which is also how BlockIsrael tests it at its end.
        p.row = -10; // still no choice: the Jordan block decides
        return false;
    }
    p.row = DesertRow(true), Name("Middle East");
    return false;
}

// The steps overwrite one another, so their order sets the priority: farmland on row 38 beats row
// 70, which beats the desert row drawn first.
bool BlockJordan(Pick& p) {
    Town(0), AltBuildings(1);
    if (p.Opp(kJordan) == kIsrael) return false;
    p.row = D(99) < 40 ? DesertRow(false) : DesertRow(true);
    Name("Jordan");
    if (D(99) > 70) Town(4), Name("Jordan (Villages)");
    if (D(99) > 70) p.row = 70;
    if (D(99) > 70) {
        Savannah(), p.row = 38, Name("Jordan (Farmland)");
        if (D(99) > 70) {
            Town(4), Name("Jordan (Villages)");
            if (D(99) > 70) Town(5), Name("Jordan (Town)");
        }
    }
    return false;
}

bool BlockEgypt(Pick& p) {
    AltBuildings(1), Town(0);
    // BlockIsrael picks the Sinai for this pairing, so the row is left alone here.
    if (p.Opp(kEgypt) == kIsrael) return false;
    p.row = DesertRow(false), Name("Middle East");
    return false;
}

bool BlockPLO(Pick& p) {
    Town(0), AltBuildings(1);
    if (p.Opp(kPLO) == kIsrael) return false;
    // The desert row is fixed here for the whole ladder below. Only the town number and name
    // change as the draws succeed, and the last draw swaps the city's name without touching its
    // size.
    p.row = DesertRow(true), Town(3), Name("Middle East");
    if (D(99) > 20) {
        Town(4), Name("Middle East (Villages)");
        if (D(99) > 20) {
            Town(5), Name("Middle East (Town)");
            if (D(99) > 40) {
                Town(6 + D(2)), Name("Middle East (City)");
                if (D(99) > 50) Name("Gaza Strip");
            }
        }
    }
    return false;
}

bool BlockLebanon(Pick& p) {
    Town(0), AltBuildings(1);
    if (p.Opp(kLebanon) == kIsrael) return false;
    p.row = DesertRow(true), Name("Lebanon");
    if (D(99) > 40) {
        Town(4), Name("Lebanon (Villages)");
        if (D(99) > 40) {
            Town(5), Name("Lebanon (Town)");
            // Beirut is the one rung that leaves the desert, so the ground and season settings are
            // changed along with the row.
            if (D(99) > 50) p.row = 38, Arid(), Season(96), Town(6 + D(2)), Name("Beirut City");
        }
    }
    return false;
}

// The only block here that returns true, which ends the picker at once. No later block can supply
// a row, so every path has to leave one behind.
bool BlockIsrael(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(1), Town(0);
    const int opp = p.Opp(kIsrael);
    if (opp == kEgypt) {
        p.row = DesertRow(false), Name("Sinai");
    } else if (opp == kSyria || opp == kIraq) {
        p.row = DesertRow(true), Name("Golan");
        if (D(99) > 70) {
            // Both high draws end as Golan Heights; the second only decides between rows 59 and
            // 72.
            p.row = 59;
            if (D(99) > 50) p.row = 72;
            Name("Golan Heights");
        }
    } else if (opp == kJordan) {
        p.row = D(99) < 60 ? DesertRow(false) : DesertRow(true);
        Name("Jordan");
        if (D(99) > 70) Town(4), Name("Jordan (Villages)");
        // This draw is separate from the villages draw above, so a village name and town 4 can end
        // up on the desert row or on row 70. Only the farmland branch resets them.
        if (D(99) < 71) {
            if (D(99) > 70) {
                Town(3), Savannah(), Arid(0), p.row = 38, Season(96), Name("Jordan (Farmland)");
                if (D(99) > 70) {
                    Town(4), Name("Jordan (Villages)");
                    if (D(99) > 70) Town(5), Name("Jordan (Town)");
                }
            }
        } else {
            p.row = 70;
        }
        // The date window is the single month of June 1967. It is tested first, so outside that
        // month no number is drawn. On success the name, town and row from above are all replaced.
        if (Date(6, 1967, 6, 1967) && D(99) > 66) Name("Jerusalem"), Town(12), p.row = 70;
    } else if (opp == kLebanon) {
        p.row = DesertRow(true), Name("Lebanon");
        if (D(99) < 61) {
            if (D(99) > 70) p.row = 38, Town(1), Savannah(), Arid(0), Season(96), Name("Lebanon (Farmland)");
        } else {
            p.row = 38, Arid(), Season(96), Town(4), Name("Lebanon (Villages)");
            // Beirut and the town are alternatives here, whereas in BlockLebanon the city is
            // reached through the town.
            if (D(99) < 61) {
                if (D(99) > 60) Town(8 + D(2)), Name("Beirut");
            } else {
                Town(5), Name("Lebanon (Town)");
            }
        }
    } else if (opp == kPLO || opp == kIsrael) {
        p.row = DesertRow(true), Name("Gaza Strip");
        bool westBank = false;
        // The flag remembers which name was given, so that the city list further down matches it.
        if (D(99) > 50) Name("West Bank"), westBank = true;
        if (D(99) < 41) {
            if (D(90) > 66) p.row = 38, Town(3), Savannah(), Arid(0), Season(96), Name("Israel (Farmland)");
        } else {
            Town(4);
            if (D(99) > 40) {
                Town(5);
                if (D(99) > 40) {
                    Town(6 + D(3));
                    const char* const west[] = {"Nablus", "Ramallah", "Hebron", "Jenin"};
                    // The null fills the fourth place so that both arrays have the same length,
                    // and the loop stops on it.
                    const char* const gaza[] = {"Gaza", "Rafah", "Khan Yunis", nullptr};
                    const char* const* names = westBank ? west : gaza;
                    Name(names[0]);
                    // Each later name may replace the one before, so the last success wins. For
                    // the West Bank, draws of 50, 20 and 70 give Ramallah, leave it standing, then
                    // settle on Jenin.
                    for (int i = 1; i < 4 && names[i]; ++i)
                        if (D(99) > 33) Name(names[i]);
                }
            }
        }
    } else if (opp == kUganda) {
        // AltBuildings(0) takes back the setting made at the top for the other opponents.
        p.row = 77, FieldsA(), Savannah(), Arid(0), AltBuildings(0), Season(96), Town(5);
        Name("Entebbe, Uganda");
    }
    // Covers an opponent without a branch above, whose row is still the one from the reset.
    // Without it a negative row could leave with a return of true.
    if (p.row < 0) p.row = DesertRow(true), Name("Middle East");
    return true;
}

bool BlockIran(Pick& p) {
    AltBuildings(1);
    // The war between these two is placed by BlockIraq, which has a branch for Iran.
    if (p.Opp(kIran) == kIraq) return false;
    p.row = ResetLocationOptions();
    if (D(99) < 10) Rail(60);
    Town(0);
    p.row = DesertRow(true), Name("Iran");
    if (D(99) < 71) {
        if (D(99) > 80) p.row = 59, Name("Northern Iran");
    } else {
        p.row = 192, Town(5), Name("Iran - Town");
        if (D(99) > 66) {
            // Half-way up the draws, row 192 gives way to row 71, but the urban name and the
            // larger town are set on either row.
            if (D(99) > 50) p.row = 71;
            Town(7 + D(3)), Name("Iran - Urban");
        }
    }
    return false;
}

namespace {

// The opening steps of the Saharan blocks up to their place name.
void SaharaStart(Pick& p, bool railBeforeRow) {
    p.row = ResetLocationOptions();
    Town(0), RoadsideDefault(), Season(0), NoName();
    // BlockAlgeria passes false and makes the rail draw and the AltBuildings call itself.
    if (railBeforeRow) {
        AltBuildings(1);
        if (D(99) < 10) Rail(60);
    }
}

// Rows 142, 143, 145 with their thresholds, from row 3.
void DesertRows(Pick& p) {
    // All three draws are made every time and the last success wins. Draws of 95, 85 and 40 set
    // 142, then 143, and leave 143. Any row the caller had before is lost.
    p.row = 3;
    if (D(99) > 90) p.row = 142;
    if (D(99) > 80) p.row = 143;
    if (D(99) > 80) p.row = 145;
}

} // namespace

bool BlockLibya(Pick& p) {
    const int opp = p.Opp(kLibya);
    SaharaStart(p, true);
    p.row = 3;
    // The result is dropped, but the draw still moves the random sequence on, so removing it would
    // change the draws that follow.
    D(99); // drawn and not used
    FieldsA(), Name("Libya");
    if (opp == kFrance && D(99) > 20) {
        Name("Chad");
        if (D(99) > 50) p.row = 72;
    }
    // The name can outlast the row: the four draws below may replace 157 while the border name
    // stays.
    if (opp == kEgypt && D(99) > 60) Name("Egyptian Border"), p.row = 157;
    if (D(99) > 90) p.row = 33;
    if (D(99) > 80) p.row = 34;
    if (D(99) > 80) p.row = 72;
    if (D(99) > 80) p.row = 143, Town(1);
    // The draw stands before the opponent test, so it is made for France too and the sequence
    // keeps its length up to here.
    if (D(99) > 50 && opp != kFrance) {
        Town(4);
        // Settlements are not placed on row 72, so it is exchanged for 143 before the name is
        // given.
        if (p.row == 72) p.row = 143;
        Name("Libya - Villages");
        if (D(99) > 60) {
            Town(5), Name("Libya - Town");
            if (D(99) > 60) {
                Town(7 + D(2)), Name("Libya - Benghazi City");
                if (D(9) > 4) Name("Libya - Sirte City");
            }
        }
    }
    if (opp == kTanzania) {
        AltBuildings(0);
        // From October 1978 to May 1979 the row chosen above is thrown away for the one this call
        // returns.
        if (Date(10, 1978, 5, 1979)) p.row = PickUgandaTanzaniaLocation();
    }
    return false;
}

bool BlockChad(Pick& p) {
    const int opp = p.Opp(kChad);
    SaharaStart(p, true);
    D(99); // drawn and not used
    FieldsA(), Name("Chad");
    if (opp == kLibya && D(99) > 20) {
        Name("Libyan Border");
        D(99); // drawn and not used
    }
    DesertRows(p);
    if (D(99) > 80) p.row = 162, Town(1);
    // The ladder replaces the name, so Libyan Border is lost once villages are drawn. Against
    // France the draw is made but no settlement follows.
    if (D(99) > 50 && opp != kFrance)
        Ladder(4, "Chad - Villages", 60, "Chad - Town", 60, 6, 2, "Chad - Urban");
    return false;
}

bool BlockAlgeria(Pick& p) {
    const int opp = p.Opp(kAlgeria);
    SaharaStart(p, false);
    if (D(99) < 10) Rail(60);
    p.row = 3;
    AltBuildings(1);
    D(99); // drawn and not used
    FieldsA(), Name("Algeria");
    // The draw comes after the opponent test, so a French opponent with a low draw falls through
    // to the general branch at the end.
    if (opp == kFrance && D(99) > 20) {
        Name("Aller Plateau, Algeria");
        D(99); // drawn and not used
        p.row = 3, Town(1);
    } else if (opp == kChad) {
        Name("Western Sahara");
        DesertRows(p);
        if (D(99) > 80) p.row = 162;
        if (D(99) > 70) p.row = 33;
        if (D(99) > 80) p.row = 174;
        Town(1);
        if (D(99) > 80) Name("Western Sahara - Villages"), Town(4);
    } else {
        if (D(99) > 90) p.row = 142;
        if (D(99) > 80) p.row = 143;
        if (D(99) > 80) p.row = 145;
        if (D(99) > 80) p.row = 174, Town(1);
        if (D(99) > 80) p.row = 162, Town(1);
        if (D(99) > 60) Ladder(4, "Algeria - Villages", 60, "Algeria - Town", 60, 6, 2, "Algeria - Urban");
        // Comes last on purpose of order: the mountains override the row, name and town number of
        // a settlement the ladder may just have made.
        if (D(99) > 80) Name("Atlas Mountains"), p.row = 72, Town(1);
    }
    return false;
}

bool BlockSudan(Pick& p) {
    const int opp = p.Opp(kSudan);
    SaharaStart(p, true);
    D(99); // drawn and not used
    FieldsA(), Name("Sudan");
    if (opp == kLibya && D(99) > 20) {
        Name("Libyan Border");
        D(99); // drawn and not used
    }
    DesertRows(p);
    if (D(99) > 80) {
        p.row = 162;
        // Settlements occur only on row 162 here, and the villages rung uses town 1 where Chad and
        // Algeria use 4.
        Ladder(1, "Sudan - Villages", 60, "Sudan - Town", 60, 6, 2, "Sudan - Urban");
    }
    return false;
}

namespace {

// The subcontinent's plains: row 177, jungle rows and settlements, or the northern mountains.
void Subcontinent(Pick& p, const char* place, const char* villages, const char* town, int cityOver,
                  const char* city, const char* north) {
    p.row = 177, AltBuildings(1);
    Name(place);
    if (D(99) > 80) p.row = 238;
    if (D(99) < 91) {
        // Row 238 never gets a settlement. The test comes after the draw, so the number is used up
        // in both cases.
        if (D(99) > 50 && p.row != 238) {
            Town(4), Name(villages);
            if (D(99) > 70) {
                Town(5), Name(town);
                if (D(99) > cityOver) p.row = 15, Town(7 + D(2)), Name(city);
            }
        }
    } else {
        // The mountains replace row 238 as well, if the earlier draw had set it.
        Name(north), p.row = 72, Arid(), Savannah(0);
    }
}

} // namespace

bool BlockPakistan(Pick& p) {
    const int opp = p.Opp(kPakistan);
    // Leaves before anything is changed, so the Pick and the options stay as they were received.
    if (In(opp, {kSomalia, kMujahadeen, kAfghanistan, kYugoslavia, kRed})) return false;
    p.row = ResetLocationOptions();
    if (D(99) < 10) Rail(60);
    AltBuildings(1);
    // A draw over 60 against India ends with the row still as the reset gave it and no place
    // named. BlockIndia sets both itself whenever it runs.
    if (opp == kIndia && D(99) > 60) {
        FieldsA(), SetAridOrSavannahByMonth(), AltBuildings(1);
        return false;
    }
    FieldsA(), SetAridOrSavannahByMonth();
    Subcontinent(p, "Pakistan", "Pakistan - Villages", "Pakistan - Town", 90, "Pakistan - Urban",
                 "Northern Pakistan");
    return false;
}

bool BlockIndia(Pick& p) {
    p.row = ResetLocationOptions();
    FieldsA(), SetAridOrSavannahByMonth();
    Subcontinent(p, "India", "India - Villages", "India - Town", 70, "India - City", "Northern India");
    return false;
}

namespace {

// Iraq's own town and city: row 192 and town 5, then row 71 or a city of 7..9.
void IraqTownLadder(Pick& p) {
    // A draw of 80 or less changes nothing, so the caller's row and name stand.
    if (D(99) > 80) {
        p.row = 192, Town(5), Name("Iraq - Town");
        if (D(99) > 75) {
            if (D(99) > 50) p.row = 71;
            Town(7 + D(3)), Name("Iraq - Urban");
        }
    }
}

} // namespace

// Works in layers: a general desert first, then the neighbours, then the Gulf War opponents from
// August 1990, and last the period from March 2003, which overrides the layers before it.
bool BlockIraq(Pick& p) {
    Town(0);
    p.row = DesertRow(true);
    AltBuildings(1), Name("Middle East");
    const int opp = p.Opp(kIraq);
    if (In(opp, {kIraq, kTurkey, kRussia})) {
        if (D(99) < 10) Rail(60);
        Name("Iraq");
        if (D(99) > 80) p.row = 59, Name("Northern Iraq");
        IraqTownLadder(p);
    } else if (opp == kIran) {
        // Zero means that no war location was picked, and the general draws below take over.
        const int r = PickIranIraqWarLocation();
        if (r != 0) {
            p.row = r;
        } else {
            if (D(99) < 10) Rail(60);
            if (D(99) < 51) {
                Name("Iraq");
                if (D(99) < 10) Rail(60);
                IraqTownLadder(p);
            } else {
                Name("Iran");
                // The country is drawn again at each rung, so a place called Iraq here can still
                // become an Iranian town one step later.
                if (D(99) > 80) Name("Iraq");
                if (D(99) > 70) {
                    p.row = 192, Town(5), Name("Iran - Town");
                    if (D(99) > 80) Name("Iraq - Town");
                    if (D(99) > 66) {
                        if (D(99) > 50) p.row = 71;
                        Town(7 + D(3)), Name("Iran - Urban");
                        if (D(99) > 80) Name("Iraq - Urban");
                    }
                }
            }
        }
    }
    if (In(opp, {kGB, kUSArmy, kUSMC, kGulfStates, kFrance, kSaudiArabia}) && Date(8, 1990, 1, 2020)) {
        // Outside August 1990 to February 1991 the fighting is put in Iraq, inside it in Kuwait or
        // at Al Khafji.
        if (!Date(8, 1990, 2, 1991)) {
            Name("Iraq"), Rail(0);
            if (Date(3, 1991, 3, 1991)) {
                if (D(99) < 51)
                    Name("Southern Iraq");
                else
                    p.row = 71, Town(7 + D(3)), Name("Basra City, Iraq");
            } else {
                IraqTownLadder(p);
            }
            // Town(0) clears a city set just above, such as Basra, since this draw moves the place
            // north.
            if (D(99) > 80) p.row = 59, Name("Northern Iraq"), Town(0);
        } else {
            Rail(0), Arid(0), Savannah(0), Name("Kuwait");
            if (opp == kGulfStates && Date(8, 1990, 8, 1990)) {
                Town(4);
                if (D(99) < 51) {
                    if (D(99) > 50) {
                        Town(5), Name("Kuwait (Urban)");
                        if (D(99) > 50) Name("Al Jahra, Kuwait");
                    }
                } else {
                    p.row = 71, Town(7 + D(3)), Name("Kuwait City");
                    if (D(99) > 50) Name("Dasman Palace, Kuwait City");
                }
            }
            // The February and January 1991 windows do not overlap, so at most one of these tests
            // can replace the Kuwait place.
            if ((opp == kUSMC || opp == kGulfStates) && Date(2, 1991, 2, 1991) && D(99) > 50)
                p.row = 71, Town(7 + D(3)), Name("Kuwait City");
            if ((opp == kUSArmy || opp == kUSMC) && Date(1, 1991, 1, 1991) && D(99) > 50)
                p.row = 71, Town(5), Name("Al Khafji, Saudi Arabia");
            else if (opp == kSaudiArabia && Date(1, 1991, 1, 1991) && D(99) > 20)
                p.row = 71, Town(5), Name("Al Khafji, Saudi Arabia");
        }
    }
    // No opponent is tested here, so within these dates the row, name and town from above are
    // replaced for all of them.
    if (Date(3, 2003, 12, 2020)) {
        p.row = DesertRow(true), Name("Iraq");
        if (D(99) < 10) Rail(60);
        Town(2);
        if (D(99) < 70) Town(3);
        if (D(99) > 30) Ladder(4, "Iraq - Urban", 50, "Iraq - Town", 66, 7, 3, "Iraq - City");
        // The ladder sets at least town 4, so TownNow() below 4 means it was not climbed and this
        // is the second chance for a settlement.
        if ((opp == kUSArmy || opp == kUSMC) && Date(7, 2003, 12, 2020) && TownNow() < 4 && D(99) < 88) {
            Town(4), Name("Sunni Triangle, Iraq");
            if (D(99) > 40) {
                Town(5), Name("Iraq - Town");
                if (D(99) > 50) {
                    Town(6 + D(3)), Name("Iraq - City");
                    if (D(99) > 50) {
                        static const char* const kCities[] = {"Baghdad City", "Baghdad City - Airport Area",
                                                              "Ramadi City",  "Fallujah City",
                                                              "Samarra City", "Tikrit City",
                                                              "Balad City",   "Karbala City",
                                                              "Fallujah City"};
                        // The draw starts at 1, hence the index c - 1. Fallujah is listed twice
                        // and so answers to two of the nine numbers, while 1 and 2 are Baghdad and
                        // get the larger town.
                        const int c = D1(9);
                        Name(kCities[c - 1]);
                        if (c <= 2) Town(9 + D(3));
                    }
                }
            }
        }
    }
    return false;
}

bool BlockArabs(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(1), Town(0);
    if (D(99) < 71) {
        p.row = 32;
        // Later rows win over earlier ones: draws of 60, 20, 70 and 10 set 3, keep it, set 151 and
        // keep that. Row 32 stays only when all four fail.
        for (int r : {3, 34, 151, 33})
            if (D(99) > 50) p.row = r;
    } else {
        p.row = DesertRow(true);
    }
    Name("Middle East");
    if (D(99) > 85) {
        Town(5);
        if (D(99) > 70) Town(7);
    }
    return false;
}

bool BlockYemen(Pick& p) {
    p.row = ResetLocationOptions();
    AltBuildings(1), Name("Yemen");
    p.row = DesertRow(true);
    // The urban draw below changes the town and name only, so it can fall on row 72 as well as on
    // the desert row.
    if (D(99) > 66) p.row = 72;
    if (D(99) > 80) Town(4), Name("Yemen - Urban");
    return false;
}

} // namespace cascade
