#include "model/OfficeData.h"

#include <cstdint>

#include "core/Send.h"
#include "core/StringFormat.h"
#include "model/CurrencyMgr.h"
#include "core/TutorialQueries.h"
#include "refdata/RefOffice.h"
#include "core/SDKBundle.h"
#include "model/StatOwner.h"

namespace winery {

namespace {
// The cost base of each stat type; 0 for a type the table does not know.
std::int64_t CostBase(OfficeDataType type) {
    switch (type) {
        case OfficeDataType::WinePrice:
            return 50;
        case OfficeDataType::TruckCount:
            return 1000;
        case OfficeDataType::TruckSpeed:
            return 100;
        case OfficeDataType::TruckCapacity:
            return 500;
    }
    return 0;
}
}  // namespace

void OfficeData::Init(const std::string& _key, int defaultLv) {
    BaseData::Init(_key, defaultLv);
}

void OfficeData::SetRef(const RefOffice* row, StatOwner* owner) {
    refOffice = row;
    m_group = owner;
    if (row) MendLv(row->MaxLv);
    CountCost();
}

OfficeDataType OfficeData::Type() const {
    return refOffice ? refOffice->OfficeDataType : OfficeDataType::WinePrice;
}

void OfficeData::CountCost() {
    // Formed in 64 bits so that no level, however high, wraps into a negative price.
    cost = refOffice ? static_cast<double>(CostBase(Type()) * m_lv) : 0.0;
}

bool OfficeData::CanUpgrade() const {
    return CurrencyMgr::Instance().Gold() >= cost;
}

bool OfficeData::IsMax() const {
    return !refOffice || m_lv >= refOffice->MaxLv;
}

bool OfficeData::IsTutorial() const {
    return TutorialQueries::baseTutorialState == BaseTutorialState::UpgradeOffice && refOffice &&
           Type() == OfficeDataType::WinePrice && m_lv < 2;
}

double OfficeData::GetValue() const {
    if (!refOffice) return 0;
    switch (Type()) {
        case OfficeDataType::WinePrice:
            return m_lv + 9;
        case OfficeDataType::TruckCount:
            return m_lv;
        // Single precision on purpose: level 1 gives 0.0500000007, as the truck speed expects.
        case OfficeDataType::TruckSpeed:
            return static_cast<double>(static_cast<float>(m_lv) * 0.05f);
        case OfficeDataType::TruckCapacity:
            return m_lv + 10;
    }
    return 0;
}

void OfficeData::LvUp(bool isFree) {
    if (!isFree) CurrencyMgr::Instance().AddCoin(-cost);
    BaseData::LvUp(false);
    CountCost();
    if (m_group) m_group->RefreshData();
    // The office's stats announce themselves as truck upgrades.
    Send::SendMsg(SendType::TruckUpgrade);
    SDKBundle::TrackCustomEvent(Format("{0}:{1}-{2}", EnumName(Type()), m_lv, refOffice ? refOffice->MaxLv : 0));
}

}  // namespace winery
