// The HUD's pointer to the press while it overflows or is broken: the press's tip hangs over
// the press, and when the press is off screen (or under the HUD's top rows) this plate
// stands at the screen's edge nearest it, with an arrow toward it and the tip's countdown.
// A tap on it glides the camera to the press. A breakdown itself never moves the camera.
// Made by the HUD (BattleWindow) under its root; it shows and hides its plate each frame.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"

namespace winery {

class PressPointer : public engine::Component {
public:
    // Plate size and its distance from the screen's edges, canvas units.
    static constexpr float WIDTH = 420.0f;
    static constexpr float HEIGHT = 110.0f;
    static constexpr float EDGE = 24.0f;

    // Builds the plate (hidden) under `parent`.
    static PressPointer* Create(engine::GameObject* parent);

    // Where the press is seen (screen pixels) and whether it needs the pointer now; false
    // while the press has no tip up.
    static bool PressInTrouble(engine::Vec3& world);
    // The arrow toward a point seen at `seen` from the screen's middle: one of ← ↑ → ↓.
    static std::string ArrowToward(engine::Vec2 seen);
    // A tap on the plate: the camera glides to the press.
    void OnClick();

    engine::GameObject* plate = nullptr;
    engine::Text* text = nullptr;
    engine::Button* button = nullptr;

protected:
    void Update() override;
};

}  // namespace winery
