#include "model/CurrencyMgr.h"

#include <cmath>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/StringFormat.h"
#include "engine/log/Log.h"

namespace winery {

namespace {
double ReadBalance(std::string_view key) {
    const std::string text = LocalSave::GetString(key, "0");
    const auto value = ParseDouble(text);
    if (!value) {
        engine::Log::Warning("Stored " + std::string(key) + " \"" + text + "\" is not a number; reading 0");
        return 0;
    }
    // No play leaves a balance below zero (every purchase is checked against it); a damaged
    // one would keep the player from ever buying again.
    if (*value < 0) {
        engine::Log::Warning("Stored " + std::string(key) + " \"" + text + "\" is below 0; reading 0");
        return 0;
    }
    return std::nearbyint(*value);
}

// A non-finite balance would be saved as garbage and poison every later sum.
bool Refuse(std::string_view key, double value) {
    if (std::isfinite(value)) return false;
    engine::Log::Error("Refused " + std::string(key) + " = " + std::to_string(value) + "; balance unchanged");
    return true;
}
}  // namespace

void CurrencyMgr::Init() {
    m_gold = ReadBalance(GOLD);
    m_diamond = ReadBalance(DIAMOND_KEY);
}

void CurrencyMgr::SetGold(double value) {
    if (Refuse(GOLD, value)) return;
    const double diff = value - m_gold;
    m_gold = std::nearbyint(value);
    LocalSave::SetString(GOLD, WholeNumberText(m_gold));
    Send::SendMsg(SendType::GoldChange, {diff, m_gold});
}

void CurrencyMgr::SetDiamond(double value) {
    if (Refuse(DIAMOND_KEY, value)) return;
    m_diamond = std::nearbyint(value);
    LocalSave::SetString(DIAMOND_KEY, WholeNumberText(m_diamond));
    Send::SendMsg(SendType::DiamondChange);
}

}  // namespace winery
