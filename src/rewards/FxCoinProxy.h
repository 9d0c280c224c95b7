// One flying coin of a reward burst: pops out to a random point near its start, then flies
// to its target (the HUD's cash icon) and goes back to the object pool. GainCoinCtrl spawns
// them from the pooled template "Particle/FxFly".
#pragma once

#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"

namespace winery {

class FxCoinProxy : public engine::Component {
public:
    // Canvas units (reference pixels) per unit of the burst's radius and speed: the coins
    // live on the UI canvas, where one unit of the effect's own scale is 100 pixels.
    static constexpr float CANVAS_UNITS = 100;

    engine::Image* imgCoin = nullptr;
    float spawnTime = 0;
    float totalTime = 0;
    engine::Vec3 spawnPos{};
    engine::Vec3 flyPos{};
    engine::Vec3 targetPos{};
    engine::TweenHandle tweener;
    bool isSpawn = false;
    bool canCollect = false;
    // Units per second of the final flight (times CANVAS_UNITS on the canvas).
    float speed = 5;
    double gain = 0;

    // Sets the coin's sprite from the atlas "UI" and shows it.
    void Init(std::string_view _iconStr);
    // Places the coin at `_spawnPos` and pops it out `_radius` away in a random direction;
    // from there it flies on to `_targetPos`.
    void Spawn(double _gain, engine::Vec3 _spawnPos, engine::Vec3 _targetPos, float _radius, float _spawnTime,
               float _totalTime, float size);
    // Starts the flight to the target once the pop-out has finished.
    void Collect();
    // Stops the coin and returns it to the pool.
    void Clear();
    void InitMsg() {}
    void ClearMsg() {}
};

}  // namespace winery
