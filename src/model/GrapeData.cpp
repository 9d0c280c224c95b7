/*
 * Derives the price and effect of one grape-field upgrade from its level and table row, and
 * carries out its purchase. Init loads the level and SetRef must follow, since mending and pricing
 * need both level and row. LvUp then runs from payment through the saved level to a new price, the
 * owner's refresh and the GrapeUpgrade message. Without a row the stat costs 0, gives 0 and counts
 * as maxed.
 */
#include "model/GrapeData.h"

#include <cstdint>

#include "core/Send.h"
#include "core/StringFormat.h"
#include "model/CurrencyMgr.h"
#include "core/TutorialQueries.h"
#include "refdata/RefGrape.h"
#include "core/SDKBundle.h"
#include "model/StatOwner.h"

namespace winery {

namespace {
// The cost base of each stat type; 0 for a type the table does not know.
std::int64_t CostBase(GrapeDataType type) {
    switch (type) {
        case GrapeDataType::WorkerCount:
            return 1000;
        case GrapeDataType::WorkerSpeed:
            return 100;
        case GrapeDataType::WorkerCapacity:
            return 500;
    }
    return 0;
}
}  // namespace

void GrapeData::Init(const std::string& _key, int defaultLv) {
    BaseData::Init(_key, defaultLv);
}

void GrapeData::SetRef(const RefGrape* row, StatOwner* owner) {
    refGrape = row;
    m_field = owner;
    // A level far beyond the table is pulled back before pricing: with MaxLv 50, 499 stays but 500
    // becomes 50.
    if (row) MendLv(row->MaxLv);
    CountCost();
}

GrapeDataType GrapeData::Type() const {
    return refGrape ? refGrape->GrapeDataType : GrapeDataType::WorkerCount;
}

void GrapeData::CountCost() {
    // Formed in 64 bits so that no level, however high, wraps into a negative price.
    cost = refGrape ? static_cast<double>(CostBase(Type()) * m_lv) : 0.0;
}

bool GrapeData::CanUpgrade() const {
    return CurrencyMgr::Instance().Gold() >= cost;
}

bool GrapeData::IsMax() const {
    return !refGrape || m_lv >= refGrape->MaxLv;
}

bool GrapeData::IsTutorial() const {
    return TutorialQueries::baseTutorialState == BaseTutorialState::UpgradeGrape && refGrape &&
           Type() == GrapeDataType::WorkerSpeed && m_lv < 2;
}

double GrapeData::GetValue() const {
    if (!refGrape) return 0;
    switch (Type()) {
        case GrapeDataType::WorkerCount:
            return m_lv + 2;
        // Single precision on purpose: level 1 gives 0.0500000007, as the speeds expect.
        case GrapeDataType::WorkerSpeed:
            return static_cast<double>(static_cast<float>(m_lv) * 0.05f);
        case GrapeDataType::WorkerCapacity:
            return m_lv + 3;
    }
    return 0;
}

void GrapeData::LvUp(bool isFree) {
    // Paid first, while cost still belongs to the old level: WorkerSpeed at level 3 charges 300,
    // and CountCost then sets 400. Neither the balance nor the maximum is tested here; that is
    // left to the caller.
    if (!isFree) CurrencyMgr::Instance().AddCoin(-cost);
    BaseData::LvUp(false);
    CountCost();
    if (m_field) m_field->RefreshData();
    Send::SendMsg(SendType::GrapeUpgrade);
    SDKBundle::TrackCustomEvent(Format("{0}:{1}-{2}", EnumName(Type()), m_lv, refGrape ? refGrape->MaxLv : 0));
}

}  // namespace winery
