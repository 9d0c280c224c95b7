/*
 * Drives the game loop and carries SDL events into the engine. Run calls Begin, repeats LoopFrame
 * with a wait after each frame until it returns false, and takes the exit code from Finish. Events
 * are pumped by a system registered with App, so they are handled inside App::Tick. Visibility,
 * the quit flag and the drawable size can therefore change in the middle of a frame, and code
 * after the tick looks at them again.
 */
#include "engine/platform/WindowPlayer.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/ProcessSettings.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr const char* EVENTS_SYSTEM = "platform.sdlEvents";

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

WindowPlayer::WindowPlayer(Window& window) : m_window(window) {
    // Comes before the event system is registered, because the handlers convert positions with the
    // size and scale stored here.
    UpdateScreenSize();
    App::SetVisible(true);
    App::RegisterSystem(FramePhase::PlatformEvents, EVENTS_SYSTEM, [this] { PumpEvents(); });
}

WindowPlayer::~WindowPlayer() {
    // The registered lambda holds `this`, so it has to go before the object does.
    App::UnregisterSystem(EVENTS_SYSTEM);
    App::SetVisible(true);
}

void WindowPlayer::UpdateScreenSize() {
    m_window.DrawableSize(m_drawableWidth, m_drawableHeight);
    m_pixelScale = m_window.PixelScale();
    Screen::SetPixelRatio(m_pixelScale);
    Renderer::SetTargetSize(m_drawableWidth, m_drawableHeight);
}

Vec2 WindowPlayer::MousePoint(int x, int y) const {
    // SDL gives mouse positions in window points from the top left. At scale 2 and a drawable
    // height of 1920, (50, 100) becomes (100, 1720).
    return {static_cast<float>(x) * m_pixelScale,
            static_cast<float>(m_drawableHeight) - static_cast<float>(y) * m_pixelScale};
}

// Maps SDL's finger ids to small numbers. Only a finger going down gets a new one; a move or lift
// of an unknown finger yields -1, which OnFinger drops.
int WindowPlayer::FingerFor(long long sdlFinger, bool down) {
    const auto it = m_fingers.find(sdlFinger);
    if (it != m_fingers.end()) return it->second;
    if (!down) return -1;
    auto taken = [&](int id) {
        for (const auto& entry : m_fingers)
            if (entry.second == id) return true;
        return false;
    };
    // Takes the lowest free number: with 1 and 3 in use, the next finger is 2.
    int id = 1;
    while (taken(id)) ++id;
    m_fingers[sdlFinger] = id;
    return id;
}

void WindowPlayer::ChangeFocus(bool focus) {
    // App and window events can report the same change, so only a real change is passed on.
    if (focus == m_focus) return;
    m_focus = focus;
    App::SetFocus(focus);
}

void WindowPlayer::SetVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    App::SetVisible(visible);
}

// ---- Event handlers ----

void WindowPlayer::OnQuit() {
    // A quit event and the quitAfter limit can both lead here; App::Quit is called just once.
    if (m_quit) return;
    m_quit = true;
    App::Quit();
}

void WindowPlayer::OnWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ChangeFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ChangeFocus(true);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetVisible(false);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
            SetVisible(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
        default:
            break;
    }
}

void WindowPlayer::OnFinger(const SDL_Event& e) {
    const int id = FingerFor(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
    if (id < 0) return;
    // SDL gives finger positions as fractions of the window from the top left, so y 0.25 at height
    // 1920 becomes 1440.
    const Vec2 p{e.tfinger.x * static_cast<float>(m_drawableWidth),
                 (1.0f - e.tfinger.y) * static_cast<float>(m_drawableHeight)};
    if (e.type == SDL_FINGERDOWN) Input::InjectTouchDown(id, p);
    if (e.type == SDL_FINGERMOTION) Input::InjectTouchMove(id, p);
    if (e.type == SDL_FINGERUP) {
        Input::InjectTouchUp(id, p);
        // Frees the number only after the lift has been injected with it.
        m_fingers.erase(static_cast<long long>(e.tfinger.fingerId));
    }
}

void WindowPlayer::OnMouseButton(const SDL_Event& e) {
    // Touches arrive as fingers; only the real mouse's left button is the mouse finger.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    const Vec2 p = MousePoint(e.button.x, e.button.y);
    if (e.type == SDL_MOUSEBUTTONUP) {
        m_gestures.MouseUp(p);
        return;
    }
    // Either Ctrl or Shift turns the drag into a pinch. The centre is in drawable pixels, the same
    // units as p.
    m_gestures.MouseDown(p, (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0,
                         Vec2{static_cast<float>(m_drawableWidth) * 0.5f, static_cast<float>(m_drawableHeight) * 0.5f});
}

void WindowPlayer::OnMouseMotion(const SDL_Event& e) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    m_gestures.MouseMove(MousePoint(e.motion.x, e.motion.y));
}

void WindowPlayer::OnMouseWheel(const SDL_Event& e) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    // A flipped wheel reports the opposite sign, so -1 from it counts as +1.
    const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
    m_gestures.Wheel(MousePoint(x, y), notches);
}

