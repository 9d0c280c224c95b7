// Test fixture: the real game in this process, headless on a memory store, driven through
// the automation protocol's runner; for tests that look into the live scene as it plays.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "app/Session.h"
#include "engine/storage/KeyValueStore.h"
#include "support/WorldTest.h"

namespace winery::test {

class InProcessGameTest : public WorldTest {
protected:
    // Starts the game; with `tutorialDone` the save holds a finished tutorial, as a returning
    // player's does, so the guide window does not take the pointer. With `pictures` the run
    // counts as one that draws (as --render does), so what exists only for the picture
    // (particles, wheels, the roof cut-away, the name plates' placement) plays as it would in
    // a window; without, it is skipped as in any headless run.
    void Boot(bool tutorialDone = true, bool pictures = false) {
        app::Options o;
        o.headless = true;
        o.render = pictures;
        o.store = ":memory:";
        o.logLevel = "off";
        session = std::make_unique<app::Session>(o, WINERY_EXE);
        runner = std::make_unique<app::Runner>(*session);
        if (tutorialDone) engine::Storage::Current().SetInt("TutorialID", 2);
    }
    // One protocol command and its answer.
    nlohmann::json Do(const std::string& line) { return runner->HandleLine(line); }
    // A finger's tap on the centre of the widget at `path`, where the player sees it: the tap's
    // answer, or one that is not ok when the widget is missing or hidden.
    nlohmann::json TapWidget(const std::string& path) {
        const nlohmann::json w = Do(nlohmann::json({{"cmd", "inspect"}, {"path", path}}).dump());
        if (!w.value("ok", false) || !w.value("active", false)) return {{"ok", false}};
        const nlohmann::json& r = w["rect"];
        const double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
        return Do(nlohmann::json({{"cmd", "tap"}, {"x", x}, {"y", y}}).dump());
    }

    std::unique_ptr<app::Session> session;
    std::unique_ptr<app::Runner> runner;
};

}  // namespace winery::test
