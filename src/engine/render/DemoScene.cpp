/*
 * Fills the active scene with one fixed picture: cameras, a light, primitive shapes, a particle
 * burst and a small interface. Two helpers create the repeated objects, one for shapes at the
 * scene's root and one for interface rectangles under a parent. Parents are built before their
 * children, because each child is created with its parent's transform. Nothing is kept here
 * afterwards; the caller gets the main camera's object.
 */
#include "engine/render/DemoScene.h"

#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"

namespace engine {

namespace {
GameObject* Shape(const std::string& name, PrimitiveShape shape, Vec3 pos, Vec3 scale, Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    MeshRenderer* m = go->AddComponent<MeshRenderer>();
    m->shape = shape;
    m->color = color;
    return go;
}

// Returns the object rather than the rectangle, so that callers can add an image or text to it in
// the same expression.
GameObject* Widget(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    UIRect* r = go->AddComponent<UIRect>();
    r->SetFixed(anchor, size);
    r->SetAnchoredPosition(pos);
    return go;
}
}  // namespace

GameObject* BuildDemoScene(int extraShapes) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 10, -10});
    // From 10 up and 10 back, a pitch of 45 degrees aims the view at the origin, where the shapes
    // stand.
    camObject->transform().SetEulerAngles({45, 0, 0});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 4.5f;
    cam->backgroundColor = {0.53f, 0.74f, 0.89f, 1};
    GameObject* effect = GameObject::Create("Camera", &camObject->transform());
    Camera* fx = effect->AddComponent<Camera>();
    // Depth 1 draws this camera after the main one at 0, and clearing only the depth buffer keeps
    // the picture already drawn.
    fx->clearFlags = CameraClearFlags::Depth;
    fx->depth = 1;
    // No layer bit is set, so objects on layers 0 to 31 are not drawn a second time.
    fx->cullingMask = 0;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    Shape("Ground", PrimitiveShape::Plane, {0, 0, 0}, {1, 1, 1}, {0.42f, 0.68f, 0.3f, 1});
    Shape("Box", PrimitiveShape::Box, {-2, 0.5f, 0}, {1, 1, 1}, {0.85f, 0.2f, 0.2f, 1});
    Shape("Sphere", PrimitiveShape::Sphere, {0, 0.75f, 1}, {1.5f, 1.5f, 1.5f}, {0.2f, 0.4f, 0.9f, 1});
    Shape("Cylinder", PrimitiveShape::Cylinder, {2, 1, 0}, {1, 1, 1}, {0.95f, 0.8f, 0.2f, 1});
    Shape("Cone", PrimitiveShape::Cone, {0, 0, -2}, {1.2f, 1.5f, 1.2f}, {0.6f, 0.3f, 0.7f, 1});
    for (int i = 0; i < extraShapes; ++i) {
        // Extras fill a 10 by 10 grid centred on the origin: shape 23 lands at x = 3 - 4.5 = -1.5
        // and z = 2 - 4.5 = -2.5. From 100 on the positions repeat, so shape 100 stands where
        // shape 0 does.
        const float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10 % 10) - 4.5f;
        const float tint = static_cast<float>(i % 7) / 7.0f;
        Shape("Extra" + std::to_string(i), static_cast<PrimitiveShape>(i % 4), {x, 0.3f, z}, {0.4f, 0.4f, 0.4f},
              {tint, 0.5f, 1 - tint, 1});
    }

    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform().SetPosition({2, 2.6f, 0});
    ParticleSystem* fxSparks = sparks->AddComponent<ParticleSystem>();
    fxSparks->startSize = 0.25f;
    fxSparks->startSpeed = 0.5f;
    fxSparks->shapeRadius = 0.4f;
    fxSparks->startColor = {1, 0.95f, 0.6f, 1};
    // The burst is emitted here, after the start values are set, so that its particles can take
    // them.
    fxSparks->Emit(24);

    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<UIRoot>();
    GameObject* layer = GameObject::Create("Normal", &root->transform());
    layer->AddComponent<UILayer>();
    GameObject* panel = Widget("Money", layer, {0.5f, 1}, {900, 160}, {0, -120});
    Image* bg = panel->AddComponent<Image>();
    bg->SetSprite("Atlas/UI/Panel_title");
    Widget("Icon", panel, {0, 0.5f}, {120, 120}, {90, 0})->AddComponent<Image>()->SetSprite("Atlas/UI/Icon_gold");
    Text* label = Widget("Text", panel, {0.5f, 0.5f}, {600, 120}, {60, 0})->AddComponent<Text>();
    label->fontSize = 64;
    label->SetText("Cash <color=#FFE066>12.5K</color>");
    GameObject* bar = Widget("Bar", layer, {0.5f, 0}, {800, 60}, {0, 160});
    bar->AddComponent<Image>()->color = {0.2f, 0.15f, 0.1f, 0.8f};
    Image* fill = Widget("Fill", bar, {0.5f, 0.5f}, {800, 60}, {0, 0})->AddComponent<Image>();
    fill->SetSprite("Atlas/UI/Bar_fill");
    fill->filled = true;
    fill->SetFillAmount(0.6f);
    return camObject;
}

}  // namespace engine
