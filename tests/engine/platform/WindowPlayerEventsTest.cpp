// SDL events through the window player, as the game sees them: focus changes (window
// focus and the mobile background events) reach the focus hooks once per real change, a
// quit request runs the quit hooks once and ends the loop, and real fingers become
// numbered touches in bottom-left screen pixels. Runs in a child process on SDL's
// offscreen driver (no display needed), because the GL driver's allocations live until
// process exit and would trip the leak check.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlayer.h"
#include "engine/scene/GameObject.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class HookRecorder : public Component {
public:
    std::vector<std::string> calls;

protected:
    void OnApplicationFocus(bool focus) override { calls.push_back(focus ? "focus" : "blur"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
};

void Push(Uint32 type, auto fill) {
    SDL_Event e{};
    e.type = type;
    fill(e);
    SDL_PushEvent(&e);
}
void PushWindow(const Window& w, Uint8 event) {
    Push(SDL_WINDOWEVENT, [&](SDL_Event& e) {
        e.window.windowID = w.Id();
        e.window.event = event;
    });
}
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    Push(type, [&](SDL_Event& e) {
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
    });
}

TEST(DISABLED_WindowPlayerEventsChild, EventsReachTheGame) {
    winery::test::ResetWorld();
    Input::Reset();
    std::string error;
    WindowOptions options;
    options.hidden = true;
    auto window = Window::Open(options, error);
    ASSERT_TRUE(window) << error;
    WindowPlayer player(*window);
    HookRecorder* hooks = GameObject::Create("Hooks")->AddComponent<HookRecorder>();
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    EXPECT_EQ(Screen::Width(), w);
    EXPECT_EQ(Screen::Height(), h);

    PushWindow(*window, SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_APP_WILLENTERBACKGROUND, [](SDL_Event&) {});
    player.Frame(0.016f);
    Push(SDL_APP_DIDENTERFOREGROUND, [](SDL_Event&) {});
    PushWindow(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
    player.Frame(0.016f);
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"blur", "focus"}));

    // Two real fingers: numbered from 1, y measured from the bottom.
    PushFinger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 91, 0.75f, 0.5f);
    player.Frame(0.016f);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_NEAR(Input::GetTouch(0).position.x, w * 0.25f, 0.5f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, h * 0.75f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 91, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 77, 0.25f, 0.25f);
    player.Frame(0.016f);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    player.Frame(0.016f);
    ASSERT_EQ(Input::TouchCount(), 1);
    // A finger going down now takes the free number 1 again.
    PushFinger(SDL_FINGERDOWN, 12, 0.1f, 0.1f);
    player.Frame(0.016f);
    bool sawOne = false;
    for (const Touch& t : Input::Touches()) sawOne = sawOne || t.fingerId == 1;
    EXPECT_TRUE(sawOne);

    Push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_ESCAPE; });
    player.Frame(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(KEY_ESCAPE));

    Push(SDL_QUIT, [](SDL_Event&) {});
    Push(SDL_QUIT, [](SDL_Event&) {});
    player.Frame(0.016f);
    EXPECT_TRUE(player.QuitRequested());
    EXPECT_EQ(std::count(hooks->calls.begin(), hooks->calls.end(), "quit"), 1);
    // Run returns at once once quit was requested.
    EXPECT_EQ(player.Run({}), 0);
    // A screenshot that was asked for but never taken is a failure, not a silent success.
    PlayerOptions wanted;
    wanted.quitAfter = 5;
    wanted.screenshotPath = (std::filesystem::temp_directory_path() / "winery-never-taken.png").string();
    EXPECT_EQ(player.Run(wanted), 1);
    EXPECT_FALSE(std::filesystem::exists(wanted.screenshotPath));
    Input::Reset();
}

TEST(WindowPlayerEvents, EventsReachTheGameInAChildProcess) {
    const std::string log =
        std::filesystem::temp_directory_path() / ("winery-events-" + std::to_string(::getpid()) + ".log");
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 timeout 120 " +
                            std::filesystem::canonical("/proc/self/exe").string() +
                            " --gtest_also_run_disabled_tests --gtest_filter=DISABLED_WindowPlayerEventsChild.* >" +
                            log + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove(log);
    EXPECT_EQ(status, 0) << ss.str();
    EXPECT_NE(ss.str().find("[  PASSED  ] 1 test"), std::string::npos) << ss.str();
}

}  // namespace
}  // namespace engine
