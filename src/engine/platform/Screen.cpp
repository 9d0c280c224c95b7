/*
 * Holds the screen size and pixel ratio in file-level variables, shared by the whole process.
 */
#include "engine/platform/Screen.h"

namespace engine {

namespace {
int g_width = Screen::DEFAULT_WIDTH;
int g_height = Screen::DEFAULT_HEIGHT;
float g_ratio = 1.0f;
}  // namespace

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;
    g_width = width;
    g_height = height;
}

float Screen::PixelRatio() {
    return g_ratio;
}

void Screen::SetPixelRatio(float ratio) {
    // The negated comparison also refuses NaN, which a plain `ratio < 0.5f` would let through.
    if (!(ratio >= 0.5f) || ratio > 16.0f) return;
    g_ratio = ratio;
}

void Screen::Reset() {
    g_ratio = 1.0f;
    g_width = DEFAULT_WIDTH;
    g_height = DEFAULT_HEIGHT;
}

}  // namespace engine
