/*
 * Keeps the sales sums that set the lasting price bonus. AddSale grows the current sum, and
 * BeginNextVintage moves it into the past sum. Bonus reads the past sum alone, so the multiplier
 * stays steady within a vintage.
 */
#include "model/VintageMgr.h"

#include <cmath>
#include <string>

#include "core/LocalSave.h"
#include "core/StringFormat.h"
#include "engine/log/Log.h"

namespace winery {

namespace {
double ReadSum(std::string_view key) {
    const std::string text = LocalSave::GetString(key, "0");
    const auto value = ParseDouble(text);
    if (!value || !std::isfinite(*value) || *value < 0) {
        engine::Log::Warning("Stored " + std::string(key) + " \"" + text + "\" is not a sum of sales; reading 0");
        return 0;
    }
    return std::nearbyint(*value);
}
}  // namespace

void VintageMgr::Init() {
    m_vintage = LocalSave::GetInt(VINTAGE_KEY, 1);
    if (m_vintage < 1) {
        engine::Log::Warning("Stored " + std::string(VINTAGE_KEY) + " " + std::to_string(m_vintage) +
                             " is not a vintage; reading 1");
        m_vintage = 1;
    }
    m_pastSales = ReadSum(PAST_SALES_KEY);
    m_sales = ReadSum(SALES_KEY);
}

double VintageMgr::BonusFor(double sales) {
    // The negated test also turns NaN away. Sales of 87500 go on to give sqrt(0.25) = 0.5.
    if (!(sales > 0)) return 0;
    return std::sqrt(sales / BONUS_SCALE);
}

void VintageMgr::AddSale(double cash) {
    if (!(cash > 0) || !std::isfinite(cash)) return;
    m_sales = std::nearbyint(m_sales + cash);
    LocalSave::SetString(SALES_KEY, WholeNumberText(m_sales));
}

void VintageMgr::BeginNextVintage() {
    // Added before m_sales is cleared, or this vintage's sales would never reach the bonus.
    m_pastSales = std::nearbyint(m_pastSales + m_sales);
    m_sales = 0;
    // Counting stops at 1073741824, which keeps the int from overflowing.
    m_vintage = m_vintage < 1 << 30 ? m_vintage + 1 : m_vintage;
    LocalSave::SetString(PAST_SALES_KEY, WholeNumberText(m_pastSales));
    LocalSave::SetString(SALES_KEY, "0");
    LocalSave::SetInt(VINTAGE_KEY, m_vintage);
}

}  // namespace winery
