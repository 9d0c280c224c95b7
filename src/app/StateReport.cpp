/*
 * Gathers one JSON snapshot of the running game from its managers, scene views and open windows.
 * BuildStateReport fills the top-level object, taking simple values directly and calling one
 * helper per subsystem. Most helpers first check that their subject exists and answer null when it
 * does not; boosts and trucks answer an empty list, and the video answers an object saying nothing
 * plays. Some parts appear twice, once from the model that holds the numbers and once from the
 * view that moves on screen, so the two sides can be compared.
 */
#include "app/StateReport.h"

#include "app/Launch.h"
#include "core/GameStateMgr.h"
#include "core/TimeMgr.h"
#include "economy/GradeMgr.h"
#include "economy/ScoreMgr.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "model/CurrencyMgr.h"
#include "model/VintageMgr.h"
#include "progression/GuideWindow.h"
#include "progression/ShopMgr.h"
#include "progression/SignMgr.h"
#include "progression/TaskMgr.h"
#include "progression/TutorialMgr.h"
#include "rewards/ADUpMgr.h"
#include "rewards/AdVideoWindow.h"
#include "rewards/DoubleRVMgr.h"
#include "rewards/OfflineMgr.h"
#include "rewards/OfflineWindow.h"
#include "screens/CameraCtrl.h"
#include "screens/NewVintage.h"
#include "screens/SaveNotice.h"
#include "screens/SettingsMgr.h"
#include "screens/VintageWindow.h"
#include "sdk/AdService.h"
#include "ui/WindowMgr.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckCtrl.h"
#include "vineyard/TruckView.h"
#include "vineyard/WorkerView.h"
#include "winery/ForkliftView.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeMgr.h"
#include "winery/StationView.h"
#include "winery/TrainCtrl.h"

