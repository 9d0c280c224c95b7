// Flights along an arc: a scene object flies from where it is to a target over a given
// time, then goes back to the object pool or calls back. Workers send grapes from their
// baskets into trucks with it. The controller reuses its flight records and advances them
// every frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

namespace winery {

class FollowBezierProxy {
public:
    // Sets up one flight of `_item` to `_target`'s current position; a time of 0 or less
    // does not start it.
    void SetFollow(engine::GameObject* _item, engine::GameObject* _target, float _height, float _time,
                   std::function<void()> _action);
    // The curve from the item's start through the raised middle point to the target.
    std::vector<engine::Vec3> GetPath() const;
    // Advances the flight by one frame; on arrival recycles the item or calls the action.
    void OnUpdate();

    bool inUse = false;
    float curTime = 0;
    engine::WeakRef<engine::GameObject> item;
    engine::WeakRef<engine::GameObject> target;
    float height = 0;
    float flyTime = 0;
    std::function<void()> action;
    engine::Vec3 firstPos{};
    std::vector<engine::Vec3> path;

private:
    // The curve's control points (its ends mirrored), so the flight starts on the item's
    // position and lands on the target.
    std::vector<engine::Vec3> m_control;
};

class FollowBezierCtrl : public SingletonComponent<FollowBezierCtrl> {
public:
    // Starts a flight on the first free record, or on a new one when all are flying.
    void AddFollow(engine::GameObject* _item, engine::GameObject* _target, float _height, float _time,
                   std::function<void()> _action = nullptr);

    std::vector<std::unique_ptr<FollowBezierProxy>> list;

protected:
    void Update() override;
};

}  // namespace winery
