#include "app/sim/Simulator.h"

#ifndef __EMSCRIPTEN__
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/Session.h"
#include "app/StateReport.h"
#include "core/GameStateMgr.h"
#include "core/ObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/UIRoot.h"
#include "model/CurrencyMgr.h"
#include "model/GrapeData.h"
#include "model/MachineData.h"
#include "model/OfficeData.h"
#include "model/VintageMgr.h"
#include "progression/TutorialMgr.h"
#include "rewards/ADUpInfo.h"
#include "rewards/ADUpMgr.h"
#include "rewards/DoubleRVMgr.h"
#include "screens/CameraCtrl.h"
#include "screens/NewVintage.h"
#include "sdk/Analytics.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckCtrl.h"
#include "vineyard/TruckView.h"
#include "vineyard/WorkerView.h"
#include "winery/ForkliftView.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupUI.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery::app::sim {

using nlohmann::json;

namespace {

// 2026-01-01 00:00:00 UTC.
constexpr double SIM_CLOCK_START = 1767225600.0;
constexpr double DECIDE_EVERY = 1.0;
// Play before the "after warm-up" census: ten minutes, or half a shorter run.
constexpr double WARM_UP = 600.0;
// Longest the bot waits for a window to finish closing before it gives up on it.
constexpr int MAX_CLOSE_FRAMES_SECONDS = 3;
constexpr const char* HUD = "Win_BattleWindow/Root/";
constexpr int MAX_PAN_DRAGS = 6;
// Moments of play the marginal gains are measured at, and the play each copy runs.
constexpr double MARGINAL_AT[] = {600, 3600, 4 * 3600};
constexpr double MARGINAL_PLAY = 1800;

// The bot's own draws (splitmix64), apart from the game's generator so that the game's
// random events stay those of the seed: a number in [0, 1).
double BotDraw(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
}

struct StatNow {
    bool exists = false;
    int lv = 0;
    double cost = 0;
    bool max = true;
};

template <class Data>
StatNow Read(const Data* d) {
    if (!d) return {};
    return {true, d->Lv(), d->GetCost(), d->IsMax()};
}

// Calls `f` with the game's stat object behind `s` (nullptr when it does not exist).
template <class F>
auto WithStat(Stat s, F&& f) {
    const int i = static_cast<int>(s);
    if (i <= static_cast<int>(Stat::WorkerCapacity)) {
        const GrapeMgr* mgr = GrapeMgr::Existing();
        const GrapeField* field = mgr ? mgr->GetGrapeField(0) : nullptr;
        return f(field ? field->GetData(static_cast<GrapeDataType>(i)) : nullptr);
    }
    if (i <= static_cast<int>(Stat::ForkliftCapacity)) {
        const MachineGroup* g = MachineMgr::HasInstance() ? MachineMgr::Instance().GetMachineGroup(0) : nullptr;
        return f(g ? g->GetData(static_cast<MachineDataType>(i - static_cast<int>(Stat::MachineLv))) : nullptr);
    }
    const OfficeMgr* mgr = OfficeMgr::Existing();
    const OfficeGroup* g = mgr ? mgr->GetOfficeGroup(0) : nullptr;
    return f(g ? g->GetData(static_cast<OfficeDataType>(i - static_cast<int>(Stat::WinePrice))) : nullptr);
}

StatNow ReadStat(Stat s) {
    return WithStat(s, [](auto* d) { return Read(d); });
}

int MaxLevel(Stat s) {
    return WithStat(s, [](auto* d) { return d && d->ref ? d->ref->MaxLv : 0; });
}

MachineGroup* PressGroup() {
    return MachineMgr::HasInstance() ? MachineMgr::Instance().GetMachineGroup(0) : nullptr;
}

// The window is shut and its close animation over: it is hidden and holds no mask.
bool FullyClosed(const std::string& name) {
    WindowMgr& windows = WindowMgr::Instance();
    if (windows.IsOpen(name)) return false;
    const auto it = windows.allList.find(name);
    const BaseWindow* window = it == windows.allList.end() ? nullptr : it->second.Get();
    return !window || (!window->Mask() && !window->gameObject()->ActiveSelf());
}

std::string WindowName(Stat s) {
    return std::string(OwnerName(s)) + "UpgradeWindow";
}

const std::vector<ForkliftView*>* Forklifts() {
    const MachineCtrl* ctrl = MachineCtrl::Existing();
    if (!ctrl || ctrl->viewList.empty() || !ctrl->viewList.front()) return nullptr;
    return &ctrl->viewList.front()->forkliftList;
}

long ProcStatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return 0;
}

}  // namespace