namespace winery::app {

namespace {
// Field 0: vines counted by state, each worker's state, basket and position, and the
// queue slots held (by worker index, -1 for a free slot).
nlohmann::json FieldReport() {
    // Null means there is no manager or no field 0, which a reader can tell apart from a field
    // whose counts are all zero.
    const GrapeMgr* mgr = GrapeMgr::Existing();
    const GrapeField* field = mgr ? mgr->GetGrapeField(0) : nullptr;
    if (!field) return nullptr;
    nlohmann::json f;
    // Each state starts at 0 so its key is there even when no vine is in it. The loop below also
    // depends on this: a name missing here would be inserted as null, and get<int>() throws on
    // null. A new vine state therefore needs an entry in this list.
    nlohmann::json vines = {{"Harvestable", 0}, {"Harvesting", 0}, {"Growing", 0}};
    for (const auto& group : field->groupList)
        for (const auto& info : group->infoList)
            vines[EnumName(info->state)] = vines[EnumName(info->state)].get<int>() + 1;
    f["vines"] = vines;
    // Declared as an array outright, because a default JSON value that receives no push_back would
    // come out as null instead of [].
    nlohmann::json workers = nlohmann::json::array();
    for (const auto& w : field->workersList) {
        const engine::Vec3 p = w->transform().Position();
        workers.push_back({{"index", w->index},
                           {"state", EnumName(w->State())},
                           {"basket", w->CurWorkerGrapeCount()},
                           {"capacity", w->maxGrapeCount},
                           {"loads", w->loadCount},
                           {"position", {p.x, p.y, p.z}}});
    }
    f["workers"] = workers;
    nlohmann::json queue = nlohmann::json::array();
    // Free slots stay in the list so that the array position is the place in the queue: worker 2
    // in the first slot and nobody in the second gives [2,-1].
    for (const auto& slot : field->workerQueueList) queue.push_back(slot->worker ? slot->worker->index : -1);
    f["queue"] = queue;
    return f;
}

// Machine group 0: grape stock, production cycle, breakdown, countdowns and boosts.
nlohmann::json MachineReport() {
    // HasInstance() comes first so that Instance() is called only when the manager already exists;
    // group 0 itself may still be missing.
    const MachineGroup* g = MachineMgr::HasInstance() ? MachineMgr::Instance().GetMachineGroup(0) : nullptr;
    if (!g) return nullptr;
    // The level record is looked up by type and may be absent; the level then reads 0 while the
    // other values are still reported.
    const MachineData* lv = g->GetData(MachineDataType::MachineLv);
    return {{"level", lv ? lv->Lv() : 0},
            {"grapes", g->CurGrapeCount()},
            {"unloadGrapes", g->UnloadGrapeCount()},
            {"cycleTime", g->curTime},
            {"maxTime", g->maxTime},
            {"speedProfit", g->speedProfit},
            {"broken", g->isDestory},
            {"destoryTime", g->destoryTime},
            {"maxDestoryTime", g->maxDestoryTime},
            {"fixTime", g->fixTime},
            {"machineSpeedUp", g->machineSpeedUp},
            {"forkliftSpeedUp", g->forkliftSpeedUp},
            {"secondIncome", g->GetSecondIncome()}};
}

// The stations of machine group 0 as their model counts and capacities.
nlohmann::json StationsReport() {
    // The model group is required for this report, while the view looked up next is optional and
    // only adds keys to each station.
    const MachineGroup* g = MachineMgr::HasInstance() ? MachineMgr::Instance().GetMachineGroup(0) : nullptr;
    if (!g) return nullptr;
    const MachineCtrl* ctrl = MachineCtrl::Existing();
    // The emptiness test must come before front(), which is undefined on an empty vector. The
    // pointer may still be null after this, so it is tested again for each station.
    const MachineGroupView* view = ctrl && !ctrl->viewList.empty() ? ctrl->viewList.front() : nullptr;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& st : g->stationList) {
        nlohmann::json e = {{"index", st->stationID}, {"count", st->CurWineCount()}, {"capacity", st->maxCount}};
        // The winery view's side: barrels arrived and waiting, and whether a forklift is assigned.
        const auto i = static_cast<std::size_t>(st->stationID);
        // The station's ID doubles as its index in the view's list. The cast turns a negative ID
        // into a huge number, so this one comparison rejects both ends. With three view stations,
        // ID 3 fails the test and its entry simply lacks viewCount and inUse.
        if (view && i < view->stationList.size()) {
            e["viewCount"] = view->stationList[i]->curCount;
            e["inUse"] = view->stationList[i]->inUse;
        }
        list.push_back(e);
    }
    return list;
}

// The forklifts of the winery view: state, barrels on the fork and position.
nlohmann::json ForkliftsReport() {
    const MachineCtrl* ctrl = MachineCtrl::Existing();
    // The three tests rely on their order: controller, then a non-empty list, then a non-null
    // first view. After them, an empty result means the view exists but has no forklifts.
    if (!ctrl || ctrl->viewList.empty() || !ctrl->viewList.front()) return nullptr;
    nlohmann::json list = nlohmann::json::array();
    for (const ForkliftView* f : ctrl->viewList.front()->forkliftList) {
        const engine::Vec3 p = f->transform().Position();
        list.push_back({{"index", f->index},
                        {"state", EnumName(f->State())},
                        {"load", f->curCount},
                        {"capacity", f->capacity},
                        {"position", {p.x, p.y, p.z}}});
    }
    return list;
}

// The train's carriages and their reservations.
nlohmann::json CarriagesReport() {
    const TrainCtrl* train = TrainCtrl::Existing();
    if (!train) return nullptr;
    nlohmann::json list = nlohmann::json::array();
    // The double braces make an object with a single key; a single pair would be read as the
    // two-element array ["reserved", value]. Carriages carry no index, so their position in the
    // list identifies them.
    for (const auto& c : train->carriageList) list.push_back({{"reserved", c->inUse}});
    return list;
}

// Office group 0: wine price, truck boost and each truck record.
nlohmann::json OfficeReport() {
    const OfficeMgr* mgr = OfficeMgr::Existing();
    const OfficeGroup* g = mgr ? mgr->GetOfficeGroup(0) : nullptr;
    if (!g) return nullptr;
    // These are the office's truck records, identified by truckID. TrucksReport lists the driving
    // views instead, without an ID, so its entries cannot be matched to these by key, and its load
    // and speed come from the view.
    nlohmann::json trucks = nlohmann::json::array();
    for (const auto& t : g->infoList)
        trucks.push_back(
            {{"index", t->truckID}, {"load", t->CurTruckGrapeCount()}, {"capacity", t->maxCount}, {"speed", t->speed}});
    return {{"winePrice", g->WinePrice()}, {"truckSpeedUp", g->truckSpeedUp}, {"trucks", trucks}};
}
}  // namespace

