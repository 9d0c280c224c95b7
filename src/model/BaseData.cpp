#include "model/BaseData.h"

#include <algorithm>

#include "core/LocalSave.h"
#include "engine/log/Log.h"

namespace winery {

void BaseData::Init(const std::string& _key, int defaultLv) {
    key = _key;
    m_lv = LocalSave::GetInt(key, defaultLv);
}

void BaseData::MendLv(int maxLevel) {
    // Levels start at 1. Above the table's maximum a level is honoured (a stat never clamps
    // its level), unless it is beyond anything play could reach: then it reads as the maximum,
    // so that no damaged count hires billions of workers or wraps a price.
    const int top = std::max(1, maxLevel);
    const int mended = m_lv < 1 ? 1 : (m_lv / 10 >= top ? top : m_lv);
    if (mended == m_lv) return;
    engine::Log::Warning("Stored level " + std::to_string(m_lv) + " of " + key + " is out of range; reading " +
                         std::to_string(mended));
    m_lv = mended;
}

void BaseData::LvUp(bool isFree) {
    (void)isFree;
    SetLv(m_lv + 1);
}

void BaseData::SetLv(int value) {
    m_lv = value;
    LocalSave::SetInt(key, m_lv);
}

}  // namespace winery