long PeakRssKb() {
    return ProcStatusKb("VmHWM");
}
long CurrentRssKb() {
    return ProcStatusKb("VmRSS");
}

Simulator::Simulator(const SimOptions& options, const std::string& executablePath) : m_options(options) {
    Options o;
    o.headless = true;
    o.store = options.store;
    o.resources = options.resources;
    o.seed = options.seed;
    o.fps = options.fps;
    o.clock = options.clock > 0 ? options.clock : SIM_CLOCK_START;
    o.ads = "instant";
    o.logLevel = options.logLevel;
    m_session = std::make_unique<Session>(o, executablePath);
    m_runner = std::make_unique<Runner>(*m_session);
    // A finished tutorial, unless the store says otherwise; the start-up sequence reads it
    // after its tables have loaded, frames after this.
    engine::KeyValueStore& store = engine::Storage::Current();
    if (!options.playTutorial && !store.HasKey("TutorialID")) store.SetInt("TutorialID", 2);
    m_startFrame = engine::Time::FrameCount() - 1;
    m_botRandom = options.seed;
    m_nextDecision = DECIDE_EVERY * BotDraw(m_botRandom);
    m_nextAway = options.away > 0 ? options.awayEvery : std::numeric_limits<double>::infinity();
    m_lastSampleCash = CurrencyMgr::Instance().Gold();
    TakeSample();
    m_nextSample = options.sampleEvery;
    TakeCensus("start");
    m_vintages.push_back({});
}

Simulator::~Simulator() {
    CollectMarginals();
    m_runner.reset();
    m_session.reset();
}

void Simulator::Finish() {
    // As a phone does: the game goes to the background (the offline stamp), then ends.
    m_runner->Handle({{"cmd", "focus"}, {"value", false}});
    m_runner->Handle({{"cmd", "quit"}});
}

double Simulator::ClockNow() const {
    return m_session->Manual()->UtcNow();
}

double Simulator::PlayTime() const {
    return static_cast<double>(engine::Time::FrameCount() - m_startFrame) / m_options.fps;
}

Levels Simulator::CurrentLevels() const {
    Levels l{};
    for (int i = 0; i < STAT_COUNT; ++i) l[i] = ReadStat(static_cast<Stat>(i)).lv;
    return l;
}

Levels Simulator::MaxLevels() const {
    Levels l{};
    for (int i = 0; i < STAT_COUNT; ++i) l[i] = MaxLevel(static_cast<Stat>(i));
    return l;
}

bool Simulator::AllBought() const {
    for (int i = 0; i < STAT_COUNT; ++i)
        if (!ReadStat(static_cast<Stat>(i)).max) return false;
    return true;
}

double Simulator::SalesTotal() const {
    const MachineGroup* g = PressGroup();
    return g ? g->salesTotal : 0.0;
}

void Simulator::TakeCensus(const std::string& when) {
    Census c;
    c.when = when;
    c.time = PlayTime();
    c.objects = engine::Scene::Active().ObjectCount();
    c.components = engine::Scene::Active().ComponentCount();
    if (ObjectPool::HasInstance()) {
        for (const auto& [name, list] : ObjectPool::Instance().poolDic) c.pooledIdle += list.size();
        c.templates = ObjectPool::Instance().GODic.size();
    }
    c.analyticsEvents = sdk::Analytics::Events().size();
    c.rssKb = CurrentRssKb();
    m_census.push_back(c);
}