namespace {
// Tasks, shop items and sign-in days as their models hold them (nothing is re-derived).
nlohmann::json TasksReport() {
    // The manager is used without an existence check, so this value is a list in every report, in
    // the manager's own order.
    nlohmann::json tasks = nlohmann::json::array();
    for (const TaskInfo& t : TaskMgr::Instance().taskInfoList)
        tasks.push_back({{"id", t.refTask.TaskId},
                         {"type", EnumName(t.refTask.TaskType)},
                         {"condition", t.refTask.Condition},
                         {"value", t.CurValue()},
                         {"state", EnumName(t.taskState)}});
    return tasks;
}

// The item in use is told in two ways that are read separately: the manager's UseItemId() and each
// item's own state. The inUse flag is only that state compared with InUse.
nlohmann::json ShopReport() {
    nlohmann::json items = nlohmann::json::array();
    for (const ShopItemInfo& i : ShopMgr::Instance().itemInfoList)
        items.push_back({{"id", i.refShop.ItemId},
                         {"unlockType", EnumName(i.refShop.UnLockType)},
                         {"param", i.refShop.Param},
                         {"state", EnumName(i.itemState)},
                         {"inUse", i.itemState == ShopItemState::InUse}});
    return {{"useItemId", ShopMgr::Instance().UseItemId()}, {"items", items}};
}

nlohmann::json SignReport() {
    // Held as a const reference, so only const members can be called on the manager from here.
    const SignMgr& sign = SignMgr::Instance();
    nlohmann::json days = nlohmann::json::array();
    for (const SignInfo& d : sign.signInfoList)
        days.push_back({{"day", d.refSign.Day}, {"reward", d.refSign.RewardNum}, {"state", EnumName(d.signState)}});
    return {{"signDay", sign.SignDay()},
            {"lastSignedTime", sign.LastSignedTime()},
            {"dayInterval", sign.dayInterval},
            {"days", days}};
}
}  // namespace

namespace {
// The boosts (state, seconds counted), the aircraft, double revenue and the offline stamp.
nlohmann::json BoostsReport() {
    // Without a manager the answer is [] and not null, so a reader can loop over the boosts
    // without a null test.
    nlohmann::json list = nlohmann::json::array();
    if (!ADUpMgr::HasInstance()) return list;
    // The time value is the boost's stored counter, while remaining is asked of GetUseTimeSpan();
    // neither is worked out from the other here.
    for (const auto& info : ADUpMgr::Instance().infoList)
        list.push_back({{"type", EnumName(info->type)},
                        {"state", EnumName(info->state)},
                        {"time", info->curTime},
                        {"remaining", info->GetUseTimeSpan()}});
    return list;
}

// Reads the same manager as the boosts, but answers null without it, since a single object has no
// natural empty form.
nlohmann::json AircraftReport() {
    if (!ADUpMgr::HasInstance()) return nullptr;
    const ADUpMgr& mgr = ADUpMgr::Instance();
    return {{"out", mgr.showFly}, {"wait", mgr.curShowFlyTime}, {"reward", mgr.flyReward}};
}

nlohmann::json DoubleRevenueReport() {
    if (!DoubleRVMgr::HasInstance()) return nullptr;
    const DoubleRVMgr& mgr = DoubleRVMgr::Instance();
    // The end is a time stamp, so the difference turns negative once it has passed, and the report
    // holds it at 0. With an end of 1000, a present time of 940 gives 60 banked, and 1060 gives
    // -60, reported as 0. The end itself is passed on unclamped.
    const std::int64_t banked = mgr.doubleRvTime() - TimeMgr::GetTimeStamp(true);
    return {{"end", mgr.doubleRvTime()}, {"inUse", mgr.inUse}, {"banked", banked > 0 ? banked : 0}};
}

// The vintage: its count, the bonus now and after it, the sales behind them, and the offer
// ("none", "gain": worth +10 % on every sale, "allMax": nothing left to buy); while the
// window is open, how long its confirm button has been held.
nlohmann::json VintageReport() {
    if (!VintageMgr::HasInstance()) return nullptr;
    const VintageMgr& v = VintageMgr::Instance();
    // Asked once and kept, so both comparisons below judge the same answer; an offer that is
    // neither Gain nor AllMax is reported as "none".
    const VintageOffer offer = NewVintage::Offer();
    nlohmann::json o = {{"count", v.Vintage()},
                        {"bonus", v.Bonus()},
                        {"bonusAfter", v.BonusAfter()},
                        {"gain", v.Gain()},
                        {"sales", v.Sales()},
                        {"lifetimeSales", v.LifetimeSales()},
                        {"offer", offer == VintageOffer::Gain     ? "gain"
                                  : offer == VintageOffer::AllMax ? "allMax"
                                                                  : "none"},
                        {"starting", NewVintage::Requested()}};
    // The pointer is tested before hasOpen is read through it. While the window is closed the key
    // is left out altogether, not set to null. The hold time goes along so that progress can be
    // read as held against holdTime.
    if (const VintageWindow* w = VintageWindow::Instance(); w && w->hasOpen)
        o["window"] = {{"holding", w->holding}, {"held", w->heldTime}, {"holdTime", VintageWindow::HOLD_TIME}};
    return o;
}

nlohmann::json OfflineReport() {
    if (!OfflineMgr::HasInstance()) return nullptr;
    nlohmann::json o = {{"stamp", OfflineMgr::Instance().OfflineDate()}, {"playing", OfflineMgr::Instance().Playing()}};
    // As with the vintage window, the offer key exists only while the window is open; stamp and
    // playing are reported either way.
    if (const OfflineWindow* w = OfflineWindow::Instance(); w && w->hasOpen)
        o["offer"] = {{"reward", w->reward}, {"paidSeconds", w->PaidSeconds()}, {"awaySeconds", w->AwaySeconds()}};
    return o;
}

// The rewarded video on screen: placement, seconds left, whether it may be closed now, and
// the reward its overlay promises.
nlohmann::json VideoReport() {
    // The ad service decides whether a video is playing. When nothing plays, the object holds only
    // the playing key, so a reader must test that before looking for the others.
    const auto playback = sdk::AdService::Current();
    if (!playback) return {{"playing", false}};
    const AdVideoWindow* overlay = AdVideoWindow::Instance();
    // The overlay is a window separate from the playback, so a video can be reported as playing
    // with no overlay shown. This flag also guards the read of rewardText below. Both branches
    // there are wrapped as JSON because a text and nullptr share no common type.
    const bool shown = overlay && overlay->hasOpen;
    return {{"playing", true},
            {"placement", playback->placement},
            {"secondsLeft", playback->secondsLeft},
            {"canClose", playback->canClose},
            {"overlay", shown},
            {"reward", shown ? nlohmann::json(overlay->rewardText) : nlohmann::json(nullptr)}};
}
}  // namespace

