/*
 * Implements the upgradable stats once, with the differences between families supplied by the
 * Family constants and the table rows. ReadTable creates the stats, loads their levels and binds
 * row and owner; price and value then follow from the level. In LvUp the payment and level are
 * saved first, and the new price, the owner's refresh, the message and the tracking event follow
 * in that order.
 */
#include "model/StatData.h"

#include <cstdint>

#include "core/EnumNames.h"
#include "core/LocalSave.h"
#include "core/SDKBundle.h"
#include "core/Send.h"
#include "core/StringFormat.h"
#include "core/TutorialQueries.h"
#include "model/CurrencyMgr.h"
#include "model/GrapeData.h"
#include "model/MachineData.h"
#include "model/OfficeData.h"
#include "model/StatOwner.h"

namespace winery {

template <class Family>
void StatData<Family>::ReadTable(Dic& dic, std::string_view keyFormat, int ownerID, StatOwner* owner) {
    for (const auto& [id, row] : Row::cacheMap) {
        (void)id;
        // A type already in dic keeps its stat, so running ReadTable again on the same map
        // replaces nothing.
        if (!row || dic.count(row->DataType)) continue;
        auto data = std::make_unique<StatData>();
        data->Init(Format(std::string(keyFormat), ownerID, EnumName(row->DataType)), row->DefaultLv);
        // Init has to come first, as SetRef mends and prices the level just read. The stat keeps a
        // bare pointer to the row, so the cacheMap entry must outlive it.
        data->SetRef(row.get(), owner);
        dic.emplace(row->DataType, std::move(data));
    }
}

template <class Family>
void StatData<Family>::SetRef(const Row* row, StatOwner* owner) {
    ref = row;
    m_owner = owner;
    if (row) MendLv(row->MaxLv);
    CountCost();
}

template <class Family>
typename StatData<Family>::StatType StatData<Family>::Type() const {
    return ref ? ref->DataType : Family::RULES.front().type;
}

template <class Family>
const StatRule<typename Family::Type>* StatData<Family>::Rule() const {
    const StatType type = Type();
    for (const auto& rule : Family::RULES)
        if (rule.type == type) return &rule;
    return nullptr;
}

template <class Family>
void StatData<Family>::CountCost() {
    // Formed in 64 bits so that no level, however high, wraps into a negative price.
    cost = ref ? static_cast<double>(static_cast<std::int64_t>(ref->BaseCost) * m_lv) : 0.0;
}

template <class Family>
bool StatData<Family>::CanUpgrade() const {
    return CurrencyMgr::Instance().Gold() >= cost;
}

template <class Family>
bool StatData<Family>::IsMax() const {
    return !ref || m_lv >= ref->MaxLv;
}

template <class Family>
bool StatData<Family>::IsTutorial() const {
    // The ref test matters for the office: a stat without a row reports WinePrice, which is also
    // that family's tutorial stat.
    return TutorialQueries::baseTutorialState == Family::TUTORIAL_STEP && ref && Type() == Family::TUTORIAL_STAT &&
           m_lv < 2;
}

template <class Family>
double StatData<Family>::GetValue() const {
    const StatRule<StatType>* rule = ref ? Rule() : nullptr;
    if (!rule) return 0;
    if (rule->value == StatValue::Bonus) return static_cast<double>(static_cast<float>(m_lv) * LEVEL_BONUS);
    return m_lv + rule->offset;
}

template <class Family>
UpgradeDescArg StatData<Family>::DescArg() const {
    const StatRule<StatType>* rule = Rule();
    return rule ? rule->label : UpgradeDescArg::None;
}

template <class Family>
void StatData<Family>::LvUp(bool isFree) {
    {
        // The price and the level land in the save together: never paid without the level.
        const SaveTransaction purchase;
        if (!isFree) CurrencyMgr::Instance().AddCoin(-cost);
        BaseData::LvUp(false);
    }
    CountCost();
    if (m_owner) m_owner->RefreshData();
    Send::SendMsg(Family::UPGRADE_MSG);
    SDKBundle::TrackCustomEvent(Format("{0}:{1}-{2}", EnumName(Type()), m_lv, ref ? ref->MaxLv : 0));
}

// The member templates are defined in this source file and the family headers declare them extern,
// so a new family needs its own line here to link.
template class StatData<GrapeStats>;
template class StatData<MachineStats>;
template class StatData<OfficeStats>;

}  // namespace winery
