// Size of the screen (the window's drawable area) in pixels. The window player sets it
// when the window is made or resized; headless runs keep the default portrait 540×960.
// Screen coordinates everywhere in the engine are pixels from the bottom-left corner, y up.
// The pixel ratio is how many of those pixels make one of the display's points (a CSS
// pixel in a browser; 1 on a plain desktop window and headless): sizes a finger must hit
// are given in points.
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
    // Screen pixels per display point (at least 0.5; 1 by default).
    static float PixelRatio();
    static void SetPixelRatio(float ratio);
    // Back to the default size and ratio (fresh world in tests).
    static void Reset();
};

}  // namespace engine