// The truck views on the road: state, load and distance along the current path.
nlohmann::json TrucksReport() {
    // An empty list covers both a missing controller and a controller without trucks.
    nlohmann::json list = nlohmann::json::array();
    const TruckCtrl* ctrl = TruckCtrl::Existing();
    if (!ctrl) return list;
    for (const TruckView* t : ctrl->viewList) {
        const engine::Vec3 p = t->transform().Position();
        list.push_back({{"state", EnumName(t->State())},
                        {"load", t->CurGrapeCount()},
                        {"capacity", t->MaxCount()},
                        {"distance", t->curDis},
                        {"progress", t->progress},
                        {"speed", t->speed},
                        {"position", {p.x, p.y, p.z}}});
    }
    return list;
}

nlohmann::json CameraReport() {
    const CameraCtrl* ctrl = CameraCtrl::Existing();
    // The controller alone is not enough, since the size below is read through its camera pointer.
    if (!ctrl || !ctrl->m_camera) return nullptr;
    const engine::Vec3 p = ctrl->transform().Position(), t = ctrl->targetPos;
    // Both position and target are given, so a reader can compare where the camera is with the
    // controller's target. The yaw is in degrees: BuildGameCamera sets 35 before it adds the
    // controller.
    return {{"position", {p.x, p.y, p.z}},
            {"target", {t.x, t.y, t.z}},
            {"size", ctrl->m_camera->orthographicSize},
            {"startSize", ctrl->MaxOrthSize()},
            {"yaw", ctrl->transform().EulerAngles().y},
            {"gliding", ctrl->tweener.IsActive()}};
}

