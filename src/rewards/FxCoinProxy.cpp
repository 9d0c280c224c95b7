/*
 * Moves a pooled coin through two chained tweens that share one handle, Init coming before Spawn,
 * with each tween's completion starting the next stage until the coin recycles itself.
 */
#include "rewards/FxCoinProxy.h"

#include "core/ObjectPool.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(FxCoinProxy);

void FxCoinProxy::Init(std::string_view _iconStr) {
    imgCoin = Util::GetChildControl<engine::Image>(this, "imgIcon");
    Util::SetSprite(imgCoin, _iconStr, "UI");
    isSpawn = false;
    canCollect = false;
    gameObject()->SetActive(true);
}

void FxCoinProxy::Spawn(double _gain, engine::Vec3 _spawnPos, engine::Vec3 _targetPos, float _radius, float _spawnTime,
                        float _totalTime, float size) {
    gain = _gain;
    spawnPos = _spawnPos;
    targetPos = _targetPos;
    spawnTime = _spawnTime;
    totalTime = _totalTime;
    transform().SetPosition(spawnPos);
    transform().SetLocalScale({size, size, size});
    const engine::Vec3 up{spawnPos.x, spawnPos.y + _radius * CANVAS_UNITS, spawnPos.z};
    flyPos = ToolMgr::GetRotPos(up, spawnPos, static_cast<float>(ToolMgr::RangeWithMax(0, 360)), false);
    tweener.Kill();
    // The time grows with the distance, at half a second per 100 canvas units: a radius of 0.75
    // gives 75 units and 0.375 seconds.
    tweener = engine::Tweens::Move(transform(), flyPos, engine::Distance(spawnPos, flyPos) / CANVAS_UNITS * 0.5f);
    tweener.OnComplete([this] {
        canCollect = true;
        Collect();
    });
}

void FxCoinProxy::Collect() {
    // Spawn opens this gate when the pop-out ends, so an early or repeated call cannot restart the
    // flight.
    if (!canCollect) return;
    canCollect = false;
    tweener.Kill();
    // At speed 5 this is 500 canvas units per second, so 1000 units take 2 seconds.
    const float duration = engine::Distance(transform().Position(), targetPos) / (speed * CANVAS_UNITS);
    tweener = engine::Tweens::Move(transform(), targetPos, duration);
    tweener.OnComplete([this] { Clear(); });
}

void FxCoinProxy::Clear() {
    tweener.Kill();
    ObjectPool::Instance().Recycle(gameObject(), false);
}

}  // namespace winery
