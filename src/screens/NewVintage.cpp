#include "screens/NewVintage.h"

#include <string>

#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "core/StaticReset.h"
#include "core/StringFormat.h"
#include "core/TutorialQueries.h"
#include "engine/log/Log.h"
#include "model/CurrencyMgr.h"
#include "model/VintageMgr.h"
#include "rewards/ADUpMgr.h"
#include "rewards/DoubleRVMgr.h"
#include "rewards/OfflineMgr.h"
#include "rewards/OfflineWindow.h"
#include "screens/BuildingStats.h"
#include "vineyard/WorkerView.h"
#include "winery/ForkliftView.h"
#include "winery/StationInfo.h"
#include "winery/TruckInfo.h"

namespace winery {

namespace {
NewVintage::Restart& RestartHook() {
    static NewVintage::Restart hook;
    return hook;
}

// A request lives until the end of its frame; a fresh world starts with none. The restart
// hook belongs to the process and stays.
bool s_requested = false;
const bool g_requestReset = RegisterStaticReset([] { s_requested = false; });

template <class Dic>
bool AllMax(const Dic& dic) {
    for (const auto& [type, data] : dic)
        if (!data->IsMax()) return false;
    return true;
}

// Every stat back to the level a new save starts at.
template <class Dic>
void ResetStats(const Dic& dic) {
    for (const auto& [type, data] : dic)
        LocalSave::SetInt(data->key, data->ref ? std::max(1, data->ref->DefaultLv) : 1);
}

// The highest index a building may have made of something counted by `type`: its count at
// the table's last level, with room to spare for an older save's longer tables.
template <class Dic, class Type>
int IndexBound(const Dic& dic, Type type) {
    const auto it = dic.find(type);
    const int maxLv = it != dic.end() && it->second->ref ? it->second->ref->MaxLv : 0;
    return maxLv + 16;
}

// Clears the integer keys `format` filled with `owner` and every index up to `bound` that
// hold something: an empty basket, truck, station or fork reads as a missing key does.
void ClearCounts(const char* format, int owner, int bound) {
    for (int i = 0; i <= bound; ++i) {
        const std::string key = Format(format, owner, i);
        if (LocalSave::HasKey(key) && LocalSave::GetInt(key, 0) != 0) LocalSave::SetInt(key, 0);
    }
}

void ClearStamp(std::string_view key) {
    if (LocalSave::HasKey(key) && LocalSave::GetString(key, "0") != "0") LocalSave::SetString(key, "0");
}
}  // namespace

bool NewVintage::AllStatsMax() {
    bool any = false;
    for (const char* tag : {"Grape", "Machine", "Office"}) {
        const bool max = VisitBuildingStats(tag, false, [&](const auto& dic) {
            any = any || !dic.empty();
            return AllMax(dic);
        });
        if (!max) return false;
    }
    return any;
}

VintageOffer NewVintage::Offer() {
    if (TutorialQueries::InBaseTutorial() || !GameStateMgr::HasInstance() ||
        GameStateMgr::Instance().curState != GameState::Battle || !VintageMgr::HasInstance())
        return VintageOffer::None;
    if (VintageMgr::Instance().GainReached()) return VintageOffer::Gain;
    // Sales in a vintage that has bought everything earn the bonus, however small it is.
    if (AllStatsMax() && VintageMgr::Instance().Sales() > 0) return VintageOffer::AllMax;
    return VintageOffer::None;
}

void NewVintage::Request() {
    if (Offer() == VintageOffer::None) return;
    s_requested = true;
}

bool NewVintage::Requested() {
    return s_requested;
}

void NewVintage::SetRestart(Restart restart) {
    RestartHook() = std::move(restart);
}

bool NewVintage::RunRequested() {
    if (!s_requested) return false;
    s_requested = false;
    WriteNewVintage();
    if (RestartHook()) RestartHook()();
    return true;
}

void NewVintage::WriteNewVintage() {
    engine::Log::Info("New vintage " + std::to_string(VintageMgr::Instance().Vintage() + 1));
    // Every write below lands in the save together with the next vintage's count and sums,
    // or none of them does.
    const SaveTransaction transaction;
    // The stats.
    const GrapeMgr* grapes = GrapeMgr::Existing();
    const GrapeField* field = grapes ? grapes->GetGrapeField(0) : nullptr;
    const MachineGroup* machine = MachineMgr::HasInstance() ? MachineMgr::Instance().GetMachineGroup(0) : nullptr;
    const OfficeMgr* offices = OfficeMgr::Existing();
    const OfficeGroup* office = offices ? offices->GetOfficeGroup(0) : nullptr;
    if (field) ResetStats(field->dataDic);
    if (machine) ResetStats(machine->dataDic);
    if (office) ResetStats(office->dataDic);
    // Cash.
    LocalSave::SetString(CurrencyMgr::GOLD, "0");
    // The grapes: ripe on every vine, none in a basket, on a truck or in the press.
    if (field) {
        for (const auto& group : field->groupList)
            for (const auto& vine : group->infoList) ClearStamp(vine->saveKey);
        ClearCounts(WorkerView::CUR_WORKER_GRAPE_COUNT, field->fieldID,
                    IndexBound(field->dataDic, GrapeDataType::WorkerCount));
    }
    if (office)
        ClearCounts(TruckInfo::CUR_TRUCK_GRAPE_COUNT_KEY, office->groupID,
                    IndexBound(office->dataDic, OfficeDataType::TruckCount));
    if (machine) {
        LocalSave::SetFloat(Format(MachineGroup::CUR_GRAPE_COUNT_KEY, machine->groupID), 0.0f);
        LocalSave::SetInt(Format(MachineGroup::CUR_UNLOAD_GRAPE_KEY, machine->groupID), 0);
        // The income figure: a new estate has none (measured over no time) until its first sale.
        const std::string income = Format(MachineGroup::SECOND_INCOME_KEY, machine->groupID);
        if (LocalSave::HasKey(income)) LocalSave::SetString(income, "0 0");
        // The barrels.
        ClearCounts(StationInfo::CUR_WINE_COUNT_KEY, machine->groupID,
                    IndexBound(machine->dataDic, MachineDataType::MachineLv));
        ClearCounts(ForkliftView::CUR_FORKLIFT_WINE_KEY, machine->groupID,
                    IndexBound(machine->dataDic, MachineDataType::ForkliftCount));
    }
    // The boosts, the double-revenue bank and the offline stamp and offer.
    if (ADUpMgr::HasInstance())
        for (const auto& info : ADUpMgr::Instance().infoList) ClearStamp(info->EndTimeKey());
    ClearStamp(DoubleRVMgr::DOUBLE_RV_TIME_KEY);
    ClearStamp(OfflineMgr::OFFLINE_DATE_KEY);
    for (std::string_view key :
         {OfflineWindow::PENDING_REWARD, OfflineWindow::PENDING_TIME, OfflineWindow::PENDING_AWAY})
        ClearStamp(key);
    // The vintage itself, last.
    VintageMgr::Instance().BeginNextVintage();
}

}  // namespace winery
