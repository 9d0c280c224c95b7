/*
 * Keeps a saved level: Init sets the key and loads it, so it must run before SetLv stores
 * anything.
 */
#include "economy/BaseData.h"

#include "core/LocalSave.h"

namespace winery {

void BaseData::Init(const std::string& _key, int defaultLv) {
    key = _key;
    m_lv = LocalSave::GetInt(key, defaultLv);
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
