// The window player's loop: SDL events (window, focus, quit, touch, mouse, wheel, keys)
// become engine input and app hooks in the platform-events phase, and frames run through
// App::Tick with the measured, clamped frame time, rendered by the installed renderer and
// shown. `winery` runs it; the screenshot smoke test runs it under Xvfb.
//
// Decisions:
// - Focus: SDL's focus lost/gained and the mobile background events map to
//   App::SetFocus, called only when the focus really changes.
// - Visibility: a hidden or minimised window, or an app sent to the background, draws and
//   shows nothing (App::SetVisible); its frames still run at FramePacer::HIDDEN_RATE with
//   whole clamped deltas, so the game's time keeps pace with the clock, and the wait
//   between them ends early for an event, so a restored window draws at once. The focus
//   hooks (and with them the offline rules) fire as they always do.
// - Pacing: the loop waits after every frame for the next one to be due (display rate, the
//   battery saver's ProcessSettings::targetFrameRate cap, or the hidden rate); it never
//   spins.
// - A close request or SDL_QUIT calls App::Quit once and ends the loop after that frame.
// - `quitAfter` counts the game's frame time (the sum of clamped deltas), so the loading
//   screen has passed by then even on a slow software renderer.
// - Real fingers are numbered from 1 in the order they go down (the mouse is finger 0).
// - Failures (a screenshot not written) are reported through the log.
// - Work that need not delay the first picture (opening the sound device) is handed in as
//   `afterFirstFrame` and runs once, right after the first frame has been shown.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/math/Math.h"
#include "engine/platform/DesktopGestures.h"

union SDL_Event;

namespace engine {

class Window;
class FramePacer;

struct PlayerOptions {
    double quitAfter = 0;        // seconds of frame time; 0: run until closed
    std::string screenshotPath;  // written after the last frame when not empty
    std::function<void()> afterFirstFrame;  // run once after the first frame (shown, if it could be seen)
};

class WindowPlayer {
public:
    // Registers the platform-events system and sizes the screen from the window.
    explicit WindowPlayer(Window& window);
    ~WindowPlayer();
    WindowPlayer(const WindowPlayer&) = delete;
    WindowPlayer& operator=(const WindowPlayer&) = delete;

    // Runs frames until the window closes or `quitAfter` passes; returns the exit code
    // (1 when a requested screenshot could not be written or the window closed first).
    int Run(const PlayerOptions& options);
    // The pieces of Run, for a loop driven from outside (the browser's animation frame):
    // Begin starts the run, LoopFrame is one turn of the loop (measures the frame time, runs
    // Frame, takes the due screenshot; false once the run is over) and Finish gives the exit
    // code. Run waits for the next frame between two LoopFrames; the browser's loop does not.
    void Begin(const PlayerOptions& options);
    bool LoopFrame();
    int Finish() const;
    // Focus lost or regained (window events, a page hidden or shown): App::SetFocus, only
    // when the focus really changes.
    void ChangeFocus(bool focus);
    // Runs one frame of `delta` seconds, and draws and shows it when the window can be
    // seen; the loop's step, also called by benchmarks and tests.
    void Frame(float delta);
    // Handles every pending SDL event; the platform-events phase.
    void PumpEvents();
    bool QuitRequested() const { return m_quit; }
    // Whether the window can be seen (not hidden, not minimised, not in the background).
    bool Visible() const { return m_visible; }
    // Frames shown since the player started.
    long long FramesShown() const { return m_framesShown; }

private:
    // One handler per kind of event.
    void OnQuit();
    void OnWindowEvent(const SDL_Event& e);
    void OnFinger(const SDL_Event& e);
    void OnMouseButton(const SDL_Event& e);
    void OnMouseMotion(const SDL_Event& e);
    void OnMouseWheel(const SDL_Event& e);
    void OnKey(const SDL_Event& e);
    void OnText(const SDL_Event& e);

    void SetVisible(bool visible);
    void UpdateScreenSize();
    // A mouse position in window points as a screen point in pixels (bottom-left origin).
    Vec2 MousePoint(int x, int y) const;
    int FingerFor(long long sdlFinger, bool down);
    // Waits until the next frame is due; while hidden an event ends the wait early.
    void WaitForNextFrame(FramePacer& pacer, double frameStart);
    // Writes the requested screenshot; false (logged) when it could not be written.
    static bool WriteScreenshot(const std::string& path);

    Window& m_window;
    DesktopGestures m_gestures;
    std::map<long long, int> m_fingers;
    int m_drawableWidth = 0, m_drawableHeight = 0;
    float m_pixelScale = 1.0f;
    long long m_framesShown = 0;
    bool m_quit = false;
    bool m_focus = true;
    bool m_visible = true;
    // The run in progress (Begin … Finish).
    PlayerOptions m_options;
    double m_previous = 0;
    double m_frameStart = 0;
    double m_played = 0;
    int m_exitCode = 0;
};

}  // namespace engine
