// The real game world for benchmarks: a fresh save file (tutorial done, some cash), booted
// through the game's own Session and start-up, then played into the chain. The stress world
// runs on a copy of the resources whose design tables allow higher stat levels (the shipped
// highest levels give 7 workers, 3 trucks and 3 forklifts, and stored levels above them
// are mended down), with the save holding those levels: 100 workers, 10 trucks, 10
// forklifts and the three-station machine. GameBench and RenderBench time frames of it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "core/GameStateMgr.h"
#include "core/StaticReset.h"
#include "model/CurrencyMgr.h"
#include "engine/platform/App.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "progression/TutorialMgr.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckCtrl.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroupView.h"

namespace bench {

enum class World { Default, Stress };

// What a booted world holds, to show in the counters that the scene is the one asked for.
struct WorldCounts {
    int workers = 0;
    int trucks = 0;
    int forklifts = 0;
};

inline WorldCounts CountWorld() {
    WorldCounts c;
    if (const winery::GrapeMgr* mgr = winery::GrapeMgr::Existing())
        if (const winery::GrapeField* field = mgr->GetGrapeField(0))
            c.workers = static_cast<int>(field->workersList.size());
    if (const winery::TruckCtrl* trucks = winery::TruckCtrl::Existing())
        c.trucks = static_cast<int>(trucks->viewList.size());
    if (const winery::MachineCtrl* machine = winery::MachineCtrl::Existing())
        if (!machine->viewList.empty() && machine->viewList.front())
            c.forklifts = static_cast<int>(machine->viewList.front()->forkliftList.size());
    return c;
}

// One booted game on its own save file in a temporary folder (removed with it).
class GameWorld {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    // Seeds the save, boots the session and plays `warmUpSeconds` of battle past the
    // loading screen. `Ok()` is false (with `Error()`) when the battle never started.
    GameWorld(World world, double warmUpSeconds, bool keepRenderSystem = false) {
        static int serial = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("winery-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(m_dir);
        const std::string store = (m_dir / "save.db").string();
        Seed(store, world);
        std::string resources = WINERY_RESOURCES_DIR;
        if (world == World::Stress) {
            resources = (m_dir / "resources").string();
            std::filesystem::copy(WINERY_RESOURCES_DIR, resources, std::filesystem::copy_options::recursive);
            for (const StressLevel& s : STRESS_LEVELS) RaiseMaxLv(resources + "/refdata/" + s.table, s.stat, s.level);
        }

        engine::Scene::ResetActive();
        winery::ResetAllStatics();
        engine::Time::Reset();
        winery::app::Options options;
        options.headless = true;
        // The rendered frame's world makes pictures; the logic frame's is a headless run's.
        options.render = keepRenderSystem;
        options.store = store;
        options.resources = resources;
        options.logLevel = "off";
        options.clock = 1772366400.0;
        options.seed = 1;
        m_session = std::make_unique<winery::app::Session>(options, "");
        // Logic frames only: drawing is timed on its own by the render benchmark.
        if (!keepRenderSystem) engine::App::UnregisterSystem("render");

        // The loading screen stays three seconds at least; a minute is far past it.
        for (int i = 0; i < 60 * 60 && !InBattle(); ++i) engine::App::Tick(FRAME);
        if (!InBattle()) {
            m_error = "the game did not reach the Battle state";
            return;
        }
        if (winery::TutorialMgr::InBaseTutorial()) {
            m_error = "the tutorial runs although the save says it is done";
            return;
        }
        const auto warmUpFrames = static_cast<long long>(warmUpSeconds * 60.0);
        for (long long i = 0; i < warmUpFrames; ++i) engine::App::Tick(FRAME);
    }

    ~GameWorld() {
        m_session.reset();
        engine::Scene::ResetActive();
        winery::ResetAllStatics();
        // Closes the save file before its folder goes.
        engine::Storage::Install(std::make_unique<engine::MemoryStore>());
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    static bool InBattle() { return winery::GameStateMgr::Instance().curState == winery::GameState::Battle; }

    // Puts the world's counts and cash into the benchmark's counters.
    template <class State>
    static void Report(State& state) {
        const WorldCounts c = CountWorld();
        state.counters["workers"] = c.workers;
        state.counters["trucks"] = c.trucks;
        state.counters["forklifts"] = c.forklifts;
        state.counters["cash"] = winery::CurrencyMgr::Instance().Gold();
    }

private:
    struct StressLevel {
        const char* table;
        const char* stat;
        const char* key;
        int level;
    };
    // Worker count is the level + 2; truck and forklift counts are the level.
    static constexpr StressLevel STRESS_LEVELS[] = {{"grape.txt", "WorkerCount", "0_GrapeData_WorkerCount", 98},
                                                    {"office.txt", "TruckCount", "0_TruckData_TruckCount", 10},
                                                    {"machine.txt", "ForkliftCount", "0_MachineData_ForkliftCount", 10},
                                                    {"machine.txt", "MachineLv", "0_MachineData_MachineLv", 3}};

    // A returning player's save: the tutorial is done and there is cash; the stress world
    // also holds its stat levels.
    static void Seed(const std::string& path, World world) {
        auto db = engine::Storage::Open(path);
        db->SetInt("TutorialID", 2);
        db->SetString("Gold", "1000");
        if (world == World::Stress)
            for (const StressLevel& s : STRESS_LEVELS) db->SetInt(s.key, s.level);
        db->Sync();
    }

    // Sets the MaxLv cell of the row whose stat type is `stat` to at least `level`.
    static void RaiseMaxLv(const std::string& path, const std::string& stat, int level) {
        std::ifstream in(path);
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            std::stringstream ss(line);
            for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
            rows.push_back(std::move(cells));
        }
        in.close();
        if (rows.size() < 2) return;
        std::size_t maxCol = 0;
        while (maxCol < rows[1].size() && rows[1][maxCol] != "MaxLv") ++maxCol;
        std::ofstream out(path, std::ios::trunc);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto& cells = rows[r];
            if (r >= 2 && cells.size() > maxCol && cells.size() > 1 && cells[1] == stat &&
                std::stoi(cells[maxCol]) < level)
                cells[maxCol] = std::to_string(level);
            for (std::size_t c = 0; c < cells.size(); ++c) out << (c ? "\t" : "") << cells[c];
            out << "\n";
        }
    }

    std::filesystem::path m_dir;
    std::unique_ptr<winery::app::Session> m_session;
    std::string m_error;
};

}  // namespace bench