bool Simulator::RunUntil(double seconds) {
    const double warmUp = std::min(WARM_UP, m_options.hours * 3600.0 / 2);
    while (m_error.empty()) {
        const double t = PlayTime();
        if (t + 1e-9 >= seconds) break;
        const bool inPlay = GameStateMgr::Instance().curState == GameState::Battle;
        if (inPlay && t + 1e-9 >= m_nextDecision) {
            // The next look is due a gap after this one began: a decision takes frames of its
            // own (windows closing, the camera panning), and counted from its end the bot
            // would look less often the coarser the step.
            m_nextDecision = t + NextLook();
            Decide();
        } else if (!inPlay && t + 1e-9 >= m_nextDecision) {
            m_nextDecision += NextLook();
        }
        if (inPlay && t + 1e-9 >= m_nextAway) {
            StepAway();
            m_nextAway += m_options.awayEvery;
        }
        if (m_census.size() == 1 && t >= warmUp) TakeCensus("after warm-up");
        if (m_options.marginal && inPlay && m_nextMarginal < std::size(MARGINAL_AT) &&
            t + 1e-9 >= MARGINAL_AT[m_nextMarginal]) {
            ++m_nextMarginal;
            MeasureMarginal();
        }
        StepFrame();
    }
    return m_error.empty();
}

double Simulator::NextLook() {
    return DECIDE_EVERY * (0.5 + BotDraw(m_botRandom));
}

// Every frame the simulator runs itself goes through here, so samples keep their times
// whatever the bot is doing.
void Simulator::StepFrame() {
    m_session->StepFrames(1);
    Observe();
    if (m_error.empty() && PlayTime() + 1e-9 >= m_nextSample) {
        TakeSample();
        m_nextSample += m_options.sampleEvery;
    }
}

// A forklift's load is sold when it leaves its unloading state.
void Simulator::Observe() {
    if (const MachineGroup* g = PressGroup(); g && g->isDestory) m_brokenSinceSample += 1.0 / m_options.fps;
    const auto* list = Forklifts();
    if (!list) return;
    if (m_forkliftLoad.size() < list->size()) m_forkliftLoad.resize(list->size(), 0);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ForkliftView* f = (*list)[i];
        if (f && f->State() == ForkliftState::Unloading) {
            m_forkliftLoad[i] = f->curCount;
        } else if (m_forkliftLoad[i] > 0) {
            m_barrels += m_forkliftLoad[i];
            m_forkliftLoad[i] = 0;
        }
    }
}

void Simulator::TakeSample() {
    Sample s;
    s.time = PlayTime();
    s.cash = m_cashReader ? m_cashReader() : CurrencyMgr::Instance().Gold();
    const double interval = m_samples.empty() ? 0.0 : s.time - m_samples.back().time;
    s.income = interval > 0 ? (s.cash - m_lastSampleCash + m_spentSinceSample) / interval : 0.0;
    m_lastSampleCash = s.cash;
    m_spentSinceSample = 0;
    // Counted here, apart from the game's own books: the barrels seen sold at the price now
    // (the vintage's bonus is part of the price).
    const OfficeMgr* office = OfficeMgr::Existing();
    const OfficeGroup* prices = office ? office->GetOfficeGroup(0) : nullptr;
    const double price =
        (prices ? prices->WinePrice() : 0.0) * (VintageMgr::HasInstance() ? VintageMgr::Instance().PriceMul() : 1.0);
    s.sales = interval > 0 ? static_cast<double>(m_barrels - m_lastSampleBarrels) * price / interval : 0.0;
    m_lastSampleBarrels = m_barrels;
    s.brokenSeconds = m_brokenSinceSample;
    m_brokenSinceSample = 0;
    if (const MachineGroup* g = PressGroup()) s.secondIncome = g->GetSecondIncome();
    for (const auto& [name, value] :
         {std::pair{"cash", s.cash}, {"income", s.income}, {"second income", s.secondIncome}})
        if (!std::isfinite(value)) {
            std::ostringstream msg;
            msg << name << " is " << value << " at play time " << s.time << " s";
            m_error = msg.str();
            return;
        }
    s.levels = CurrentLevels();
    s.barrels = m_barrels;
    if (const TruckCtrl* trucks = TruckCtrl::Existing())
        for (const TruckView* t : trucks->viewList)
            if (t && t->State() != TruckState::WaitLoading) ++s.trucksBusy;
    if (const GrapeMgr* mgr = GrapeMgr::Existing())
        if (const GrapeField* f = mgr->GetGrapeField(0))
            for (const auto& w : f->workersList)
                if (w && w->State() != WorkerState::Idle && w->State() != WorkerState::WaitTruck) ++s.workersBusy;
    if (const auto* list = Forklifts())
        for (const ForkliftView* f : *list)
            if (f && f->State() != ForkliftState::Idle) ++s.forkliftsBusy;
    m_samples.push_back(s);
}