void WindowPlayer::OnKey(const SDL_Event& e) {
    if (e.type == SDL_KEYUP) {
        Input::InjectKeyUp(static_cast<KeyCode>(e.key.keysym.sym));
        return;
    }
    // Holding a key makes SDL send repeats; skipping them leaves one key down per press.
    if (!e.key.repeat) Input::InjectKeyDown(static_cast<KeyCode>(e.key.keysym.sym));
}

void WindowPlayer::OnText(const SDL_Event& e) {
    Input::InjectText(e.text.text);
}

void WindowPlayer::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                OnQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Focus goes before visibility here and comes back after it on return to the
                // foreground.
                ChangeFocus(false);
                SetVisible(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetVisible(true);
                ChangeFocus(true);
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                OnFinger(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                OnMouseButton(e);
                break;
            case SDL_MOUSEMOTION:
                OnMouseMotion(e);
                break;
            case SDL_MOUSEWHEEL:
                OnMouseWheel(e);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                OnKey(e);
                break;
            case SDL_TEXTINPUT:
                OnText(e);
                break;
            default:
                break;
        }
    }
    // Runs once per pump even when no event came, which is what moves a wheel pinch on. Being
    // after the queue is drained, it can start on a notch that arrived just now.
    m_gestures.Frame();
}

// ---- The loop ----

void WindowPlayer::Frame(float delta) {
    // Settings the game changes during a tick are applied at the start of the next frame.
    m_window.ApplyProcessSettings();
    // The events at its start may hide or show the window; a hidden frame draws nothing.
    App::Tick(delta);
    if (!m_visible) return;
    m_window.Swap();
    ++m_framesShown;
}

void WindowPlayer::WaitForNextFrame(FramePacer& pacer, double frameStart) {
    // Cap and visibility are read anew for each wait, so a change made in the frame just run
    // already counts.
    pacer.SetCap(ProcessSettings::targetFrameRate);
    pacer.SetVisible(m_visible);
    const double wait = pacer.SleepFor(frameStart, Now(), m_window.VSyncOn());
    // Rounds to whole milliseconds: 0.0167 s waits 17 ms, and 0.0004 s does not wait at all.
    const auto ms = static_cast<int>(std::lround(wait * 1000.0));
    if (ms <= 0) return;
    // While hidden, an event such as a restore ends the wait early. The null pointer leaves that
    // event in the queue for PumpEvents.
    if (m_visible)
        SDL_Delay(static_cast<Uint32>(ms));
    else
        SDL_WaitEventTimeout(nullptr, ms);
}

bool WindowPlayer::WriteScreenshot(const std::string& path) {
    std::string error;
    if (Renderer::Screenshot(path, error)) return true;
    Log::Error("Screenshot failed: " + error);
    return false;
}

void WindowPlayer::Begin(const PlayerOptions& options) {
    m_options = options;
    // Starts the clock here, so the first delta leaves out the time spent before the loop.
    m_previous = Now();
    m_played = 0;
    m_exitCode = 0;
}

bool WindowPlayer::LoopFrame() {
    if (m_quit) return false;
    m_frameStart = Now();
    const float delta = FramePacer::ClampDelta(m_frameStart - m_previous);
    // Measured from start to start, so the delta includes the wait between frames.
    m_previous = m_frameStart;
    Frame(delta);
    if (m_options.afterFirstFrame) {
        // Moved out and cleared before the call, so it runs once only.
        const std::function<void()> then = std::move(m_options.afterFirstFrame);
        m_options.afterFirstFrame = nullptr;
        then();
    }
    // Adds up clamped deltas, not clock time: a stall of 0.5 s brings quitAfter only 0.1 s nearer.
    m_played += delta;
    if (m_options.quitAfter > 0 && m_played >= m_options.quitAfter) {
        // A failed screenshot only changes the exit code; the loop ends either way.
        if (!m_options.screenshotPath.empty() && !WriteScreenshot(m_options.screenshotPath)) m_exitCode = 1;
        OnQuit();
        return false;
    }
    // A quit handled during this frame's tick ends the loop before another wait.
    return !m_quit;
}

int WindowPlayer::Finish() const {
    if (m_options.quitAfter > 0 && m_played < m_options.quitAfter && !m_options.screenshotPath.empty()) {
        // Closed before the screenshot was due: say so rather than exit as if it were written.
        Log::Error("The window closed before the screenshot was taken");
        return 1;
    }
    return m_exitCode;
}

int WindowPlayer::Run(const PlayerOptions& options) {
    // An unknown display rate arrives as 0, for which the pacer uses its default of 60.
    FramePacer pacer(m_window.DisplayRate());
    Begin(options);
    while (LoopFrame()) WaitForNextFrame(pacer, m_frameStart);
    return Finish();
}

}  // namespace engine
