// Fixture for the reward tests: the whole game booted in this process on a memory store and
// the manual clock, run until play has started, and driven through the automation commands
// (click, inspect, advance, clock) exactly as a scripted player would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Runner.h"
#include "app/Session.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/AdService.h"
#include "support/WorldTest.h"

namespace winery::test {

class RewardsWorld : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        app::Options o;
        o.headless = true;
        o.store = ":memory:";
        o.logLevel = "off";
        o.ads = "instant";
        // A fixed start keeps second stamps from depending on the fraction of the real time.
        o.clock = TEST_CLOCK_START;
        session = std::make_unique<app::Session>(o, WINERY_EXE);
        runner = std::make_unique<app::Runner>(*session);
        // A returning player: the tutorial (which holds the offers back) is done, and sales
        // paid 3.5 cash a second over the last five minutes of play (the rewards scale it).
        engine::Storage::Current().SetInt("TutorialID", 2);
        engine::Storage::Current().SetString("0_SecondIncome", "3.5 300");
        // Loading lasts at least three seconds; play starts right after.
        Run(R"({"cmd":"advance","seconds":4})");
    }

    nlohmann::json Run(const std::string& line) {
        nlohmann::json a = runner->HandleLine(line);
        EXPECT_TRUE(a.value("ok", false)) << line << " -> " << a.dump();
        return a;
    }
    nlohmann::json Click(const std::string& path) {
        nlohmann::json a = runner->Handle({{"cmd", "click"}, {"path", path}});
        // The local ad service grants rewards at the start of the next frame.
        runner->Handle({{"cmd", "frames"}, {"n", 1}});
        return a;
    }
    nlohmann::json Inspect(const std::string& path) { return runner->Handle({{"cmd", "inspect"}, {"path", path}}); }
    // Whether the window of class `name` is open.
    bool IsOpen(const std::string& name) {
        const nlohmann::json open = State()["openWindows"];
        return std::find(open.begin(), open.end(), name) != open.end();
    }
    nlohmann::json State() { return runner->Handle({{"cmd", "state"}}); }
    void Advance(double seconds) { Run(nlohmann::json({{"cmd", "advance"}, {"seconds", seconds}}).dump()); }
    void ShiftClock(double seconds) { Run(nlohmann::json({{"cmd", "clock"}, {"shift", seconds}}).dump()); }
    void SetAds(sdk::AdMode mode) { sdk::AdService::Initialize(mode); }

    std::unique_ptr<app::Session> session;
    std::unique_ptr<app::Runner> runner;
};

}  // namespace winery::test
