// Size of the screen (the window's drawable area) in pixels. The window player sets it
// when the window is made or resized; headless runs keep the default portrait 540×960.
// Screen coordinates everywhere in the engine are pixels from the bottom-left corner, y up.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int Width();
    static int Height();
    // Sets the size; sizes below one pixel are refused and leave it unchanged.
    static void SetSize(int width, int height);
    // Back to the default size (fresh world in tests).
    static void Reset();
};

}  // namespace engine
