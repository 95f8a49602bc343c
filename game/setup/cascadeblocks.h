// The steps of each block of the location picker's cascade; true when the picker returns at once.
#pragma once

#include "game/setup/cascade.h"

namespace cascade {
// The blocks share one Pick by reference, so a block that runs later can overwrite the row an
// earlier one chose.
bool BlockGermany(Pick& p);
bool BlockBelgium(Pick& p);
bool BlockUSArmy(Pick& p);
bool BlockGB(Pick& p);
bool BlockFrance(Pick& p);
bool BlockCanada(Pick& p);
bool BlockNetherlands(Pick& p);
// Writes row -10 for a Jordanian opponent, so BlockJordan has to run after it or its choice would
// be lost.
bool BlockSyria(Pick& p);
bool BlockJordan(Pick& p);
bool BlockEgypt(Pick& p);
bool BlockPLO(Pick& p);
bool BlockLebanon(Pick& p);
bool BlockRussia(Pick& p);
bool BlockPortugal(Pick& p);
bool BlockSpain(Pick& p);
bool BlockDenmark(Pick& p);
// Returns true on every path. Syria, Jordan, Egypt, PLO and Lebanon leave the row to it when
// Israel is the opponent.
bool BlockIsrael(Pick& p);
bool BlockAfghanistan(Pick& p);
bool BlockBalkans(Pick& p);
bool BlockNorway(Pick& p);
// Leaves the row untouched against Iraq, for BlockIraq to fill.
bool BlockIran(Pick& p);
bool BlockSomalia(Pick& p);
bool BlockChechnya(Pick& p);
bool BlockAmericas(Pick& p);
bool BlockRed(Pick& p);
bool BlockSweden(Pick& p);
bool BlockIndochina(Pick& p);
bool BlockAfrica(Pick& p);
bool BlockKorea(Pick& p);
bool BlockAustria(Pick& p);
bool BlockSwitzerland(Pick& p);
bool BlockChina(Pick& p);
bool BlockTaiwan(Pick& p);
bool BlockAustralia(Pick& p);
bool BlockLibya(Pick& p);
bool BlockChad(Pick& p);
bool BlockAlgeria(Pick& p);
bool BlockSudan(Pick& p);
bool BlockKenya(Pick& p);
bool BlockPakistan(Pick& p);
bool BlockIndonesia(Pick& p);
bool BlockMalaysia(Pick& p);
bool BlockFinland(Pick& p);
bool BlockCyprus(Pick& p);
bool BlockUSMC(Pick& p);
bool BlockTurkey(Pick& p);
bool BlockJapan(Pick& p);
// Returns false even when it has chosen a row, so the picker goes on after it.
bool BlockIraq(Pick& p);
bool BlockArabs(Pick& p);
bool BlockYemen(Pick& p);
bool BlockUkraine(Pick& p);
bool BlockIndia(Pick& p);
bool BlockEasternEurope(Pick& p);
bool BlockItaly(Pick& p);
bool BlockEritrea(Pick& p);
bool BlockEthiopia(Pick& p);
bool BlockThailand(Pick& p);
bool BlockUnitedNations(Pick& p);
bool BlockCzechoslovakia1968(Pick& p);
} // namespace cascade
