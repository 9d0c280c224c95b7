// The vintages: how many the estate has made, the cash its barrel sales paid in the earlier
// vintages and in this one, and the lasting bonus on every barrel's price that follows
// from them. The machine group reports every sale here and multiplies its price by
// PriceMul(); the new-vintage offer (screens) reads the bonus now and after, and the reset
// writes the next vintage through BeginNextVintage inside its one save transaction.
//
// Decisions:
// - The bonus grows with the square root of lifetime sales over BONUS_SCALE: the first
//   vintages raise it a lot, later ones ever less, so a player keeps gaining from another
//   vintage without the price running away. Lifetime sales are the cash the barrels
//   actually paid (bonus and double revenue included), so the bonus builds on itself.
// - The bonus of this vintage counts the earlier vintages only; this vintage's sales count
//   once it ends. Both sums are whole numbers saved as decimal text, like the balances.
// - The offer is worth making once a new vintage would raise every sale's pay by at least
//   OFFER_GAIN (10 %): (1 + bonus after) / (1 + bonus now) - 1.
// - BONUS_SCALE was chosen with `winery sim --hours 72 --strategy greedy --ads none
//   --vintage-at 1000` (every vintage played until everything is bought, seed 1): a first
//   vintage sells about 0.87 M, so the second plays at +157 % and buys everything in 40 % of
//   the first one's time, the fifth at +315 % in 26 %, each vintage faster than the one
//   before. Watching every video, a vintage never gets below about a third of the first
//   one's time whatever the bonus: the chain's own pace and the videos' timers set the floor.
#pragma once

#include <string_view>

#include "core/Singleton.h"

namespace winery {

class VintageMgr : public Singleton<VintageMgr> {
public:
    // The vintage the estate is in (int, 1 for a new game).
    static constexpr std::string_view VINTAGE_KEY = "Vintage";
    // Cash barrel sales paid in every vintage before this one (whole-number text).
    static constexpr std::string_view PAST_SALES_KEY = "VintagePastSales";
    // Cash barrel sales paid in this vintage (whole-number text).
    static constexpr std::string_view SALES_KEY = "VintageSales";
    // Lifetime sales that give a bonus of +100 %; a quarter of it gives +50 %.
    static constexpr double BONUS_SCALE = 3.5e5;
    // The least rise of every sale's pay that makes a new vintage worth offering.
    static constexpr double OFFER_GAIN = 0.10;

    // Reads the vintage and both sums; damaged values read as a new game's (logged).
    void Init();

    int Vintage() const { return m_vintage; }
    double PastSales() const { return m_pastSales; }
    double Sales() const { return m_sales; }
    double LifetimeSales() const { return m_pastSales + m_sales; }

    // The bonus (0.45 for +45 %) that lifetime sales of `sales` give.
    static double BonusFor(double sales);
    // The bonus of this vintage, from the earlier vintages' sales.
    double Bonus() const { return BonusFor(m_pastSales); }
    // The bonus the next vintage would have, this vintage's sales included.
    double BonusAfter() const { return BonusFor(LifetimeSales()); }
    // What every barrel's price is multiplied by in this vintage.
    double PriceMul() const { return 1.0 + Bonus(); }
    // How much a new vintage would raise every sale's pay (0.1 for 10 %).
    double Gain() const { return (1.0 + BonusAfter()) / PriceMul() - 1.0; }
    // Whether this vintage's sales make a new vintage worth offering.
    bool GainReached() const { return Gain() >= OFFER_GAIN - 1e-12; }

    // A sale paid `cash`: adds it to this vintage's sales and saves them.
    void AddSale(double cash);
    // Ends this vintage: its sales join the earlier ones and the count goes up, saved at
    // once. The caller holds the save transaction that also resets the estate.
    void BeginNextVintage();

private:
    int m_vintage = 1;
    double m_pastSales = 0;
    double m_sales = 0;
};

}  // namespace winery
