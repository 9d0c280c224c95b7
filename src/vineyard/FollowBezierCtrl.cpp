/*
 * Moves objects along a raised curve and finishes each flight with a callback or a return to the
 * pool. AddFollow picks a free record and SetFollow computes its curve once; Update then advances
 * the records until they arrive. `inUse` decides both whether a record moves and whether it may be
 * taken again.
 */
#include "vineyard/FollowBezierCtrl.h"

#include "core/MyBezier.h"
#include "core/ObjectPool.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(FollowBezierCtrl);

void FollowBezierProxy::SetFollow(engine::GameObject* _item, engine::GameObject* _target, float _height, float _time,
                                  std::function<void()> _action) {
    item = _item;
    target = _target;
    height = _height;
    flyTime = _time;
    action = std::move(_action);
    firstPos = _item ? _item->transform().Position() : engine::Vec3{};
    curTime = 0;
    // No item or no target leaves nothing to fly.
    if (flyTime > 0 && _item && _target) inUse = true;
    // Worked out once from the target's present position; a target that moves later does not bend
    // the flight.
    path = GetPath();
    m_control = MyBezier::PathControlPointGenerator(path);
}

std::vector<engine::Vec3> FollowBezierProxy::GetPath() const {
    const engine::Vec3 p0 = firstPos;
    const engine::GameObject* t = target.Get();
    const engine::Vec3 p2 = t ? t->transform().Position() : p0;
    const engine::Vec3 delta = p2 - p0;
    const float distance = delta.Length();
    // Item and target at the same spot give a zero direction instead of a division by zero.
    const engine::Vec3 dir = distance > 0 ? delta / distance : engine::Vec3{};
    // The middle point is halfway along and raised by `height`: from (0,0,0) to (4,0,0) with
    // height 2 it is (2,2,0).
    const engine::Vec3 p1 = p0 + dir * (distance * 0.5f) + engine::Vec3{0, height, 0};
    return MyBezier::GetTrackPoint({p0, p1, p2});
}

void FollowBezierProxy::OnUpdate() {
    if (!inUse) return;
    engine::GameObject* go = item.Get();
    curTime += engine::Time::DeltaTime();
    // The share of time flown is the curve position: 0.25 of 0.5 seconds gives 0.5. If the item is
    // gone, time still runs and the action is still called.
    if (go) go->transform().SetPosition(MyBezier::Interp(m_control, curTime / flyTime));
    if (curTime < flyTime) return;
    curTime = 0;
    // Freed before the callback, which may start a new flight on this same record.
    inUse = false;
    if (!action) {
        if (go) ObjectPool::Instance().Recycle(go, false);
        return;
    }
    // Moved out first, because a flight started inside the callback may overwrite `action` while
    // it is being called.
    auto done = std::move(action);
    action = nullptr;
    done();
}

void FollowBezierCtrl::AddFollow(engine::GameObject* _item, engine::GameObject* _target, float _height, float _time,
                                 std::function<void()> _action) {
    FollowBezierProxy* proxy = nullptr;
    for (auto& p : list)
        if (!p->inUse) {
            proxy = p.get();
            break;
        }
    if (!proxy) {
        list.push_back(std::make_unique<FollowBezierProxy>());
        proxy = list.back().get();
    }
    proxy->SetFollow(_item, _target, _height, _time, std::move(_action));
}

// The size is read again on each pass, so a flight appended during the loop already takes its
// first step this frame.
void FollowBezierCtrl::Update() {
    // Index loop: an arrival callback may start a new flight and grow the list.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->OnUpdate();
}

}  // namespace winery
