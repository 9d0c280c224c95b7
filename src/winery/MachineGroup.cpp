#include "winery/MachineGroup.h"

#include <algorithm>
#include <cmath>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/StringFormat.h"
#include "core/TutorialQueries.h"
#include "engine/time/Time.h"
#include "model/CurrencyMgr.h"
#include "model/VintageMgr.h"
#include "refdata/RefMachine.h"
#include "winery/OfficeMgr.h"
#include "winery/RewardQueries.h"

namespace winery {

namespace {
// The price per barrel set by office group 0; 0 before the office exists.
double OfficeWinePrice() {
    const OfficeMgr* office = OfficeMgr::Existing();
    const OfficeGroup* group = office ? office->GetOfficeGroup(0) : nullptr;
    return group ? group->WinePrice() : 0.0;
}

// The lasting bonus of the vintage on every barrel's price.
double VintagePriceMul() {
    return VintageMgr::Instance().PriceMul();
}
}  // namespace

MachineGroup::MachineGroup(int index) : groupID(index) {
    m_grapeKey = Format(CUR_GRAPE_COUNT_KEY, groupID);
    // Read without saving: nothing has changed yet.
    m_curGrapeCount = LocalSave::GetFloat(m_grapeKey, 0.0f);
    MachineData::ReadTable(dataDic, MACHINE_DATA_KEY, groupID, this);
    RefreshData();
    // Production never takes the stock below zero: a negative stock, or one that is not a
    // number, comes from a damaged or older save and would stop the machine until paid back.
    if (!std::isfinite(m_curGrapeCount) || m_curGrapeCount < 0) m_curGrapeCount = 0;
    // Grapes that were flying into the machine when the game closed land now.
    m_unloadGrapeKey = Format(CUR_UNLOAD_GRAPE_KEY, groupID);
    m_unloadGrapeCount = std::max(0, LocalSave::GetInt(m_unloadGrapeKey, 0));
    if (m_unloadGrapeCount > 0) LandUnloadGrape();
    // The income figure of the last run; a figure or span that is not a sound number (a
    // damaged save) counts as none.
    m_incomeKey = Format(SECOND_INCOME_KEY, groupID);
    const std::string saved = LocalSave::GetString(m_incomeKey, "");
    const std::size_t gap = saved.find(' ');
    const double income = gap == std::string::npos ? -1 : ParseDouble(saved.substr(0, gap)).value_or(-1.0);
    const double span = gap == std::string::npos ? 0 : ParseDouble(saved.substr(gap + 1)).value_or(0.0);
    if (income >= 0 && span > 0) {
        m_savedIncome = income;
        m_savedSpan = std::min(span, INCOME_WINDOW);
    }
}

void MachineGroup::SetUnloadGrapeCount(int value) {
    m_unloadGrapeCount = value;
    if (!TutorialQueries::InBaseTutorial()) LocalSave::SetInt(m_unloadGrapeKey, m_unloadGrapeCount);
}

void MachineGroup::TakeUnloadGrape(int count) {
    if (count > 0) SetUnloadGrapeCount(m_unloadGrapeCount + count);
}

void MachineGroup::LandUnloadGrape(float secondsAgo) {
    if (m_unloadGrapeCount <= 0) return;
    if (m_curGrapeCount <= 0 && !isDestory) {
        // An idle press starts its cycle when the grapes land.
        curTime = std::max(0.0f, secondsAgo) * PressRate();
        m_cycleStart.Mark();
    }
    // The stock is written before the grapes in flight are cleared: a kill between the two
    // writes can count them twice, never lose them.
    AddGrape(static_cast<float>(m_unloadGrapeCount));
    SetUnloadGrapeCount(0);
}

void MachineGroup::SetCurGrapeCount(float value) {
    m_curGrapeCount = value;
    if (!TutorialQueries::InBaseTutorial()) LocalSave::SetFloat(m_grapeKey, m_curGrapeCount);
}

MachineData* MachineGroup::GetData(MachineDataType type) const {
    const auto it = dataDic.find(type);
    return it == dataDic.end() ? nullptr : it->second.get();
}

int MachineGroup::Level(MachineDataType type) const {
    const MachineData* data = GetData(type);
    return data ? data->Lv() : 0;
}

double MachineGroup::Value(MachineDataType type) const {
    const MachineData* data = GetData(type);
    return data ? data->GetValue() : 0.0;
}

void MachineGroup::RefreshData() {
    const int level = Level(MachineDataType::MachineLv);
    if (level > 1) {
        // From level 2 on the machine never overflows; the views learn it from MachineUpgrade.
        destoryTime = 0;
        isDestory = false;
    }
    if (level < 1) return;
    for (int i = 0; i < level; ++i) {
        if (i >= static_cast<int>(stationList.size()))
            stationList.push_back(std::make_unique<StationInfo>(static_cast<int>(stationList.size()), this));
        stationList[static_cast<std::size_t>(i)]->RefreshData();
    }
}

void MachineGroup::m_Update() {
    if (TutorialQueries::CantMove(true)) return;
    const float deltaTime = engine::Time::DeltaTime();
    m_playTime += deltaTime;
    ForgetOldSales();
    if (m_playTime - m_lastIncomeSave >= INCOME_SAVE_EVERY) SaveIncome();
    // A broken machine stands still: deliveries wait in its stock until it is repaired.
    if (m_curGrapeCount > 0 && !isDestory) Produce(m_cycleStart.Delta(deltaTime));
    if (Level(MachineDataType::MachineLv) == 1) Breakdown(deltaTime);
}

float MachineGroup::PressRate() {
    speedProfit = static_cast<float>(1.0 + Value(MachineDataType::ProductSpeed));
    return speedProfit * (machineSpeedUp ? MACHINE_BOOST : 1.0f);
}

void MachineGroup::Produce(float deltaTime) {
    const float rate = PressRate();
    const float gained = deltaTime * rate;
    // A press that already stood finished (waiting for room) starts its next cycle afresh.
    const bool waited = curTime >= maxTime;
    curTime += gained;
    Send::SendMsg(SendType::ProductProgress, {groupID, curTime / maxTime});
    while (curTime >= maxTime) {
        // One barrel into every station with room while grapes last: each barrel takes half a
        // grape, and a barrel pressed from grapes the machine does not hold would be sold for free.
        bool pressed = false;
        // The barrel's moment: when the cycle ended, or now for one that waited for room.
        const float pressedAgo = waited || rate <= 0 ? 0.0f : (curTime - maxTime) / rate;
        for (const auto& station : stationList) {
            if (m_curGrapeCount <= 0) break;
            if (!station->CanAddWine()) continue;
            pressed = true;
            // The barrel is saved before its grapes leave the stock: a game killed between the
            // two writes keeps both, never neither.
            station->AddWine();
            SetCurGrapeCount(std::max(0.0f, m_curGrapeCount - GRAPE_PER_BARREL));
            Send::SendMsg(SendType::ProductWine, {groupID, station->stationID, pressedAgo});
        }
        if (!pressed) return;
        // A cycle that ended inside this frame hands the rest of the frame to the next one, so
        // the press keeps its pace at any frame rate; an empty press starts afresh with the
        // next grapes.
        curTime = waited || m_curGrapeCount <= 0 ? 0.0f : curTime - maxTime;
    }
}

void MachineGroup::Breakdown(float deltaTime) {
    if (isDestory) {
        destoryTime += deltaTime;
        Send::SendMsg(SendType::FixTime, {destoryTime, fixTime});
        if (destoryTime >= fixTime) FixMachine();
        return;
    }
    if (graceTime > 0) {
        graceTime = std::max(0.0f, graceTime - deltaTime);
        return;
    }
    if (m_curGrapeCount >= static_cast<float>(maxGrapeCount)) {
        destoryTime += deltaTime;
        Send::SendMsg(SendType::DestoryTime, {destoryTime, maxDestoryTime});
        if (destoryTime >= maxDestoryTime) DestoryMachine();
    } else {
        // Pressed back below the limit in time: the countdown starts over next time (the
        // overflow tip hides itself when it sees no countdown running).
        destoryTime = 0;
    }
}

void MachineGroup::AddGrape(float count) {
    SetCurGrapeCount(m_curGrapeCount + count);
}

bool MachineGroup::AddWine(int& stationID) {
    for (const auto& station : stationList) {
        if (!station->CanAddWine()) continue;
        station->AddWine();
        // Unclamped: a barrel placed by hand may take the stock below zero.
        SetCurGrapeCount(m_curGrapeCount - GRAPE_PER_BARREL);
        stationID = station->stationID;
        return true;
    }
    stationID = 0;
    return false;
}

StationInfo* MachineGroup::GetStation(int index) const {
    for (const auto& station : stationList)
        if (station->stationID == index) return station.get();
    return nullptr;
}

void MachineGroup::DestoryMachine() {
    // The breakdown costs time, not grapes: production stops until the repair countdown
    // ends or the player repairs it with a video, and the stock is kept.
    isDestory = true;
    destoryTime = 0;
    curTime = 0;
    Send::SendMsg(SendType::DestoryMachine);
}

void MachineGroup::FixMachine() {
    isDestory = false;
    destoryTime = 0;
    graceTime = fixGraceTime;
    Send::SendMsg(SendType::FixMachine);
}

void MachineGroup::ADUpUse(ADUpType type, bool use) {
    if (type == ADUpType::ForkliftUp) forkliftSpeedUp = use;
    if (type == ADUpType::MachineUp) machineSpeedUp = use;
    Send::SendMsg(SendType::MachineUpgrade);
}

void MachineGroup::Gain(int count, double& gain) {
    // A negative count would take cash away for barrels that were never sold.
    if (count < 0) count = 0;
    // The vintage's bonus is part of the price; double revenue is not.
    const double plain = OfficeWinePrice() * VintagePriceMul() * count;
    gain = plain;
    if (RewardQueries::DoubleRevenueInUse()) gain *= 2;
    {
        // The cash and the vintage's sales land in the save together.
        const SaveTransaction transaction;
        CurrencyMgr::Instance().AddCoin(gain);
        VintageMgr::Instance().AddSale(gain);
    }
    if (gain > 0) {
        recentSales.emplace_back(m_playTime, plain);
        // The window's sum, oldest first, as SumRecentSales would add it up again.
        m_recentPaid += plain;
        salesTotal += plain;
        ++saleCount;
        lastSaleGain = gain;
        SaveIncome();
    }
}

void MachineGroup::ForgetOldSales() {
    bool forgot = false;
    while (!recentSales.empty() && recentSales.front().first < m_playTime - INCOME_WINDOW) {
        recentSales.pop_front();
        forgot = true;
    }
    if (forgot) SumRecentSales();
}

void MachineGroup::SumRecentSales() {
    m_recentPaid = 0;
    for (const auto& sale : recentSales) m_recentPaid += sale.second;
}

double MachineGroup::SavedPartOfWindow() const {
    // The part of the window this run has not played yet is covered by the saved figure.
    return std::min(m_savedSpan, INCOME_WINDOW - std::min(m_playTime, INCOME_WINDOW));
}

double MachineGroup::IncomeSpan() const {
    return std::min(m_playTime, INCOME_WINDOW) + SavedPartOfWindow();
}

double MachineGroup::GetSecondIncome() const {
    const double paid = m_recentPaid;
    const double saved = SavedPartOfWindow();
    if (saved <= 0 && paid <= 0) return 0;
    const double span = IncomeSpan();
    return span > 0 ? (paid + m_savedIncome * saved) / span : 0.0;
}

void MachineGroup::SaveIncome() {
    m_lastIncomeSave = m_playTime;
    if (TutorialQueries::InBaseTutorial()) return;
    ForgetOldSales();
    const double span = IncomeSpan();
    // Nothing to tell before the first sale of a fresh game.
    if (span <= 0 || (m_savedSpan <= 0 && recentSales.empty() && saleCount == 0)) return;
    LocalSave::SetString(m_incomeKey, ExactNumberText(GetSecondIncome()) + " " + ExactNumberText(span));
}

double MachineGroup::CapacityIncome() const {
    const double cycle = maxTime / (1.0 + Value(MachineDataType::ProductSpeed));
    return OfficeWinePrice() * VintagePriceMul() * Level(MachineDataType::MachineLv) / cycle;
}

}  // namespace winery
