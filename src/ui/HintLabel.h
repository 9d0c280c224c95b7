// A short line of explanation on a window (what a button pays, how long an offer lasts):
// a centred label under `parent` at canvas height `y`, made on first use and found again by
// its name after that. Windows call it from InitCtrl and write its text when they refresh.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace winery {

// The label `name` under `parent` (made if missing): `width` canvas units wide at height `y`.
engine::Text* HintLabel(engine::GameObject* parent, const std::string& name, float y, float width = 780.0f,
                        int fontSize = 38);

}  // namespace winery
