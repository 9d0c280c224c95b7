// Opacity group: sets the opacity of a whole widget subtree (window open and close fades)
// and whether the subtree takes pointer hits and clicks. Windows and the tween service's
// Fade use it; the renderer reads the combined alpha from the draw list.
//
// Decisions: alphas multiply down the tree; a disabled group component has no effect;
// a subtree with opacity 0 still takes hits unless `blocksRaycasts` is false.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class OpacityGroup : public Component {
public:
    float alpha = 1.0f;
    // False: the subtree is invisible to pointer hits (taps pass through to what is below).
    bool blocksRaycasts = true;
    // False: buttons in the subtree take hits but do not click.
    bool interactable = true;

    void Reflect(Reflector& r) override;
};

}  // namespace engine
