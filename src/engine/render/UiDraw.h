// Turns the UI system's draw list (screen layers, world-space canvases) into the quads
// of a frame: images with their sprites, colours and horizontal fill, labels through the
// bundled font with their colour runs, all faded by their opacity groups. Installed as a
// UI collector by Renderer::Install; tests call CollectWidgetQuads directly.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Appends the quads of every listed widget to `frame.ui`, in draw order.
void CollectWidgetQuads(FrameDesc& frame);
// Makes world-space canvases follow the main camera (the UI system's projection).
void UseCameraProjection();

}  // namespace engine
