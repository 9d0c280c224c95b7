// The cash and diamond balances. Every write rounds to a whole number (half to even),
// saves the balance as decimal text and announces it (GoldChange / DiamondChange).
#pragma once

#include <string_view>

#include "core/Singleton.h"

namespace winery {

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr std::string_view GOLD = "Gold";
    static constexpr std::string_view DIAMOND_KEY = "Diamond";

    // Reads both balances from the store; a text that does not parse reads as 0 (logged).
    void Init();
    void Clear() {}

    double Gold() const { return m_gold; }
    // Sets the cash balance; sends GoldChange [requested - previous, new balance].
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    // Sets the diamond balance; sends DiamondChange [].
    void SetDiamond(double value);
    void AddCoin(double value) { SetGold(Gold() + value); }
    void AddDiamond(double value) { SetDiamond(Diamond() + value); }

private:
    double m_gold = 0;
    double m_diamond = 0;
};

}  // namespace winery