// The tutorial: its id, step and launch count, and while the guide is open the hint on
// screen (-1 for none), whether the speed-up button is held, shown, and the finger shown.
nlohmann::json TutorialReport() {
    if (!TutorialMgr::HasInstance()) return nullptr;
    const TutorialMgr& mgr = TutorialMgr::Instance();
    // Every key gets its default here, so the object has the same shape whether or not the guide
    // is open. A null hint means the guide is closed, whereas -1 means it is open without a hint.
    nlohmann::json t = {{"id", mgr.TutorialID()},
                        {"step", EnumName(TutorialMgr::baseTutorialState)},
                        {"gameCount", mgr.GameCount()},
                        {"hint", nullptr},
                        {"speedUp", false},
                        {"speedButton", false},
                        {"finger", false}};
    // Two tests are needed: the window manager says whether the guide is open, and the pointer
    // below must be non-null before its fields are read. If either fails, the defaults above
    // stand.
    if (!WindowMgr::Instance().IsOpen("GuideWindow")) return t;
    if (const GuideWindow* guide = GuideWindow::Instance()) {
        t["hint"] = guide->ShownHint();
        t["speedUp"] = guide->speedUp;
        // The pointer test short-circuits the call, and && yields a bool, so a missing button
        // reads as false and not as null.
        t["speedButton"] = guide->btnAddSpeed && guide->btnAddSpeed->gameObject()->ActiveSelf();
        t["finger"] = guide->clickGuide && guide->clickGuide->ActiveSelf();
    }
    return t;
}

// The upgrade window that is open, if any (they share a window group, so at most one is).
nlohmann::json OpenUpgradeWindow() {
    // The names are plain text and must match those the window manager knows. The first open one
    // in this order is returned as a string.
    for (const char* name : {"GrapeUpgradeWindow", "MachineUpgradeWindow", "OfficeUpgradeWindow"})
        if (WindowMgr::Instance().IsOpen(name)) return name;
    return nullptr;
}

nlohmann::json BuildStateReport() {
    // The default JSON object sorts its keys by name, so the order of these assignments does not
    // affect the printed report. Helpers that answer null still leave their key in place, which
    // keeps the set of top-level keys constant.
    nlohmann::json s;
    s["gameState"] = EnumName(GameStateMgr::Instance().curState);
    const Launch* launch = Launch::Existing();
    // Reads false both before the launch object exists and while it exists but its init flag is
    // not yet set.
    s["init"] = launch && launch->init;
    s["timeScale"] = engine::Time::TimeScale();
    s["frame"] = engine::Time::FrameCount();
    s["gameTime"] = engine::Time::GameTime();
    // This is the installed clock's UTC time, unlike the engine time values above. In a headless
    // session it comes from the manual clock that Session installs.
    s["clock"] = engine::Clock::Current().UtcNow();
    // The key is cash, but the value is the currency manager's gold.
    s["cash"] = CurrencyMgr::Instance().Gold();
    // Whether progress reaches lasting storage, and the notice that says so when it does not.
    const engine::SaveProblem problem = engine::Storage::CurrentProblem();
    // Each known problem gets a fixed text, and any other value falls through to "none". The
    // notice falls back to an empty text when no SaveNotice object exists, so it does not turn
    // into null.
    s["save"] = {{"problem", problem == engine::SaveProblem::StorageFull     ? "storageFull"
                             : problem == engine::SaveProblem::OpenElsewhere ? "openElsewhere"
                                                                             : "none"},
                 {"notice", SaveNotice::Existing() ? SaveNotice::Existing()->Text() : std::string()}};
    s["diamonds"] = CurrencyMgr::Instance().Diamond();
    s["grade"] = GradeMgr::Instance().CurGrade();
    s["experience"] = GradeMgr::Instance().CurExp();
    s["score"] = ScoreMgr::Instance().Score();
    s["bestScore"] = ScoreMgr::Instance().BestScore();
    s["openWindows"] = WindowMgr::Instance().openList;
    s["tasks"] = TasksReport();
    s["shop"] = ShopReport();
    s["sign"] = SignReport();
    s["settings"] = {{"OpenMusic", SettingsMgr::Instance().OpenMusic()},
                     {"OpenVirate", SettingsMgr::Instance().OpenVirate()},
                     {"BatterySaver", SettingsMgr::Instance().BatterySaver()}};
    // From here on each subsystem is read in turn within one call, with no frame stepped in
    // between, so model and view values belong to the same moment.
    s["field"] = FieldReport();
    s["machine"] = MachineReport();
    s["stations"] = StationsReport();
    s["forklifts"] = ForkliftsReport();
    s["carriages"] = CarriagesReport();
    s["office"] = OfficeReport();
    s["trucks"] = TrucksReport();
    s["boosts"] = BoostsReport();
    s["aircraft"] = AircraftReport();
    s["doubleRevenue"] = DoubleRevenueReport();
    s["offline"] = OfflineReport();
    s["vintage"] = VintageReport();
    s["video"] = VideoReport();
    s["camera"] = CameraReport();
    s["upgradeWindow"] = OpenUpgradeWindow();
    s["tutorial"] = TutorialReport();
    return s;
}

}  // namespace winery::app
