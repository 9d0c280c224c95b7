/*
 * Turns the level of one machine-group upgrade into a price and a working value, and carries out
 * its purchase. SetRef binds the table row and owner after Init has read the level, and the row's
 * type picks both the cost base and the formula in GetValue. The price is kept in cost, which LvUp
 * charges and then renews, so any other change of level needs a CountCost call too.
 */
#include "model/MachineData.h"

#include <cstdint>

#include "core/Send.h"
#include "core/StringFormat.h"
#include "model/CurrencyMgr.h"
#include "core/TutorialQueries.h"
#include "refdata/RefMachine.h"
#include "core/SDKBundle.h"
#include "model/StatOwner.h"

namespace winery {

namespace {
// The cost base of each stat type; 0 for a type the table does not know.
std::int64_t CostBase(MachineDataType type) {
    switch (type) {
        case MachineDataType::MachineLv:
            return 10000;
        case MachineDataType::ProductSpeed:
            return 100;
        case MachineDataType::ForkliftCount:
            return 1000;
        case MachineDataType::ForkliftSpeed:
            return 100;
        case MachineDataType::StationCapacity:
            return 100;
        case MachineDataType::ForkliftCapacity:
            return 500;
    }
    return 0;
}
}  // namespace

void MachineData::Init(const std::string& _key, int defaultLv) {
    BaseData::Init(_key, defaultLv);
}

void MachineData::SetRef(const RefMachine* row, StatOwner* owner) {
    refMachine = row;
    m_group = owner;
    // Mending comes before CountCost because the price is a multiple of the level: a stored 0
    // becomes 1, so ForkliftCount costs 1000 instead of nothing.
    if (row) MendLv(row->MaxLv);
    CountCost();
}

MachineDataType MachineData::Type() const {
    return refMachine ? refMachine->MachineDataType : MachineDataType::MachineLv;
}

void MachineData::CountCost() {
    // Formed in 64 bits so that no level, however high, wraps into a negative price.
    cost = refMachine ? static_cast<double>(CostBase(Type()) * m_lv) : 0.0;
}

bool MachineData::CanUpgrade() const {
    return CurrencyMgr::Instance().Gold() >= cost;
}

bool MachineData::IsMax() const {
    // With no row there is no maximum to compare with, so the stat reports itself full. A level
    // above MaxLv that mending left alone counts as full too.
    return !refMachine || m_lv >= refMachine->MaxLv;
}

bool MachineData::IsTutorial() const {
    return TutorialQueries::baseTutorialState == BaseTutorialState::UpgradeMachine && refMachine &&
           Type() == MachineDataType::StationCapacity && m_lv < 2;
}

double MachineData::GetValue() const {
    if (!refMachine) return 0;
    // The bonuses are single precision on purpose: level 1 gives 0.0500000007, as the
    // speeds built on them expect.
    const double bonus = static_cast<double>(static_cast<float>(m_lv) * 0.05f);
    switch (Type()) {
        case MachineDataType::MachineLv:
            return m_lv;
        case MachineDataType::ProductSpeed:
            return bonus;
        case MachineDataType::ForkliftCount:
            return m_lv;
        case MachineDataType::ForkliftSpeed:
            return bonus;
        case MachineDataType::StationCapacity:
            return m_lv + 10;
        case MachineDataType::ForkliftCapacity:
            return m_lv + 5;
    }
    return 0;
}

void MachineData::LvUp(bool isFree) {
    if (!isFree) CurrencyMgr::Instance().AddCoin(-cost);
    BaseData::LvUp(false);
    CountCost();
    // The owner is refreshed before MachineUpgrade goes out, so a receiver that reads the owner
    // finds the values of the new level.
    if (m_group) m_group->RefreshData();
    Send::SendMsg(SendType::MachineUpgrade);
    SDKBundle::TrackCustomEvent(Format("{0}:{1}-{2}", EnumName(Type()), m_lv, refMachine ? refMachine->MaxLv : 0));
}

}  // namespace winery
