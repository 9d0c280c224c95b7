/*
 * Steps the player through the tutorial's hint panels and keeps a bobbing finger and its label in
 * place. A pointer-up on the catcher closes the current hint, whose action runs CloseHint; that
 * either moves the tutorial on, shows the following hint through NextHint, or does nothing more.
 * While curHint is null, taps can instead go out as CtrlUp. CheckTutorial turns the finger and the
 * speed-up button on or off after a closing tap and on state changes, and Update then moves the
 * finger and label each frame. InitCtrl must fill hintList before a hint can be shown.
 */
#include "progression/GuideWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/CameraFocus.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"
#include "progression/TutorialMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(GuideWindow);

namespace {
// Canvas units between the finger and its label.
constexpr float LABEL_GAP = 8.0f;
// Seconds a side the label prefers must stay clear before the label goes back to it.
constexpr float LABEL_SETTLE = 0.5f;

// The overlap runs from the larger of the minimums to the smaller of the maximums on each axis.
// Spans 0..10 and 6..20 in x share 4; with 5 shared in y the area is 20. Rects that only touch
// give 0.
float OverlapArea(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    const engine::Vec2 lo{std::max(a.Min().x, b.Min().x), std::max(a.Min().y, b.Min().y)};
    const engine::Vec2 hi{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
    return hi.x > lo.x && hi.y > lo.y ? (hi.x - lo.x) * (hi.y - lo.y) : 0.0f;
}

}  // namespace

// Appends to `out` without clearing it, so the caller chooses what the list starts with.
void SceneLabelRects(std::vector<engine::ScreenRect>& out) {
    static std::vector<engine::DrawItem> items;
    engine::UISystem::CollectDrawList(items);
    // The draw list holds the world canvases' widgets first, one layer per shown canvas.
    int canvases = 0;
    // This count is the layer limit used below: with two active canvases, layers 0 and 1 are kept
    // and layer 2 is skipped.
    for (const engine::WorldCanvas* c : engine::UISystem::WorldCanvases())
        if (c && c->IsActiveAndEnabled()) ++canvases;
    for (const engine::DrawItem& item : items) {
        if (item.layer >= canvases || !item.graphic) continue;
        // Items too faint to see do not block the label: an alpha of 0.5 on a colour alpha of 0.08
        // gives 0.04 and is skipped.
        if (item.alpha * item.graphic->color.a < 0.05f) continue;
        const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
        // An empty bar still has a full-size rect, so it has to be left out by its fill.
        if (image && image->filled && image->fillAmount <= 0) continue;
        out.push_back(item.rect);
    }
}

namespace {
// The layers below ask for the next hint through TutorialQueries.
const bool g_hintHandler = (TutorialQueries::SetHintHandler([] {
                                // The window is looked up when the request comes, not at
                                // registration, so a request made while there is no instance does
                                // nothing.
                                if (GuideWindow* guide = GuideWindow::Instance()) guide->NextHint();
                            }),
                            true);
}  // namespace

void GuideHintView::Show() {
    if (goTr) goTr->SetActive(true);
}

// The panel is switched off before the action runs, because the action may already show another
// hint.
void GuideHintView::Hide(bool click) {
    if (goTr) goTr->SetActive(false);
    if (click && action) action();
}

void GuideWindow::InitCtrl() {
    etCtrl = Util::GetChildControl<engine::EventTrigger>(this, "Root/etCtrl");
    btnAddSpeed = Util::GetChildControl<engine::EventTrigger>(this, "Root/Btn_AddSpeed");
    if (btnAddSpeed) btnAddSpeed->gameObject()->SetActive(false);
    clickGuide = Util::GetChildControl<engine::GameObject>(this, "Root/Click");
    if (clickGuide) clickGuide->SetActive(false);
    m_fingerLabel = Util::GetChildControl<engine::GameObject>(this, "Root/Click/Label");
    hintList.clear();
    if (engine::Transform* hints = Util::GetChildControl<engine::Transform>(this, "Root/Hints")) {
        for (engine::Transform* child : hints->Children()) {
            auto hint = std::make_unique<GuideHintView>();
            // The index follows the order of the children under "Root/Hints". CloseHint switches
            // on the same numbers, so reordering the panels changes what closing each of them
            // does.
            hint->Index = static_cast<int>(hintList.size());
            hint->goTr = child->gameObject();
            // Every hint gets the same action; CloseHint tells them apart by curHintID.
            hint->action = [this] { CloseHint(); };
            hint->goTr->SetActive(false);
            hintList.push_back(std::move(hint));
        }
    }
}

void GuideWindow::OnPreOpen() {
    // curHintID is not reset here, so a window opened again resumes at the hint it had reached.
    ShowHint(curHintID);
}

void GuideWindow::InitMsg() {
    Util::AddListener(etCtrl, engine::PointerEventKind::PointerUp,
                      engine::PointerCallback(this, &GuideWindow::OnPointUp));
    Util::AddListener(btnAddSpeed, engine::PointerEventKind::PointerDown,
                      engine::PointerCallback(this, &GuideWindow::OnBtnDown));
    Util::AddListener(btnAddSpeed, engine::PointerEventKind::PointerUp,
                      engine::PointerCallback(this, &GuideWindow::OnBtnUp));
    Send::RegisterMsg(SendType::BaseTutorialStateChange,
                      BroadcastCallBack(this, &GuideWindow::BaseTutorialStateChange));
}

// Mirrors InitMsg pair by pair; a listener added there needs its removal here with the same event
// kind and method.
void GuideWindow::ClearMsg() {
    Util::RemoveListener(etCtrl, engine::PointerEventKind::PointerUp,
                         engine::PointerCallback(this, &GuideWindow::OnPointUp));
    Util::RemoveListener(btnAddSpeed, engine::PointerEventKind::PointerDown,
                         engine::PointerCallback(this, &GuideWindow::OnBtnDown));
    Util::RemoveListener(btnAddSpeed, engine::PointerEventKind::PointerUp,
                         engine::PointerCallback(this, &GuideWindow::OnBtnUp));
    Send::UnregisterMsg(SendType::BaseTutorialStateChange,
                        BroadcastCallBack(this, &GuideWindow::BaseTutorialStateChange));
    // A hold cut short by the close must not keep the actor sped up when the window returns.
    speedUp = false;
}

// curHint only borrows from hintList. An id outside the list leaves it null, so running past the
// last hint simply shows nothing. The old hint is hidden with `false` because its action would
// call CloseHint as if the player had tapped.
void GuideWindow::ShowHint(int hintID) {
    if (curHint) curHint->Hide(false);
    curHint = nullptr;
    if (hintID < 0 || hintID >= static_cast<int>(hintList.size())) return;
    curHint = hintList[static_cast<std::size_t>(hintID)].get();
    curHint->Show();
}

void GuideWindow::NextHint() {
    speedUp = false;
    if (clickGuide) clickGuide->SetActive(false);
    if (btnAddSpeed) btnAddSpeed->gameObject()->SetActive(false);
    ++curHintID;
    ShowHint(curHintID);
}

void GuideWindow::CheckTutorial() {
    if (btnAddSpeed) btnAddSpeed->gameObject()->SetActive(TutorialMgr::CanAddSpeed());
    // A button that goes away under a held finger never sees its pointer-up.
    if (!TutorialMgr::CanAddSpeed()) speedUp = false;
    if (clickGuide) {
        clickGuide->SetActive(TutorialMgr::CantMove(false));
        // Placed at once, so the finger does not appear at its old position until the next Update.
        if (clickGuide->ActiveSelf()) PlaceFinger();
    }
}

void GuideWindow::OnPointUp(const engine::PointerEventData& eventData) {
    if (GuideHintView* hint = curHint) {
        // Cleared before the action runs, because the action may call NextHint, which sets curHint
        // to the new panel; clearing it afterwards would lose that hint.
        curHint = nullptr;
        hint->Hide(true);
        // Runs after the action, so it reads the tutorial state that the action left behind.
        CheckTutorial();
    } else if (TutorialMgr::CantMove(false)) {
        Send::SendMsg(SendType::CtrlUp, {eventData.position});
    }
}

void GuideWindow::OnBtnDown(const engine::PointerEventData& eventData) {
    (void)eventData;
    speedUp = true;
}

void GuideWindow::OnBtnUp(const engine::PointerEventData& eventData) {
    (void)eventData;
    speedUp = false;
}

void GuideWindow::BaseTutorialStateChange(Payload& payload) {
    (void)payload;
    CheckTutorial();
}

void GuideWindow::CloseHint() {
    switch (curHintID) {
        case 0:
            TutorialMgr::NextBaseTutorial(BaseTutorialState::Welcome);
            break;
        case 1:
            // The next hint goes up before the tutorial moves, so whatever NextBaseTutorial sets
            // off already finds curHintID at 2.
            NextHint();
            TutorialMgr::NextBaseTutorial(BaseTutorialState::UpgradeGrape);
            break;
        case 2:
            NextHint();
            break;
        case 3:
            TutorialMgr::NextBaseTutorial(BaseTutorialState::WorkerDesc);
            break;
        case 5:
            NextHint();
            break;
        case 8:
            TutorialMgr::NextBaseTutorial(BaseTutorialState::UpgradeOffice);
            break;
        // Hints 4, 6 and 7, for example, just close; the one after them appears only when
        // something calls NextHint.
        default:
            break;
    }
}

void GuideWindow::Update() {
    if (speedUp) TutorialMgr::Instance().SpeedUp();
    if (clickGuide && clickGuide->ActiveSelf()) PlaceFinger();
}

// Needs a non-null clickGuide, which both callers check. Without a parent or a view camera the
// finger stays where it was.
void GuideWindow::PlaceFinger() {
    engine::Transform* parent = clickGuide->transform().Parent();
    const CameraFocus* cam = CameraFocus::Current();
    if (!parent || !cam || !cam->ViewCamera()) return;
    // Without a followed object the finger points at the middle of the view.
    const engine::ScreenRect area = engine::UISystem::ScreenRectOf(parent->gameObject());
    engine::Vec2 screen = area.Center();
    if (const engine::GameObject* target = cam->FollowedTarget()) {
        engine::Vec3 world = target->transform().Position();
        // A collider on the object or below it wins over one on a parent. Its centre is taken to
        // world space, since the object's own origin may lie away from the part to tap. With no
        // collider the origin is used.
        const auto* collider = target->GetComponentInChildren<engine::Collider>();
        if (!collider) collider = target->GetComponentInParent<engine::Collider>();
        if (collider) world = collider->transform().TransformPoint(collider->center);
        const engine::Vec3 seen = cam->ViewCamera()->WorldToScreenPoint(world);
        // A point behind the camera or without finite coordinates is dropped, leaving the middle
        // of the view.
        if (std::isfinite(seen.x) && std::isfinite(seen.y) && seen.z > 0) screen = {seen.x, seen.y};
    }
    // The floor keeps the division below from dividing by zero. At a scale of 2, a point 300
    // pixels from the centre lies 150 canvas units away.
    const float scale = std::max(0.0001f, engine::CanvasScale());
    const double phase = engine::Time::UnscaledTime() * FINGER_BOB_RATE;
    // The absolute sine makes one hump per unit of phase. At 1/3 s the phase is 0.5 and the bob is
    // the full 30 units; at 2/3 s the phase is 1 and it is back to 0.
    const float bob = FINGER_BOB * static_cast<float>(std::abs(std::sin(phase * std::numbers::pi)));
    const engine::Vec2 local = (screen - area.Center()) * (1.0f / scale);
    // The finger's pivot is its tip, so it sits just below the point, pointing up at it.
    clickGuide->transform().SetLocalPosition({local.x, local.y - bob, 0});
    // Comes after the move, because the label is placed from the finger's current screen rect.
    PlaceLabel();
}

void GuideWindow::PlaceLabel() {
    auto* rect = m_fingerLabel ? m_fingerLabel->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return;
    const engine::ScreenRect finger = engine::UISystem::ScreenRectOf(clickGuide);
    const engine::ScreenRect label = engine::UISystem::ScreenRectOf(m_fingerLabel);
    const float w = label.Max().x - label.Min().x, h = label.Max().y - label.Min().y;
    // The rects are in screen pixels, so the gap is scaled to match: 8 units at a scale of 2 are
    // 16 pixels.
    const float gap = LABEL_GAP * std::max(0.0001f, engine::CanvasScale());
    const engine::Vec2 lo = finger.Min(), hi = finger.Max(), mid = finger.Center();
    // Where the label would lie on a given side, as x, y, width and height with y growing upwards.
    // Below a finger whose lower edge is at 200, a label 40 high with a gap of 16 spans 144 to
    // 184. The anchors set at the end must describe the same places, or the costs would be worked
    // out for the wrong spot.
    auto at = [&](LabelSide side) -> engine::ScreenRect {
        switch (side) {
            case LabelSide::Below:
                return {mid.x - w * 0.5f, lo.y - gap - h, w, h};
            case LabelSide::Right:
                return {hi.x + gap, mid.y - h * 0.5f, w, h};
            case LabelSide::Left:
                return {lo.x - gap - w, mid.y - h * 0.5f, w, h};
            case LabelSide::Above:
                return {mid.x - w * 0.5f, hi.y + gap, w, h};
        }
        return {};
    };
    // What the label must not cover: what the scene's canvases draw and the hint on screen.
    std::vector<engine::ScreenRect> taken;
    SceneLabelRects(taken);
    if (curHint && curHint->goTr) taken.push_back(engine::UISystem::ScreenRectOf(curHint->goTr));
    const engine::Transform* parent = transform().Parent();
    const engine::ScreenRect screen = engine::UISystem::ScreenRectOf(parent ? parent->gameObject() : gameObject());
    auto cost = [&](LabelSide side) {
        const engine::ScreenRect r = at(side);
        // Any part off the screen counts as much as being covered.
        float c = w * h - OverlapArea(r, screen);
        // Overlaps add up, so an area under two rects counts twice. A 100 by 40 label with 10
        // pixels off the side costs 400, and covering 20 by 40 of a bar brings it to 1200.
        for (const engine::ScreenRect& t : taken) c += OverlapArea(r, t);
        return c;
    };
    // The first side, in order of preference, that covers least.
    LabelSide best = LabelSide::Below;
    float bestCost = cost(best);
    for (const LabelSide side : {LabelSide::Right, LabelSide::Left, LabelSide::Above}) {
        const float c = cost(side);
        // The strict comparison keeps the earlier side on a tie.
        if (c < bestCost) {
            best = side;
            bestCost = c;
        }
    }
    // A covered label moves at once; a clear one goes back to a side it prefers only once
    // that side has stayed clear a while, so it does not hop as things pass by.
    if (best == m_labelSide) {
        // The wait must be unbroken: a single frame in which the current side is best again starts
        // it from zero.
        m_betterSideFor = 0;
    } else if (cost(m_labelSide) > bestCost && cost(m_labelSide) > 0) {
        m_labelSide = best;
        m_betterSideFor = 0;
    } else if ((m_betterSideFor += engine::Time::UnscaledDeltaTime()) >= LABEL_SETTLE) {
        // The wait applies when the current side is clear or merely ties with the better one.
        m_labelSide = best;
        m_betterSideFor = 0;
    }
    struct Place {
        engine::Vec2 anchor, pivot, offset;
    };
    // The anchor is the middle of the finger's edge on that side and the pivot is the label's
    // facing edge, so the offset alone is the gap. It is in canvas units here, unlike the pixel
    // gap above.
    const Place place = m_labelSide == LabelSide::Right   ? Place{{1, 0.5f}, {0, 0.5f}, {LABEL_GAP, 0}}
                        : m_labelSide == LabelSide::Left  ? Place{{0, 0.5f}, {1, 0.5f}, {-LABEL_GAP, 0}}
                        : m_labelSide == LabelSide::Above ? Place{{0.5f, 1}, {0.5f, 0}, {0, LABEL_GAP}}
                                                          : Place{{0.5f, 0}, {0.5f, 1}, {0, -LABEL_GAP}};
    // Equal anchors pin the label to one point, so the finger's size does not stretch it.
    rect->anchorMin = rect->anchorMax = place.anchor;
    rect->pivot = place.pivot;
    rect->SetAnchoredPosition(place.offset);
}

}  // namespace winery
