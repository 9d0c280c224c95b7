#include "engine/platform/Window.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/platform/ProcessSettings.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // the user chose a driver; let SDL judge it
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}
}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.hidden) {
        // Rendering without a display: SDL's offscreen driver draws into an EGL surface.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (!HasDisplay()) {
        // SDL would quietly fall back to its offscreen driver and show nothing.
        error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    // Touch and mouse stay apart: touches arrive as fingers, the mouse as the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
#ifndef __EMSCRIPTEN__
    // On X11 the context comes through EGL first. SDL's GLX path first opens a throw-away
    // window and context to learn the driver's extensions, which made the window's start
    // about 9 ms slower on Mesa; EGL also gives the depth buffer asked for (24 bits, as the
    // offscreen renderer has). The X11 driver reads the choice when it starts. Where EGL
    // cannot make the window or context, GLX does. SDL_VIDEO_X11_FORCE_EGL in the
    // environment still decides.
    const bool eglFirst = !options.hidden && !std::getenv(SDL_HINT_VIDEO_X11_FORCE_EGL);
    if (eglFirst) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::string failure;
    auto create = [&] {
        // Set for each attempt: the video driver starts again from SDL's defaults.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
        if (!impl->window) {
            failure = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
#ifdef __EMSCRIPTEN__
        // In the browser an OpenGL ES 3.0 context is WebGL 2; where the browser has none, the
        // ES 2.0 one below is WebGL 1. The renderer uses only the ES 2.0 subset of either.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        impl->context = SDL_GL_CreateContext(impl->window);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        if (!impl->context) impl->context = SDL_GL_CreateContext(impl->window);
#else
        impl->context = SDL_GL_CreateContext(impl->window);
#endif
        if (!impl->context) {
            failure = std::string("no OpenGL ES 2.0 context: ") + SDL_GetError();
            SDL_DestroyWindow(impl->window);  // unloads the GL library with it
            impl->window = nullptr;
            return false;
        }
        return true;
    };
    bool created = create();
#ifndef __EMSCRIPTEN__
    if (!created && eglFirst) {
        // The video driver keeps the GL functions it chose; a new one takes up GLX.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return nullptr;
        }
        created = create();
    }
#endif
    if (!created) {
        error = failure;
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_impl->window, &width, &height);
}

float Window::PixelScale() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    SDL_GL_GetDrawableSize(m_impl->window, &dw, &dh);
    return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

int Window::DisplayRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_impl->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::ApplyProcessSettings() {
#ifdef __EMSCRIPTEN__
    // The browser's animation frame paces the loop at the display's rate; SDL would turn a
    // swap interval of 0 into a loop that runs as fast as timers fire.
    const int vSync = 1;
    m_vSync = 1;
#else
    const int vSync = ProcessSettings::vSyncCount > 0 ? 1 : 0;
#endif
    if (vSync != m_vSync) {
        // A driver may refuse; then the loop paces itself as without vertical sync.
        m_vSync = SDL_GL_SetSwapInterval(vSync) == 0 ? vSync : 0;
    }
    const int never = ProcessSettings::screenNeverSleeps ? 1 : 0;
    if (never != m_screenNeverSleeps) {
#ifdef __EMSCRIPTEN__
        // The page's screen wake lock (web/pre.js); SDL has none in the browser.
        // clang-format off
        EM_ASM({ if (Module.wineryKeepAwake) Module.wineryKeepAwake($0); }, never);
        // clang-format on
#endif
        if (never)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
        m_screenNeverSleeps = never;
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(m_impl->window);
}

std::string Window::GlDescription() const {
    auto text = [](GLenum name) {
        const auto* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

unsigned Window::Id() const {
    return SDL_GetWindowID(m_impl->window);
}

void* Window::GetProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace engine
