// Labels made in code. HintLabel: a short line of explanation on a window (what a button
// pays, how long an offer lasts), a centred label under `parent` at canvas height `y`, made on
// first use and found again by its name after that; windows write its text when they refresh.
// PlateText: the text that fills a plate, button or strip, which lets taps through to it.
#pragma once

#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace winery {

// The label `name` under `parent` (made if missing): `width` canvas units wide at height `y`.
engine::Text* HintLabel(engine::GameObject* parent, const std::string& name, float y, float width = 780.0f,
                        int fontSize = 38);

// A child "Text" stretched over the whole of `parent`, in `fontSize` and `color`.
engine::Text* PlateText(engine::GameObject& parent, int fontSize, engine::Color color);

}  // namespace winery
