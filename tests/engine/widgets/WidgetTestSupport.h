// A small UI world for widget tests: a UI root with a "Normal" (order 0) and a "Modal"
// (order 1) layer on the default 540×960 screen (canvas scale 0.5), and helpers to add
// placed widgets and to tap or drag through the real input path.
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"
#include "support/WorldTest.h"

namespace engine::test {

class WidgetTest : public winery::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = GameObject::Create("UIRoot");
        root->AddComponent<UIRoot>();
        normal = Layer("Normal", 0);
        modal = Layer("Modal", 1);
    }

    GameObject* Layer(const std::string& name, int order) {
        GameObject* l = GameObject::Create(name, &root->transform());
        l->AddComponent<UILayer>()->order = order;
        return l;
    }

    // A widget with an image (a raycast target) at `pos` canvas units from its anchor.
    GameObject* Widget(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos = {},
                       Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* w = GameObject::Create(name, &parent->transform());
        UIRect* r = w->AddComponent<UIRect>();
        r->SetFixed(anchor, size);
        r->SetAnchoredPosition(pos);
        w->AddComponent<Image>();
        return w;
    }

    void Tap(Vec2 p) {
        Input::InjectTouchDown(0, p);
        Step();
        Input::InjectTouchUp(0, p);
        Step();
    }

    void Drag(Vec2 from, Vec2 to, int steps) {
        Input::InjectTouchDown(0, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectTouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        Input::InjectTouchUp(0, to);
        Step();
    }

    GameObject* root = nullptr;
    GameObject* normal = nullptr;
    GameObject* modal = nullptr;
};

}  // namespace engine::test
