/*
 * Builds a small train by hand and checks what TrainCtrl::Init collects from it, then which
 * carriage and position GetTrainCarriagePos hands out before and after the carriages are taken.
 */
#include "winery/TrainCtrl.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

class TrainCtrlTest : public test::WorldTest {};

TEST_F(TrainCtrlTest, OnlyChildrenNamedCarriageBecomeCarriages) {
    auto* root = engine::GameObject::Create("T");
    auto* body = engine::GameObject::Create("Train", &root->transform());
    auto* model = engine::GameObject::Create("Train", &body->transform());
    model->transform().SetPosition({1, 0, 2});
    auto* a = engine::GameObject::Create("Carriage_A", &model->transform());
    // A sibling of the carriages under another name: a list of 2 below shows that it was left out.
    engine::GameObject::Create("Engine", &model->transform());
    engine::GameObject::Create("Carriage_B", &model->transform());
    a->transform().SetPosition({3, 0, 2});
    engine::GameObject::Create("Crate", &a->transform());
    auto* ctrl = root->AddComponent<TrainCtrl>();
    ctrl->Init();
    ASSERT_EQ(ctrl->carriageList.size(), 2u);
    EXPECT_EQ(ctrl->carriageList[0]->boxList.size(), 1u);
    TrainCarriageView* got = nullptr;
    EXPECT_EQ(ctrl->GetTrainCarriagePos(got), (engine::Vec3{3, 0, 2}));
    EXPECT_EQ(got, ctrl->carriageList[0].get());
    for (auto& c : ctrl->carriageList) c->Use(true);
    // With both carriages in use there is none to hand out: the pointer is reset to null and the
    // position is the model's own, (1, 0, 2).
    EXPECT_EQ(ctrl->GetTrainCarriagePos(got), (engine::Vec3{1, 0, 2}));
    EXPECT_EQ(got, nullptr);
}

}  // namespace
}  // namespace winery
