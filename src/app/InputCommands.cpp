// The automation protocol's input and inspection commands, registered with the runner at
// start-up. Pointer positions are screen pixels from the bottom-left corner, y up (the
// same as the rects that "inspect" answers), and go through the input state and the UI
// event system exactly like real touches:
//   {"cmd":"tap","x":X,"y":Y}                       down, one frame, up, one frame
//   {"cmd":"drag","from":[x,y],"to":[x,y],"steps":N}  down, N moves one frame each, up (N default 10)
//   {"cmd":"pinch","center":[x,y],"from":D0,"to":D1,"steps":N}
//        two fingers on a horizontal line through the centre, D0 pixels apart, move in N
//        frames until they are D1 apart, then lift (N default 10)
//   {"cmd":"click","path":"Win_BattleWindow/Root/btnDoubleRV"}
//        clicks a button's listeners; refused (nothing happens) when the object is missing,
//        hidden, has no button or the button is not interactable
//   {"cmd":"press","path":"Win_GuideWindow/Root/Btn_AddSpeed","down":true}
//        puts a finger of its own down on the centre of a shown widget and runs one frame; it
//        stays down over later commands until {"cmd":"press","down":false} lifts it (one frame)
//   {"cmd":"inspect","path":"..."}  active, positions, rect, text, fill, colour, components
//   {"cmd":"tapObject","tag":"Machine"}
//        taps (as "tap") where the game camera sees the first active collider whose object has
//        that tag: its centre, or the nearest point of it that a tap gives to it when an actor
//        or a label's button covers the centre; refused when there is none or it is off screen
//   {"cmd":"key","key":"g"}
//        one printable key (a single character) goes down for one frame, then up
//   {"cmd":"locate","tag":"Machine"}  that screen point, without a tap (for real touches)
//   {"cmd":"view"}  what the game camera frames: the screen rect of every tap box (Ray layer),
//                   the truck road's points on screen, and the rows below the HUD
// A path is looked up from the scene root first; otherwise it may start at any object of
// that name (the first found, depth-first in hierarchy order).
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/path/SplinePath.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"
#include "screens/CameraCtrl.h"
#include "vineyard/TruckCtrl.h"
#include "vineyard/TruckSpline.h"

