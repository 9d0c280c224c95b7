// The game's UI root: one UI layer per window type (normal, modal, tips, system, drawn in
// that order) under one screen canvas. The game scene creates it; WindowMgr parents every
// window under the layer of its type.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "ui/WindowType.h"

namespace winery {

class UIRootTwoD : public engine::Component {
public:
    // The live UI root (nullptr before one is created).
    static UIRootTwoD* Instance();

    engine::GameObject* normalCanvas = nullptr;
    engine::GameObject* modalCanvas = nullptr;
    engine::GameObject* tipCanvas = nullptr;
    engine::GameObject* systemCanvas = nullptr;

    // Parents `winTransform` under the layer of `winType`, keeping its local values; an
    // undefined type leaves it where it is.
    void SortWindow(engine::Transform& winTransform, WindowType winType);
    // The layer object of `winType`; nullptr for an undefined type.
    engine::GameObject* CanvasOf(WindowType winType) const;

    // Builds a complete UI root object named `name` at the scene root (screen canvas, four
    // layers); the game scene and tests call it.
    static UIRootTwoD* Create(const std::string& name = "UIRoot");

protected:
    // A second UI root destroys itself; the first becomes Instance and survives scene loads.
    void Awake() override;

private:
    engine::GameObject* FindOrMakeLayer(const std::string& name, int order);
};

}  // namespace winery
