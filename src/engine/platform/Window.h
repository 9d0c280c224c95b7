// The desktop window: an SDL2 window (portrait, resizable, high-DPI aware) with an OpenGL
// ES 2.0 context current on the main thread. The window player opens one; the headless
// runner opens a hidden offscreen one only when it is asked to render. Applies the
// process settings (vertical sync, screen saver) and reports the drawable size in pixels.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Winery";
    int width = 540;  // window size in screen points; the drawable may be larger on high-DPI
    int height = 960;
    bool hidden = false;  // offscreen rendering: no visible window, no display needed
};

class Window {
public:
    // Opens the window and its GL context; nullptr and a one-line reason in `error` when
    // there is no display or no OpenGL ES 2.0.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the GL drawable in pixels.
    void DrawableSize(int& width, int& height) const;
    // Pixels per window point (2 on a typical high-DPI screen).
    float PixelScale() const;
    // Refresh rate of the window's display in Hz, 0 when unknown.
    int DisplayRate() const;
    // Applies ProcessSettings (vertical sync count, screen sleep) when they changed.
    void ApplyProcessSettings();
    bool VSyncOn() const { return m_vSync > 0; }
    // Shows the frame just drawn.
    void Swap();
    // The GL renderer's driver strings ("OpenGL ES 3.2 Mesa … | llvmpipe").
    std::string GlDescription() const;
    // SDL's window id, to match window events.
    unsigned Id() const;
    // A GL entry point of the current context by name (nullptr when it has none), for the
    // renderer's optional extensions.
    static void* GetProcAddress(const char* name);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    int m_vSync = -1;  // applied swap interval, -1 before the first apply
    int m_screenNeverSleeps = -1;
};

}  // namespace engine
