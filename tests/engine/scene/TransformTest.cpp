// What a transform keeps with its world matrix (its world rotation, the matrix's inverse)
// agrees, bit for bit, with what it stands for through every change of the hierarchy, read at
// any moment: a stale copy after a parent turned or moved would turn a truck or misplace a hit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class TransformTest : public winery::test::WorldTest {};

Quat WalkedRotation(const Transform& t) {
    return t.Parent() ? (WalkedRotation(*t.Parent()) * t.LocalRotation()).Normalized() : t.LocalRotation();
}

TEST_F(TransformTest, WhatIsKeptWithTheWorldMatrixAgreesWithItsParentsThroughEveryChange) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    std::vector<Transform*> nodes;
    for (int i = 0; i < 12; ++i) {
        Transform* parent = nodes.empty() || i % 4 == 0 ? nullptr : nodes[rng() % nodes.size()];
        nodes.push_back(&GameObject::Create("n" + std::to_string(i), parent)->transform());
        nodes.back()->SetLocalRotation(Quat::Euler({angle(rng), angle(rng), angle(rng)}));
    }
    for (int change = 0; change < 800; ++change) {
        Transform* t = nodes[rng() % nodes.size()];
        switch (rng() % 4) {
            case 0:
                t->SetLocalRotation(Quat::Euler({angle(rng), angle(rng), angle(rng)}));
                break;
            case 1:
                t->SetRotation(Quat::Euler({angle(rng), angle(rng), angle(rng)}));
                break;
            case 2:
                t->SetParent(rng() % 4 == 0 ? nullptr : nodes[rng() % nodes.size()], rng() % 2 == 0);
                break;
            default:
                t->SetLocalPosition({angle(rng), 0, angle(rng)});
        }
        // Read a few at random first, so that some copies are kept from before the next change.
        for (int k = 0; k < 3; ++k) {
            (void)nodes[rng() % nodes.size()]->Rotation();
            (void)nodes[rng() % nodes.size()]->WorldToLocal();
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Quat kept = nodes[i]->Rotation(), walked = WalkedRotation(*nodes[i]);
            ASSERT_TRUE(kept.x == walked.x && kept.y == walked.y && kept.z == walked.z && kept.w == walked.w)
                << "node " << i << ", change " << change;
            const Mat4 inverse = nodes[i]->LocalToWorld().InverseAffine();
            for (int e = 0; e < 16; ++e)
                ASSERT_EQ(nodes[i]->WorldToLocal().m[e], inverse.m[e]) << "node " << i << ", change " << change;
        }
    }
}

Mat4 WalkedWorld(const Transform& t) {
    const Mat4 local = Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? WalkedWorld(*t.Parent()) * local : local;
}

// A moved transform marks its subtree; one already marked walks none of it. Read seldom, so
// that marks stand through several changes (a parent moved twice before anything is read,
// children made or moved under a marked parent), every world matrix is the product of the
// placements above it, bit for bit.
TEST_F(TransformTest, AWorldMatrixReadAfterAnyRunOfChangesIsTheProductOfThePlacementsAbove) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::vector<Transform*> nodes{&GameObject::Create("root")->transform()};
    for (int change = 0; change < 1500; ++change) {
        Transform* t = nodes[rng() % nodes.size()];
        switch (rng() % 6) {
            case 0:
                if (nodes.size() < 24) nodes.push_back(&GameObject::Create("n", t)->transform());
                break;
            case 1:
                t->SetParent(rng() % 5 == 0 ? nullptr : nodes[rng() % nodes.size()], rng() % 2 == 0);
                break;
            case 2:
                t->SetLocalScale({1.0f + value(rng) * 0.1f, 1, 1});
                break;
            case 3:
                t->SetRotation(Quat::Euler({value(rng) * 60, value(rng) * 60, 0}));
                break;
            default:
                t->SetPosition({value(rng), value(rng), value(rng)});
        }
        if (rng() % 5 != 0) continue;
        const Transform* read = nodes[rng() % nodes.size()];
        const Mat4 walked = WalkedWorld(*read);
        for (int e = 0; e < 16; ++e) ASSERT_EQ(read->LocalToWorld().m[e], walked.m[e]) << "change " << change;
    }
}

}  // namespace
}  // namespace engine
