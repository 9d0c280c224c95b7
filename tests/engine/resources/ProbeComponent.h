// Test components for template tests: AssetsProbe reflects one field of every kind and
// records, when it wakes, what it could see of its object tree; AssetsPlain has no fields.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflector.h"

namespace winery::test {

enum class ProbeMode { Idle, Run, Stop };

class AssetsProbe : public engine::Component {
public:
    struct Seen {
        std::string object;
        int count = 0;
        int childCount = 0;
        int treeSize = 0;  // objects under the topmost ancestor, itself included
    };
    // What every AssetsProbe saw in Awake, in order; tests clear it.
    static std::vector<Seen>& Journal();

    bool flag = false;
    int count = 0;
    float speed = 0;
    double amount = 0;
    std::string label;
    engine::Vec2 size{};
    engine::Vec3 offset{};
    engine::Color tint{};
    std::vector<int> ids;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<engine::Vec3> points;
    ProbeMode mode = ProbeMode::Idle;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
};

class AssetsPlain : public engine::Component {};

}  // namespace winery::test
