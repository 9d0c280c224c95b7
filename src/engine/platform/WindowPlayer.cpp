#include "engine/platform/WindowPlayer.h"

#include <SDL2/SDL.h>

#include <iostream>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/FramePacer.h"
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
    UpdateScreenSize();
    App::RegisterSystem(FramePhase::PlatformEvents, EVENTS_SYSTEM, [this] { PumpEvents(); });
}

WindowPlayer::~WindowPlayer() {
    App::UnregisterSystem(EVENTS_SYSTEM);
}

void WindowPlayer::UpdateScreenSize() {
    int w = 0, h = 0;
    m_window.DrawableSize(w, h);
    Renderer::SetTargetSize(w, h);
}

int WindowPlayer::FingerFor(long long sdlFinger, bool down) {
    const auto it = m_fingers.find(sdlFinger);
    if (it != m_fingers.end()) return it->second;
    if (!down) return -1;
    auto taken = [&](int id) {
        for (const auto& entry : m_fingers)
            if (entry.second == id) return true;
        return false;
    };
    int id = 1;
    while (taken(id)) ++id;
    m_fingers[sdlFinger] = id;
    return id;
}

void WindowPlayer::PumpEvents() {
    int dw = 0, dh = 0;
    m_window.DrawableSize(dw, dh);
    const float scale = m_window.PixelScale();
    auto mousePoint = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * scale, static_cast<float>(dh) - static_cast<float>(y) * scale};
    };
    auto setFocus = [&](bool focus) { ChangeFocus(focus); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                if (!m_quit) {
                    m_quit = true;
                    App::Quit();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setFocus(true);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    UpdateScreenSize();
                    m_window.DrawableSize(dw, dh);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const int id = FingerFor(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                const Vec2 p{e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh)};
                if (e.type == SDL_FINGERDOWN) Input::InjectTouchDown(id, p);
                if (e.type == SDL_FINGERMOTION) Input::InjectTouchMove(id, p);
                if (e.type == SDL_FINGERUP) {
                    Input::InjectTouchUp(id, p);
                    m_fingers.erase(static_cast<long long>(e.tfinger.fingerId));
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                m_gestures.MouseDown(mousePoint(e.button.x, e.button.y),
                                     (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0,
                                     Vec2{static_cast<float>(dw) * 0.5f, static_cast<float>(dh) * 0.5f});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                m_gestures.MouseMove(mousePoint(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                m_gestures.MouseUp(mousePoint(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                m_gestures.Wheel(mousePoint(x, y), notches);
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat) Input::InjectKeyDown(static_cast<KeyCode>(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                Input::InjectKeyUp(static_cast<KeyCode>(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                Input::InjectText(e.text.text);
                break;
            default:
                break;
        }
    }
    m_gestures.Frame();
}

void WindowPlayer::Frame(float delta) {
    m_window.ApplyProcessSettings();
    App::Tick(delta);
    m_window.Swap();
}

void WindowPlayer::ChangeFocus(bool focus) {
    if (focus == m_focus) return;
    m_focus = focus;
    App::SetFocus(focus);
}

void WindowPlayer::Begin(const PlayerOptions& options) {
    m_options = options;
    m_previous = Now();
    m_played = 0;
    m_exitCode = 0;
}

bool WindowPlayer::LoopFrame() {
    if (m_quit) return false;
    m_frameStart = Now();
    const float delta = FramePacer::ClampDelta(m_frameStart - m_previous);
    m_previous = m_frameStart;
    m_window.ApplyProcessSettings();
    App::Tick(delta);
    m_played += delta;
    if (m_options.quitAfter > 0 && m_played >= m_options.quitAfter) {
        if (!m_options.screenshotPath.empty()) {
            std::string error;
            if (!Renderer::Screenshot(m_options.screenshotPath, error)) {
                std::cerr << "winery: screenshot failed: " << error << "\n";
                m_exitCode = 1;
            }
        }
        m_quit = true;
        App::Quit();
        return false;
    }
    m_window.Swap();
    return !m_quit;
}

int WindowPlayer::Finish() const {
    if (m_options.quitAfter > 0 && m_played < m_options.quitAfter && !m_options.screenshotPath.empty()) {
        // Closed before the screenshot was due: say so rather than exit as if it were written.
        std::cerr << "winery: closed before the screenshot was taken\n";
        return 1;
    }
    return m_exitCode;
}

int WindowPlayer::Run(const PlayerOptions& options) {
    const FramePacer pacer(m_window.DisplayRate());
    Begin(options);
    while (LoopFrame()) {
        const double sleep = pacer.SleepFor(m_frameStart, Now(), m_window.VSyncOn());
        if (sleep > 0) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
    }
    return Finish();
}

}  // namespace engine
