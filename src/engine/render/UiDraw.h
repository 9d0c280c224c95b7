// Turns the UI system's draw list (screen layers, world-space canvases) into the quads
// of a frame: images with their sprites, colours, horizontal fill and nine-slice borders,
// labels through the bundled font with their colour runs, the blinking caret of the
// focused input field, all faded by their opacity groups. Installed as a UI collector by
// Renderer::Install; tests call CollectWidgetQuads directly.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/widgets/Graphic.h"

namespace engine {

// Cuts `whole` (a sprite over its rect with full UVs, top-left origin) into up to nine
// quads: corners at `border` sprite pixels times `scale` (screen pixels per sprite pixel)
// in each direction, edges stretched one way, the centre both ways. When the rect is
// narrower (shorter) than its two borders, both borders shrink in proportion. Slices of
// no area are left out. `spriteWidth`/`spriteHeight` are the sprite's pixel size.
void AppendSlicedQuads(std::vector<UiQuad>& out, const UiQuad& whole, float spriteWidth, float spriteHeight,
                       SpriteBorder border, Vec2 scale);

// Appends the quads of every listed widget to `frame.ui`, in draw order.
void CollectWidgetQuads(FrameDesc& frame);
// Makes world-space canvases follow the main camera (the UI system's projection).
void UseCameraProjection();

}  // namespace engine
