// The mesh component of world objects: a primitive shape in one colour, drawn by every
// camera that sees its object's layer, lit by the directional light and ambient unless
// unlit. Object templates set its fields ("shape": "Cylinder", "color": [...]). A plant's
// view marks its meshes to sway in the wind about the plant's root (the renderer bends them
// on the GPU, so a swaying mesh still counts as one that stays put). Mesh renderers keep a
// list of themselves, so gathering a frame's meshes costs no scene search.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Color color = Color::White();
    bool unlit = false;
    // How strongly it sways (0: not at all, 1: fully) and the world-space foot of its plant,
    // where it does not sway; set by the view that owns the plant.
    float sway = 0;
    Vec3 swayRoot;

    MeshRenderer();
    ~MeshRenderer() override;

    void Reflect(Reflector& r) override;

    // Every enabled mesh renderer on an active object, in creation order.
    static std::vector<const MeshRenderer*> AllActive();
    // Every mesh renderer that exists, enabled or not, in creation order.
    static const std::vector<MeshRenderer*>& All();
};

}  // namespace engine
