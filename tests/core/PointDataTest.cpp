/*
 * Checks the ways a PointData is filled, from nothing, from vectors or from a transform, and what
 * Reset restores.
 */
#include "core/PointData.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::Vec3;

class PointDataTest : public test::WorldTest {};

TEST_F(PointDataTest, ConstructorsAndReset) {
    const PointData none;
    EXPECT_EQ(none.scale, Vec3(1, 1, 1));
    // Position and rotation alone leave the scale at zero.
    PointData two({1, 2, 3}, {0, 90, 0});
    EXPECT_EQ(two.scale, Vec3(0, 0, 0));
    two.SetPos({4, 5, 6});
    // Position and scale both differ from the defaults at this point, so Reset has to change each
    // of them.
    two.Reset();
    EXPECT_EQ(two.pos, Vec3(0, 0, 0));
    EXPECT_EQ(two.scale, Vec3(1, 1, 1));
}

TEST_F(PointDataTest, LocalOrWorldPlacementOfATransform) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    engine::GameObject* child = engine::GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalScale({3, 3, 3});

    const PointData local(child->transform(), true);
    EXPECT_EQ(local.pos, Vec3(1, 0, 0));
    EXPECT_EQ(local.scale, Vec3(3, 3, 3));
    const PointData world(child->transform(), false);
    // The child's local 1 is scaled by the parent's 2 and added to the parent's 10, which gives
    // 12. The scales multiply: 2 * 3 = 6.
    EXPECT_NEAR(world.pos.x, 12, 1e-5f);
    EXPECT_NEAR(world.scale.x, 6, 1e-5f);
}

}  // namespace
}  // namespace winery