namespace winery::app {

using nlohmann::json;

namespace {

constexpr double MAX_COORD = 100000;
constexpr double MAX_STEPS = 10000;
constexpr int TAP_FINGER = engine::Input::MOUSE_FINGER_ID;
constexpr int PINCH_FINGER_A = 1;
constexpr int PINCH_FINGER_B = 2;
constexpr int PRESS_FINGER = 3;

// Where the held press went down, while it is held.
std::optional<engine::Vec2> g_pressHeld;
const bool g_pressReset = winery::RegisterStaticReset([] { g_pressHeld.reset(); });

json Vec(engine::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

engine::Vec2 PointArg(const json& cmd, const char* name) {
    if (!cmd.contains(name) || !cmd[name].is_array() || cmd[name].size() != 2 || !cmd[name][0].is_number() ||
        !cmd[name][1].is_number())
        throw CommandError(std::string("\"") + name + "\" must be [x, y]");
    const double x = cmd[name][0].get<double>(), y = cmd[name][1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > MAX_COORD || std::abs(y) > MAX_COORD)
        throw CommandError(std::string("\"") + name + "\" must be within " + json(MAX_COORD).dump() + " pixels");
    return {static_cast<float>(x), static_cast<float>(y)};
}

long long StepsArg(const json& cmd) {
    if (!cmd.contains("steps")) return 10;
    const double n = Runner::NumberArg(cmd, "steps", 1, MAX_STEPS);
    if (n != std::floor(n)) throw CommandError("steps must be a whole number");
    return static_cast<long long>(n);
}

engine::GameObject* FindDepthFirst(engine::Transform* t, std::string_view first, std::string_view rest) {
    if (t->gameObject()->Name() == first) {
        if (rest.empty()) return t->gameObject();
        if (engine::Transform* found = t->Find(rest)) return found->gameObject();
    }
    for (engine::Transform* c : t->Children())
        if (engine::GameObject* g = FindDepthFirst(c, first, rest)) return g;
    return nullptr;
}

engine::GameObject* FindByPath(const std::string& path) {
    engine::Scene& scene = engine::Scene::Active();
    if (path.empty()) return nullptr;
    if (engine::GameObject* g = scene.Find(path)) return g;
    const std::size_t slash = path.find('/');
    const std::string_view first = std::string_view(path).substr(0, slash);
    const std::string_view rest =
        slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
    for (engine::Transform* r : scene.Roots())
        if (engine::GameObject* g = FindDepthFirst(r, first, rest)) return g;
    return nullptr;
}

json PathOf(const engine::GameObject* g) {
    return g ? json(g->transform().PathFromRoot()) : json(nullptr);
}

json Tap(Runner& r, const json& cmd) {
    const engine::Vec2 p{static_cast<float>(Runner::NumberArg(cmd, "x", -MAX_COORD, MAX_COORD)),
                         static_cast<float>(Runner::NumberArg(cmd, "y", -MAX_COORD, MAX_COORD))};
    engine::Input::InjectTouchDown(TAP_FINGER, p);
    r.GetSession().StepFrames(1);
    const json target = PathOf(engine::EventSystem::LastPressObject());
    engine::Input::InjectTouchUp(TAP_FINGER, p);
    r.GetSession().StepFrames(1);
    return {{"ok", true}, {"target", target}};
}

json Drag(Runner& r, const json& cmd) {
    const engine::Vec2 from = PointArg(cmd, "from"), to = PointArg(cmd, "to");
    const long long steps = StepsArg(cmd);
    engine::Input::InjectTouchDown(TAP_FINGER, from);
    r.GetSession().StepFrames(1);
    const json target = PathOf(engine::EventSystem::LastPressObject());
    for (long long i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        engine::Input::InjectTouchMove(TAP_FINGER, from + (to - from) * t);
        r.GetSession().StepFrames(1);
    }
    engine::Input::InjectTouchUp(TAP_FINGER, to);
    r.GetSession().StepFrames(1);
    return {{"ok", true}, {"target", target}, {"frames", steps + 2}};
}

json Pinch(Runner& r, const json& cmd) {
    const engine::Vec2 c = PointArg(cmd, "center");
    const float d0 = static_cast<float>(Runner::NumberArg(cmd, "from", 0, MAX_COORD));
    const float d1 = static_cast<float>(Runner::NumberArg(cmd, "to", 0, MAX_COORD));
    const long long steps = StepsArg(cmd);
    auto place = [&](float d, bool down) {
        const engine::Vec2 a{c.x - d * 0.5f, c.y}, b{c.x + d * 0.5f, c.y};
        if (down) {
            engine::Input::InjectTouchDown(PINCH_FINGER_A, a);
            engine::Input::InjectTouchDown(PINCH_FINGER_B, b);
        } else {
            engine::Input::InjectTouchMove(PINCH_FINGER_A, a);
            engine::Input::InjectTouchMove(PINCH_FINGER_B, b);
        }
    };
    place(d0, true);
    r.GetSession().StepFrames(1);
    for (long long i = 1; i <= steps; ++i) {
        place(d0 + (d1 - d0) * static_cast<float>(i) / static_cast<float>(steps), false);
        r.GetSession().StepFrames(1);
    }
    engine::Input::InjectTouchUp(PINCH_FINGER_A, {c.x - d1 * 0.5f, c.y});
    engine::Input::InjectTouchUp(PINCH_FINGER_B, {c.x + d1 * 0.5f, c.y});
    r.GetSession().StepFrames(1);
    return {{"ok", true}, {"frames", steps + 2}};
}

json Click(Runner&, const json& cmd) {
    const std::string path = Runner::TextArg(cmd, "path");
    engine::GameObject* g = FindByPath(path);
    if (!g) throw CommandError("no object at \"" + path + "\"");
    if (!g->ActiveInHierarchy()) throw CommandError("\"" + path + "\" is hidden");
    engine::Button* b = g->GetComponent<engine::Button>();
    if (!b) throw CommandError("\"" + path + "\" is not a button");
    if (!b->IsInteractable()) throw CommandError("\"" + path + "\" is not interactable");
    b->Click();
    return {{"ok", true}, {"path", PathOf(g)}};
}

json Press(Runner& r, const json& cmd) {
    const bool down = Runner::BoolArg(cmd, "down");
    if (!down) {
        if (!g_pressHeld) throw CommandError("no press is held");
        engine::Input::InjectTouchUp(PRESS_FINGER, *g_pressHeld);
        g_pressHeld.reset();
        r.GetSession().StepFrames(1);
        return {{"ok", true}};
    }
    if (g_pressHeld) throw CommandError("a press is already held");
    const std::string path = Runner::TextArg(cmd, "path");
    const engine::GameObject* g = FindByPath(path);
    if (!g) throw CommandError("no object at \"" + path + "\"");
    if (!g->ActiveInHierarchy()) throw CommandError("\"" + path + "\" is hidden");
    const engine::Vec2 p = engine::UISystem::ScreenRectOf(g).Center();
    engine::Input::InjectTouchDown(PRESS_FINGER, p);
    g_pressHeld = p;
    r.GetSession().StepFrames(1);
    return {{"ok", true}, {"target", PathOf(engine::EventSystem::LastPressObject())}};
}

// Where a tap reaches the first active collider tagged `tag`, as a player's finger aims: at
// the centre of what the game camera sees of it, unless the game's tap picking gives that
// point to something else (a worker walking over the vineyard, whose tap box is widened for
// fingers, or a label's button); then at the nearest point of a grid over its screen box
// that it wins. With none, the centre.
constexpr int TAP_GRID = 9;

std::pair<engine::Vec2, const engine::Collider*> SeenTagged(const std::string& tag) {
    const CameraCtrl* ctrl = CameraCtrl::Existing();
    const engine::Camera* camera = ctrl && ctrl->m_camera ? ctrl->m_camera : engine::Camera::Main();
    if (!camera) throw CommandError("no game camera");
    const engine::Collider* collider = engine::Collider::FindTagged(tag);
    if (!collider) throw CommandError("no active object tagged \"" + tag + "\" with a collider");
    const engine::Vec3 seen = camera->WorldToScreenPoint(collider->transform().TransformPoint(collider->center));
    const auto onScreen = [](engine::Vec2 p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 &&
               p.x < static_cast<float>(engine::Screen::Width()) && p.y < static_cast<float>(engine::Screen::Height());
    };
    const engine::Vec2 centre{seen.x, seen.y};
    if (seen.z <= 0 || !onScreen(centre)) throw CommandError("the object tagged \"" + tag + "\" is not on screen");
    if (!ctrl || !ctrl->m_camera) return {centre, collider};
    const auto wins = [&](engine::Vec2 p) {
        return onScreen(p) && !CameraCtrl::WorldButtonAt(p) && ctrl->PickTapTarget(p) == collider->gameObject();
    };
    if (wins(centre)) return {centre, collider};
    const auto [lo, hi] = CameraCtrl::ScreenBoxOf(*camera, *collider);
    std::vector<engine::Vec2> grid;
    for (int i = 0; i < TAP_GRID; ++i)
        for (int j = 0; j < TAP_GRID; ++j)
            grid.push_back({lo.x + (hi.x - lo.x) * (static_cast<float>(i) + 0.5f) / TAP_GRID,
                            lo.y + (hi.y - lo.y) * (static_cast<float>(j) + 0.5f) / TAP_GRID});
    std::stable_sort(grid.begin(), grid.end(),
                     [&](engine::Vec2 a, engine::Vec2 b) { return (a - centre).Length() < (b - centre).Length(); });
    for (engine::Vec2 p : grid)
        if (wins(p)) return {p, collider};
    return {centre, collider};
}

json Locate(Runner&, const json& cmd) {
    const auto [p, collider] = SeenTagged(Runner::TextArg(cmd, "tag"));
    return {{"ok", true}, {"object", PathOf(collider->gameObject())}, {"screen", json::array({p.x, p.y})}};
}

json View(Runner&, const json&) {
    const CameraCtrl* ctrl = CameraCtrl::Existing();
    if (!ctrl || !ctrl->m_camera) throw CommandError("no game camera");
    const engine::Camera& camera = *ctrl->m_camera;
    json boxes = json::array();
    for (engine::Collider* c : engine::Collider::All()) {
        engine::GameObject* go = c->gameObject();
        if (!go || !c->IsActiveAndEnabled() || !go->ActiveInHierarchy() || !(ctrl->rayMask & (1u << c->Layer())))
            continue;
        const auto [lo, hi] = CameraCtrl::ScreenBoxOf(camera, *c);
        boxes.push_back({{"tag", go->Tag()}, {"object", PathOf(go)}, {"rect", json::array({lo.x, lo.y, hi.x, hi.y})}});
    }
    json road = json::array();
    if (const TruckCtrl* trucks = TruckCtrl::Existing())
        for (const auto& [type, spline] : trucks->splineDic) {
            if (!spline || !spline->spline) continue;
            const engine::Transform& t = spline->spline->transform();
            for (const engine::Vec3& p : spline->spline->Points()) {
                const engine::Vec3 seen = camera.WorldToScreenPoint(t.TransformPoint(p));
                road.push_back(json::array({seen.x, seen.y}));
            }
        }
    const engine::Vec2 rows = ctrl->FreeRows();
    return {{"ok", true},
            {"screen", json::array({engine::Screen::Width(), engine::Screen::Height()})},
            {"pixelRatio", engine::Screen::PixelRatio()},
            {"freeRows", json::array({rows.x, rows.y})},
            {"minTapPixels", CameraCtrl::MinTapPixels()},
            {"tapBoxes", boxes},
            {"road", road}};
}

json TapObject(Runner& r, const json& cmd) {
    const auto [p, collider] = SeenTagged(Runner::TextArg(cmd, "tag"));
    engine::Input::InjectTouchDown(TAP_FINGER, p);
    r.GetSession().StepFrames(1);
    const json target = PathOf(engine::EventSystem::LastPressObject());
    engine::Input::InjectTouchUp(TAP_FINGER, p);
    r.GetSession().StepFrames(1);
    return {{"ok", true},
            {"target", target},
            {"object", PathOf(collider->gameObject())},
            {"screen", json::array({p.x, p.y})}};
}

json Inspect(Runner&, const json& cmd) {
    const std::string path = Runner::TextArg(cmd, "path");
    const engine::GameObject* g = FindByPath(path);
    if (!g) throw CommandError("no object at \"" + path + "\"");
    json a{{"ok", true},
           {"path", PathOf(g)},
           {"name", g->Name()},
           {"activeSelf", g->ActiveSelf()},
           {"active", g->ActiveInHierarchy()},
           {"tag", g->Tag()},
           {"layer", g->Layer()}};
    a["position"] = Vec(g->transform().Position());
    a["localPosition"] = Vec(g->transform().LocalPosition());
    a["localScale"] = Vec(g->transform().LocalScale());
    json components = json::array();
    for (const auto& c : g->Components()) components.push_back(c->TypeName());
    a["components"] = components;
    a["text"] = nullptr;
    a["fill"] = nullptr;
    a["color"] = nullptr;
    if (const auto* text = g->GetComponent<engine::Text>()) {
        a["text"] = text->GetText();
        a["plainText"] = text->PlainText();
    }
    if (const auto* image = g->GetComponent<engine::Image>()) {
        a["fill"] = image->fillAmount;
        a["sprite"] = image->sprite;
    }
    if (const auto* graphic = g->GetComponent<engine::Graphic>()) {
        const engine::Color c = graphic->color;
        a["color"] = json::array({c.r, c.g, c.b, c.a});
    }
    if (const auto* button = g->GetComponent<engine::Button>()) a["interactable"] = button->IsInteractable();
    if (g->GetComponent<engine::UIRect>() || g->GetComponent<engine::Graphic>()) {
        const engine::ScreenRect rc = engine::UISystem::ScreenRectOf(g);
        a["rect"] = json::array({rc.x, rc.y, rc.width, rc.height});
    }
    return a;
}

json Key(Runner& r, const json& cmd) {
    const std::string key = Runner::TextArg(cmd, "key");
    if (key.size() != 1 || key[0] < 0x21 || key[0] > 0x7e) throw CommandError("key takes one printable character");
    // Key codes of printable keys are their unshifted ASCII values.
    const char c = (key[0] >= 'A' && key[0] <= 'Z') ? static_cast<char>(key[0] - 'A' + 'a') : key[0];
    const auto code = static_cast<engine::KeyCode>(c);
    engine::Input::InjectKeyDown(code);
    r.GetSession().StepFrames(1);
    engine::Input::InjectKeyUp(code);
    r.GetSession().StepFrames(1);
    return {{"ok", true}, {"frames", 2}};
}

const bool g_registered = [] {
    Runner::AddCommand("tap", Tap);
    Runner::AddCommand("drag", Drag);
    Runner::AddCommand("pinch", Pinch);
    Runner::AddCommand("click", Click);
    Runner::AddCommand("press", Press);
    Runner::AddCommand("inspect", Inspect);
    Runner::AddCommand("tapObject", TapObject);
    Runner::AddCommand("key", Key);
    Runner::AddCommand("locate", Locate);
    Runner::AddCommand("view", View);
    return true;
}();

}  // namespace

}  // namespace winery::app
