// SDL events through the window player, as the game sees them: focus changes (window
// focus and the mobile background events) reach the focus hooks once per real change, a
// quit request runs the quit hooks once and ends the loop, and real fingers become
// numbered touches in bottom-left screen pixels; a hidden or minimised window draws and
// shows nothing while its game time keeps pace with the clock at a few frames a second,
// and draws again once restored; the work handed in for after the first frame runs once,
// after it. Runs in child processes on SDL's
// offscreen driver (no display needed), because the GL driver's allocations live until
// process exit and would trip the leak check.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlayer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/ChildTest.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

using winery::test::ExpectChildPasses;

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

// A window of the test's own that shows nothing on screen.
std::unique_ptr<Window> OpenHidden(std::string& error) {
    WindowOptions options;
    options.hidden = true;
    return Window::Open(options, error);
}

TEST(DISABLED_WindowPlayerEventsChild, EventsReachTheGame) {
    winery::test::ResetWorld();
    Input::Reset();
    std::string error;
    auto window = OpenHidden(error);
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

TEST(DISABLED_HiddenWindowChild, DrawsNothingWhileGameTimeKeepsPace) {
    winery::test::ResetWorld();
    std::string error;
    auto window = OpenHidden(error);
    ASSERT_TRUE(window) << error;
    // The null renderer counts every frame it is asked to draw.
    Renderer::Install(nullptr);
    {
        WindowPlayer player(*window);
        player.Frame(0.016f);
        const long long drawn = Renderer::Current().Stats().frames;
        ASSERT_EQ(drawn, 1);

        PushWindow(*window, SDL_WINDOWEVENT_MINIMIZED);
        const double gameStart = Time::GameTime();
        const std::int64_t framesStart = Time::FrameCount();
        const auto wallStart = std::chrono::steady_clock::now();
        PlayerOptions oneSecond;
        oneSecond.quitAfter = 1.0;
        EXPECT_EQ(player.Run(oneSecond), 0);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double game = Time::GameTime() - gameStart;
        const std::int64_t frames = Time::FrameCount() - framesStart;

        EXPECT_FALSE(player.Visible());
        EXPECT_FALSE(App::Visible());
        EXPECT_EQ(Renderer::Current().Stats().frames, drawn) << "frames drawn while hidden";
        EXPECT_EQ(player.FramesShown(), 1);
        // The game's time followed the clock, in frames of a tenth of a second.
        EXPECT_GE(game, 1.0);
        EXPECT_NEAR(game, wall, 0.3) << frames << " frames";
        EXPECT_GE(frames, 8);
        EXPECT_LE(frames, 2 * FramePacer::HIDDEN_RATE) << "a hidden window ticks at a few frames a second";

        PushWindow(*window, SDL_WINDOWEVENT_RESTORED);
        player.Frame(0.016f);
        EXPECT_TRUE(player.Visible());
        EXPECT_EQ(Renderer::Current().Stats().frames, drawn + 1) << "a restored window draws again";
        EXPECT_EQ(player.FramesShown(), 2);
    }
    Renderer::Reset();
}

// What waits for the first picture (the sound device's opening) runs once, after that
// picture is shown, and the frames go on after it.
TEST(DISABLED_FirstFrameChild, TheAfterFirstFrameWorkRunsOnceTheFirstFrameIsShown) {
    winery::test::ResetWorld();
    std::string error;
    auto window = OpenHidden(error);
    ASSERT_TRUE(window) << error;
    Renderer::Install(nullptr);
    {
        WindowPlayer player(*window);
        std::vector<long long> shownAtEachCall;
        PlayerOptions run;
        run.quitAfter = 0.1;
        run.afterFirstFrame = [&] { shownAtEachCall.push_back(player.FramesShown()); };
        EXPECT_EQ(player.Run(run), 0);
        EXPECT_EQ(shownAtEachCall, std::vector<long long>{1});
        EXPECT_GT(player.FramesShown(), 1);
    }
    Renderer::Reset();
}

TEST(WindowPlayerEvents, EventsReachTheGameInAChildProcess) {
    ExpectChildPasses("DISABLED_WindowPlayerEventsChild");
}

TEST(WindowPlayerEvents, HiddenWindowDrawsNothingAndItsGameTimeKeepsPace) {
    ExpectChildPasses("DISABLED_HiddenWindowChild");
}

TEST(WindowPlayerEvents, TheAfterFirstFrameWorkRunsOnceAfterTheFirstFrame) {
    ExpectChildPasses("DISABLED_FirstFrameChild");
}

}  // namespace
}  // namespace engine
