// A soft blob shadow on the ground under an actor or a building: a disc of diameter 1 in its
// object's x-z plane (the object's scale and turn make it an ellipse of any size), darkest
// at the centre and fading to nothing at the rim. The renderer draws every shadow a camera
// sees in one blended draw after the opaque world, so whatever stands on a shadow hides it,
// and before the effects. Object templates give it a child of its own placed just above the
// ground ("type": "BlobShadow", "color": "#RRGGBBAA": its alpha is the darkness at the
// centre). Blob shadows keep a list of themselves, as mesh renderers do.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class BlobShadow : public Component {
public:
    Color color{0.14f, 0.18f, 0.1f, 0.5f};

    BlobShadow();
    ~BlobShadow() override;

    void Reflect(Reflector& r) override;

    // Every enabled blob shadow on an active object, in creation order.
    static std::vector<const BlobShadow*> AllActive();
};

}  // namespace engine