void Simulator::Decide() {
    if (TutorialMgr::InBaseTutorial()) {
        PlayTutorial();
        return;
    }
    if (m_pressing) Press(false);
    CollectOffline();
    // Windows left open by a tap that hit something else (the helicopter lands by the office)
    // would stop every later tap on the scene; the landed helicopter's offer is taken below.
    for (const char* name : {"GrapeUpgradeWindow", "MachineUpgradeWindow", "OfficeUpgradeWindow", "ADUpWindow",
                             "DoubleRVWindow", "FlyRewardWindow", "VintageWindow"})
        if (!m_options.ads || std::string_view(name) != "FlyRewardWindow") CloseWindow(name);
    if (m_options.ads) TakeOffers();
    if (m_options.strategy != Strategy::None) Shop();
    PlayVintage();
}

std::vector<VintageRecord> Simulator::Vintages() const {
    std::vector<VintageRecord> list = m_vintages;
    if (!list.empty() && VintageMgr::HasInstance()) {
        const VintageMgr& v = VintageMgr::Instance();
        list.back().vintage = v.Vintage();
        list.back().bonus = v.Bonus();
        list.back().sales = v.Sales();
        list.back().lifetime = v.LifetimeSales();
    }
    int vintage = 0;
    for (const Purchase& p : m_purchases) {
        while (vintage + 1 < static_cast<int>(list.size()) &&
               p.time >= list[static_cast<std::size_t>(vintage) + 1].start)
            ++vintage;
        if (!list.empty()) ++list[static_cast<std::size_t>(vintage)].purchases;
    }
    return list;
}

void Simulator::PlayVintage() {
    if (m_vintages.empty() || !VintageMgr::HasInstance()) return;
    VintageRecord& now = m_vintages.back();
    const bool allMax = AllBought();
    if (allMax && now.allBought < 0) now.allBought = PlayTime() - now.start;
    if (!(m_options.vintageAt > 0)) return;
    const VintageMgr& vintage = VintageMgr::Instance();
    const VintageOffer offer = NewVintage::Offer();
    if (offer == VintageOffer::None || (vintage.Gain() + 1e-12 < m_options.vintageAt && !allMax)) return;
    // As a player: the HUD's button, then the window's confirm held until the estate starts again.
    if (!Click(std::string(HUD) + "Vintage/btnNewVintage")) return;
    Frames(m_options.fps / 2);
    const VintageRecord ended{vintage.Vintage(),       now.start, -1, now.allBought, vintage.Bonus(), vintage.Sales(),
                              vintage.LifetimeSales(), 0};
    if (!m_runner->Handle({{"cmd", "press"}, {"path", "Win_VintageWindow/Root/bg/Btn_Hold"}, {"down", true}})
             .value("ok", false))
        return;
    for (int i = 0; i < 3 * m_options.fps && GameStateMgr::Instance().curState == GameState::Battle; ++i) StepFrame();
    m_runner->Handle({{"cmd", "press"}, {"down", false}});
    if (GameStateMgr::Instance().curState == GameState::Battle) {
        CloseWindow("VintageWindow");
        return;
    }
    now = ended;
    now.end = PlayTime();
    VintageRecord next;
    next.vintage = ended.vintage + 1;
    next.start = PlayTime();
    m_vintages.push_back(next);
    // The cash went with the old estate: the next sample's income starts from the new balance.
    m_lastSampleCash = CurrencyMgr::Instance().Gold();
    m_spentSinceSample = 0;
    m_forkliftLoad.clear();
}

