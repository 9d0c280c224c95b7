// A small self-contained scene for the renderer's smoke test and benchmark: a tilted
// orthographic camera with its child effect camera, a light, a ground plane with lit
// primitive shapes of every kind, a particle burst, and a UI root with a panel, an icon sprite, a filled
// bar and a label. Uses engine components only, so it draws without the game.
#pragma once

namespace engine {

class GameObject;

// Builds the demo scene in the active scene; returns the camera's object.
GameObject* BuildDemoScene(int extraShapes = 0);

}  // namespace engine
