// The mesh component of world objects: a primitive shape in one colour, drawn by every
// camera that sees its object's layer, lit by the directional light and ambient unless
// unlit. Object templates set its fields ("shape": "Cylinder", "color": [...]).
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Color color = Color::White();
    bool unlit = false;

    void Reflect(Reflector& r) override;
};

}  // namespace engine