bool Simulator::Click(const std::string& path) {
    return m_runner->Handle({{"cmd", "click"}, {"path", path}}).value("ok", false);
}

void Simulator::Frames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
}

void Simulator::CollectOffline() {
    if (!WindowMgr::Instance().IsOpen("OfflineWindow")) return;
    if (m_options.ads && Click("Win_OfflineWindow/Root/bg/Btn_ADS")) {
        ++m_adsWatched;
        Frames(1);  // the reward arrives on the next frame
    }
    CloseWindow("OfflineWindow");
}

void Simulator::TakeOffers() {
    if (!ADUpMgr::HasInstance()) return;
    for (const auto& info : ADUpMgr::Instance().infoList) {
        if (info->state != ADUpState::Show) continue;
        if (!Click(std::string(HUD) + "AD_Up/Content/" + std::string(EnumName(info->type)))) continue;
        if (Click("Win_ADUpWindow/Root/bg/Btn_ADS")) ++m_adsWatched;
        Frames(1);
        CloseWindow("ADUpWindow");
    }
    if (ADUpMgr::Instance().showFly && Click(std::string(HUD) + "AD_Up/Aircraft")) {
        if (Click("Win_FlyRewardWindow/Root/bg/Btn_ADS")) ++m_adsWatched;
        Frames(1);
        CloseWindow("FlyRewardWindow");
    }
    if (DoubleRVMgr::HasInstance() && !DoubleRVMgr::Instance().inUse && Click(std::string(HUD) + "btnDoubleRV")) {
        if (Click("Win_DoubleRVWindow/Root/bg/Btn_ADS")) ++m_adsWatched;
        Frames(1);
        CloseWindow("DoubleRVWindow");
    }
    RepairPress();
}

// A finger on "Fix now" where the breakdown tip draws it, as a player repairs the press.
void Simulator::RepairPress() {
    const MachineGroup* g = PressGroup();
    const MachineCtrl* ctrl = MachineCtrl::Existing();
    if (!g || !g->isDestory || !ctrl || ctrl->viewList.empty() || !ctrl->viewList.front()) return;
    const MachineGroupUI* tip = ctrl->viewList.front()->m_UI;
    if (!tip || !tip->fixTip || !tip->fixTip->ActiveInHierarchy() || !tip->btnFix) return;
    if (!BringIntoView("Machine") || !tip->fixTip->ActiveInHierarchy()) return;
    const engine::Vec2 at = engine::UISystem::ScreenRectOf(tip->btnFix->gameObject()).Center();
    m_runner->Handle({{"cmd", "tap"}, {"x", at.x}, {"y", at.y}});
    Frames(1);  // the reward arrives on the next frame
    if (!g->isDestory) {
        ++m_adsWatched;
        ++m_repairs;
    }
}

void Simulator::Shop() {
    const double cash = CurrencyMgr::Instance().Gold();
    if (m_options.strategy == Strategy::Greedy) {
        // Owner by owner, every affordable upgrade while the window is open.
        for (Stat first : {Stat::WorkerCount, Stat::MachineLv, Stat::WinePrice}) {
            for (int i = static_cast<int>(first); i < STAT_COUNT && OwnerName(static_cast<Stat>(i)) == OwnerName(first);
                 ++i) {
                const StatNow s = ReadStat(static_cast<Stat>(i));
                if (s.exists && !s.max && CurrencyMgr::Instance().Gold() >= s.cost) {
                    Buy(static_cast<Stat>(i), true);
                    break;
                }
            }
        }
        return;
    }
    const Levels levels = CurrentLevels();
    const double income = EstimateIncome(levels);
    std::optional<Stat> best;
    double bestScore = std::numeric_limits<double>::infinity(), bestCost = 0;
    for (int i = 0; i < STAT_COUNT; ++i) {
        const StatNow s = ReadStat(static_cast<Stat>(i));
        if (!s.exists || s.max) continue;
        double score = s.cost;
        if (m_options.strategy == Strategy::Payback) {
            Levels next = levels;
            ++next[i];
            const double gain = EstimateIncome(next) - income;
            score = gain > 0 ? s.cost / gain : std::numeric_limits<double>::infinity();
        }
        // Ties (and stages the estimate sees no gain in) go to the cheaper upgrade.
        if (!best || score < bestScore || (score == bestScore && s.cost < bestCost)) {
            best = static_cast<Stat>(i);
            bestScore = score;
            bestCost = s.cost;
        }
    }
    if (best && cash >= bestCost) Buy(*best, false);
}

