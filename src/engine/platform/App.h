// The app loop: one place that fixes the order of a frame.
//
//   1. platform events      (window, touch, keys; the window player's systems)
//   2. input state          (touch phases, pointer routing)
//   3. first-frame hooks    (Start of components that are new since the last frame)
//   4. per-frame hooks      (Update, in component creation order)
//   5. stepped routines     (every RoutineRunner resumes what is due)
//   6. tweens               (scaled and unscaled)
//   7. deferred destroys
//   8. render               (skipped while nothing can be seen, see SetVisible)
//
// Services that own a phase (input, tweens, render, ...) register a system for it; the
// scene, routine and destroy phases are built in. The headless runner and the window
// player both drive frames through Tick, with a fixed or a measured delta.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class FramePhase { PlatformEvents = 0, Input, Starts, Updates, Routines, Tweens, Destroys, Render, Count };

class App {
public:
    using System = std::function<void()>;

    // Adds a system that runs in `phase` of every frame, after those added before it.
    // `name` replaces an earlier system of the same name (so a window player can swap the
    // null renderer for its own).
    static void RegisterSystem(FramePhase phase, const std::string& name, System system);
    static void UnregisterSystem(const std::string& name);

    // Runs one frame of `unscaledDelta` seconds.
    static void Tick(float unscaledDelta);
    // The application gained or lost focus (or was sent to the background).
    static void SetFocus(bool focus);
    // Whether anything of the application can be seen. While it cannot (a hidden or
    // minimised window, an app in the background, a hidden page) frames skip the render
    // phase: the game's logic runs, nothing is drawn.
    static void SetVisible(bool visible);
    static bool Visible();
    // Whether this run makes pictures at all: false for the simulator and a headless run
    // without --render (set once at start-up; true by default).
    static void SetPictures(bool pictures);
    // Frames are drawn: the run makes pictures and they can be seen. While they are not,
    // what exists only for the picture (particles, turning wheels, the roof cut-away, the
    // name plates' placement) skips its work, and sets what the picture needs as soon as
    // drawing starts again, before that frame is drawn.
    static bool Drawing() { return s_drawing; }
    // The application is quitting: quit hooks run and the store is made durable.
    static void Quit();
    static bool HasFocus();

private:
    // Pictures and visible, kept by SetPictures and SetVisible: asked by every particle
    // system and view every frame.
    static inline bool s_drawing = true;
};

}  // namespace engine
