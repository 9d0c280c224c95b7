// The window player's loop: SDL events (window, focus, quit, touch, mouse, wheel, keys)
// become engine input and app hooks in the platform-events phase, and frames run through
// App::Tick with the measured, clamped frame time, rendered by the installed renderer and
// shown. `winery` runs it; the screenshot smoke test runs it under Xvfb.
//
// Decisions:
// - Focus: SDL's focus lost/gained and the mobile background events map to
//   App::SetFocus, called only when the focus really changes.
// - A close request or SDL_QUIT calls App::Quit once and ends the loop after that frame.
// - `quitAfter` counts the game's frame time (the sum of clamped deltas), so the loading
//   screen has passed by then even on a slow software renderer.
// - Real fingers are numbered from 1 in the order they go down (the mouse is finger 0).
#pragma once

#include <map>
#include <string>

#include "engine/platform/DesktopGestures.h"

namespace engine {

class Window;

struct PlayerOptions {
    double quitAfter = 0;        // seconds of frame time; 0: run until closed
    std::string screenshotPath;  // written after the last frame when not empty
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
    // Begin starts the run, LoopFrame is one turn of the loop (measures the frame time,
    // ticks, shows the frame; false once the run is over) and Finish gives the exit code.
    void Begin(const PlayerOptions& options);
    bool LoopFrame();
    int Finish() const;
    // Focus lost or regained (window events, a page hidden or shown): App::SetFocus, only
    // when the focus really changes.
    void ChangeFocus(bool focus);
    // Runs one frame of `delta` seconds and shows it (benchmarks and tests).
    void Frame(float delta);
    // Handles every pending SDL event; the platform-events phase.
    void PumpEvents();
    bool QuitRequested() const { return m_quit; }

private:
    void UpdateScreenSize();
    int FingerFor(long long sdlFinger, bool down);

    Window& m_window;
    DesktopGestures m_gestures;
    std::map<long long, int> m_fingers;
    bool m_quit = false;
    bool m_focus = true;
    // The run in progress (Begin … Finish).
    PlayerOptions m_options;
    double m_previous = 0;
    double m_frameStart = 0;
    double m_played = 0;
    int m_exitCode = 0;
};

}  // namespace engine