// Where the game camera sees the centre of the first active collider tagged `tag`.
std::optional<engine::Vec2> SeenAt(const std::string& tag) {
    const CameraCtrl* ctrl = CameraCtrl::Existing();
    const engine::Camera* camera = ctrl && ctrl->m_camera ? ctrl->m_camera : engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Collider* collider = engine::Collider::FindTagged(tag);
    if (!collider) return std::nullopt;
    const engine::Vec3 p = camera->WorldToScreenPoint(collider->transform().TransformPoint(collider->center));
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.z <= 0) return std::nullopt;
    return engine::Vec2{p.x, p.y};
}

// Pans the camera with drags, as a player would, until the object tagged `tag` is seen well
// inside the screen (the camera glides to the press when it breaks down, for one).
bool Simulator::BringIntoView(const std::string& tag) {
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    const engine::Vec2 centre{w * 0.5f, h * 0.5f};
    for (int attempt = 0; attempt <= MAX_PAN_DRAGS; ++attempt) {
        for (int i = 0; i < 2 * m_options.fps && CameraCtrl::Existing() && CameraCtrl::Existing()->tweener.IsActive();
             ++i)
            StepFrame();
        const auto p = SeenAt(tag);
        if (!p) return false;
        const bool onScreen = p->x >= 0 && p->x < w && p->y >= 0 && p->y < h;
        if (p->x > w * 0.15f && p->x < w * 0.85f && p->y > h * 0.2f && p->y < h * 0.8f) return true;
        // The camera may refuse to pan (while the tutorial leads it); a point on screen will do.
        if (attempt == MAX_PAN_DRAGS) return onScreen;
        // The scene follows the finger, so the finger moves from the object's side of the
        // centre towards the other: the object comes towards the centre.
        engine::Vec2 v = centre - *p;
        const float limit = std::min(w, h) * 0.4f;
        if (v.Length() > limit) v = v * (limit / v.Length());
        const engine::Vec2 from = centre - v * 0.5f, to = centre + v * 0.5f;
        m_runner->Handle({{"cmd", "drag"}, {"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"steps", 8}});
        Frames(m_options.fps);  // the camera eases after the finger
    }
    return false;
}

bool Simulator::OpenWindow(Stat stat) {
    const std::string name = WindowName(stat);
    if (WindowMgr::Instance().IsOpen(name)) return true;
    if (!BringIntoView(std::string(OwnerName(stat)))) return false;
    const json a = m_runner->Handle({{"cmd", "tapObject"}, {"tag", std::string(OwnerName(stat))}});
    const bool open = a.value("ok", false) && WindowMgr::Instance().IsOpen(name);
    m_missedTaps += !open;
    return open;
}

void Simulator::CloseWindow(const std::string& name) {
    if (WindowMgr::Instance().IsOpen(name)) Click("Win_" + name + "/Root/bg/Btn_closed");
    // The next tap on the scene must not land on a window, or the mask it holds, that is
    // still closing; a window that closed itself (a watched video) may still be closing too.
    for (int i = 0; i < MAX_CLOSE_FRAMES_SECONDS * m_options.fps && !FullyClosed(name); ++i) StepFrame();
}

// Opens the owner's window, presses the stat's buy button (with `thenMore`, every affordable
// row of that window in order, as long as cash lasts) and closes the window.
bool Simulator::Buy(Stat stat, bool thenMore) {
    if (!OpenWindow(stat)) return false;
    bool bought = false;
    int first = static_cast<int>(stat);
    while (thenMore && first > 0 && OwnerName(static_cast<Stat>(first - 1)) == OwnerName(stat)) --first;
    for (bool again = true; again;) {
        again = false;
        for (int i = first; i < STAT_COUNT && OwnerName(static_cast<Stat>(i)) == OwnerName(stat); ++i) {
            const Stat s = static_cast<Stat>(i);
            const StatNow before = ReadStat(s);
            if (!before.exists || before.max || CurrencyMgr::Instance().Gold() < before.cost) {
                if (!thenMore) break;
                continue;
            }
            const double cashBefore = CurrencyMgr::Instance().Gold();
            Click("Win_" + WindowName(s) + "/Root/bg/Box/list/" + std::string(StatName(s)) + "/Btn_upgrade");
            const StatNow after = ReadStat(s);
            if (after.lv > before.lv) {
                const double cashAfter = CurrencyMgr::Instance().Gold();
                m_spentSinceSample += cashBefore - cashAfter;
                m_purchases.push_back({PlayTime(), s, after.lv, before.cost, cashAfter});
                bought = true;
                again = thenMore;
            }
            if (!thenMore) break;
        }
    }
    CloseWindow(WindowName(stat));
    return bought;
}

void Simulator::Press(bool down) {
    if (down)
        m_runner->Handle({{"cmd", "press"}, {"path", "Win_GuideWindow/Root/Btn_AddSpeed"}, {"down", true}});
    else
        m_runner->Handle({{"cmd", "press"}, {"down", false}});
    m_pressing = down;
}

// Does what the guide asks, once a second: closes a hint with a tap, takes the free upgrade
// of an upgrade step (open the window, press the buy button, close), and holds the speed-up
// button while the guide offers it.
void Simulator::PlayTutorial() {
    const json t = BuildStateReport()["tutorial"];
    if (!t.is_object()) return;
    const int hint = t["hint"].is_number() ? t["hint"].get<int>() : -1;
    const bool speedButton = t.value("speedButton", false);
    if (m_pressing && (hint >= 0 || !speedButton)) Press(false);
    if (hint >= 0) {
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        m_runner->Handle({{"cmd", "tap"}, {"x", w * 0.5f}, {"y", h * 0.5f}});
        return;
    }
    const std::string step = t.value("step", "");
    const std::optional<Stat> free = step == "UpgradeGrape"     ? std::optional(Stat::WorkerSpeed)
                                     : step == "UpgradeMachine" ? std::optional(Stat::StationCapacity)
                                     : step == "UpgradeOffice"  ? std::optional(Stat::WinePrice)
                                                                : std::nullopt;
    if (free && t.value("finger", false)) {
        if (!OpenWindow(*free)) return;
        const StatNow before = ReadStat(*free);
        const double cashBefore = CurrencyMgr::Instance().Gold();
        Click("Win_" + WindowName(*free) + "/Root/bg/Box/list/" + std::string(StatName(*free)) + "/Btn_upgrade");
        if (ReadStat(*free).lv > before.lv)
            m_purchases.push_back({PlayTime(), *free, before.lv + 1, cashBefore - CurrencyMgr::Instance().Gold(),
                                   CurrencyMgr::Instance().Gold()});
        CloseWindow(WindowName(*free));
        return;
    }
    if (speedButton && !m_pressing) Press(true);
}

std::vector<int> Simulator::WorkerLoads() const {
    std::vector<int> loads;
    const GrapeMgr* mgr = GrapeMgr::Existing();
    const GrapeField* field = mgr ? mgr->GetGrapeField(0) : nullptr;
    if (field)
        for (const auto& w : field->workersList) loads.push_back(w->loadCount);
    return loads;
}

double Simulator::PlayCopy(std::optional<Stat> stat) {
    if (stat)
        WithStat(*stat, [](auto* d) {
            if (d) d->LvUp(true);
            return 0;
        });
    m_options.strategy = Strategy::None;
    m_options.marginal = false;
    const double from = SalesTotal();
    RunUntil(PlayTime() + MARGINAL_PLAY);
    return SalesTotal() - from;
}

#ifndef __EMSCRIPTEN__
namespace {

// A copy of this process working on something it sends back through a pipe.
struct Child {
    pid_t pid;
    int fd;  // the pipe's reading end
};

// Runs `work` in a copy of this process, which writes the value `work` returns down a pipe
// and ends; nothing when no copy could be made.
template <class F>
std::optional<Child> ForkWriting(F&& work) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        const auto value = work();
        const bool written = write(fds[1], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    return Child{pid, fds[0]};
}

// Waits for `child` and reads what it sent (retrying interrupted calls); nothing when it sent
// less or did not end well.
template <class T>
std::optional<T> Reap(const Child& child) {
    T value{};
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = read(child.fd, bytes + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(child.fd);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (got != sizeof value || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return value;
}

}  // namespace
#endif

bool Simulator::MeasureMarginal() {
#ifdef __EMSCRIPTEN__
    // The browser has no processes to copy the game into.
    return false;
#else
    if (m_options.store != ":memory:") return false;
    // This copy holds the moment still while the run goes on; the copies that play are made
    // from it.
    const auto child = ForkWriting([this] { return PlayMarginalCopies(); });
    if (!child) return false;
    m_pendingMarginals.push_back({child->pid, child->fd});
    return true;
#endif
}

void Simulator::CollectMarginals() {
#ifndef __EMSCRIPTEN__
    for (const PendingMarginal& p : m_pendingMarginals)
        if (const auto result = Reap<MarginalResult>({p.pid, p.fd}); result && result->ok)
            m_marginals.push_back(result->row);
    m_pendingMarginals.clear();
#endif
}

Simulator::MarginalResult Simulator::PlayMarginalCopies() {
    MarginalResult out;
#ifndef __EMSCRIPTEN__
    MarginalRow& row = out.row;
    row.time = PlayTime();
    // Job 0 plays the game as it stands; job k + 1 with stat k one level higher.
    std::vector<double> result(STAT_COUNT + 1, std::numeric_limits<double>::quiet_NaN());
    std::vector<int> jobs;
    for (int k = -1; k < STAT_COUNT; ++k)
        if (k < 0 || !ReadStat(static_cast<Stat>(k)).max) jobs.push_back(k);
    // The run itself goes on beside the copies: leave it a core.
    const std::size_t atOnce = std::clamp(std::thread::hardware_concurrency(), 2u, 17u) - 1;
    std::vector<std::pair<Child, int>> running;  // each copy and its job
    bool ok = true;
    for (std::size_t next = 0; next < jobs.size() || !running.empty();) {
        if (ok && next < jobs.size() && running.size() < atOnce) {
            const int job = jobs[next++];
            const auto child = ForkWriting(
                [this, job] { return PlayCopy(job < 0 ? std::nullopt : std::optional<Stat>(static_cast<Stat>(job))); });
            if (child)
                running.emplace_back(*child, job);
            else
                ok = false;
            continue;
        }
        if (running.empty()) break;
        const auto [child, job] = running.front();
        running.erase(running.begin());
        const auto sales = Reap<double>(child);
        ok = ok && sales.has_value();
        if (sales) result[static_cast<std::size_t>(job + 1)] = *sales;
    }
    row.baseSales = result[0];
    for (int k = 0; k < STAT_COUNT; ++k) {
        const double v = result[static_cast<std::size_t>(k + 1)];
        row.gain[static_cast<std::size_t>(k)] =
            std::isnan(v) || !(row.baseSales > 0) ? std::numeric_limits<double>::quiet_NaN() : v / row.baseSales - 1;
    }
    out.ok = ok;
#endif
    return out;
}

void Simulator::StepAway() {
    m_runner->Handle({{"cmd", "focus"}, {"value", false}});
    m_runner->Handle({{"cmd", "clock"}, {"shift", m_options.away}});
    m_runner->Handle({{"cmd", "focus"}, {"value", true}});
    ++m_awayCount;
    StepFrame();
    CollectOffline();
}

}  // namespace winery::app::sim
