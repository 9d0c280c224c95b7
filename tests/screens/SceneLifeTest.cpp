// The estate's small motions in the running game: a level bought celebrates on its
// building (sparks, a scale pop that settles back and the level-up sound, which the sound
// switch silences), a boost that sends the same upgrade message does not, and the press
// shakes only while it has grapes to press.
#include "screens/SceneLife.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/Runner.h"
#include "app/Session.h"
#include "engine/audio/Audio.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "model/CurrencyMgr.h"
#include "screens/SettingsMgr.h"
#include "support/InProcessGame.h"
#include "support/RunWinery.h"
#include "vineyard/TruckView.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"

namespace winery::test {
namespace {

float QDot(engine::Quat a, engine::Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

class SceneLifeTest : public InProcessGameTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Boot(true, true);
        Do(R"({"cmd":"advance","seconds":5})");
        life = engine::Scene::Active().FindObjectOfType<SceneLife>();
        ASSERT_NE(life, nullptr);
        sparks =
            life->gameObject()->transform().Find("LevelUpSparks")->gameObject()->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(sparks, nullptr);
        model = engine::Collider::FindTagged("Machine")->transform().Find("Machine");
        ASSERT_NE(model, nullptr);
        engine::AudioMixer::StopAll();
    }
    void Frames(int n) { Do(R"({"cmd":"frames","n":)" + std::to_string(n) + "}"); }

    SceneLife* life = nullptr;
    engine::ParticleSystem* sparks = nullptr;
    engine::Transform* model = nullptr;
};

TEST_F(SceneLifeTest, ALevelBoughtCelebratesOnItsBuildingAndABoostDoesNot) {
    MachineGroup* group = MachineMgr::Instance().GetMachineGroup(0);
    group->ADUpUse(ADUpType::MachineUp, true);  // sends MachineUpgrade, no level changes
    Frames(3);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_FLOAT_EQ(model->LocalScale().x, 1.0f);
    EXPECT_EQ(engine::AudioMixer::ActiveVoices(), 0);

    CurrencyMgr::Instance().SetGold(1e6);
    group->GetData(MachineDataType::ProductSpeed)->LvUp(false);
    Frames(4);
    EXPECT_GT(sparks->ParticleCount(), 0) << "sparks over the press house";
    EXPECT_GT(model->LocalScale().x, 1.0f) << "the press pops";
    EXPECT_EQ(engine::AudioMixer::ActiveVoices(), 1) << "the level-up sound plays";
    Frames(60);
    EXPECT_FLOAT_EQ(model->LocalScale().x, 1.0f) << "and settles back";
    EXPECT_EQ(engine::AudioMixer::ActiveVoices(), 0) << "and ends";
}

TEST_F(SceneLifeTest, ALevelBoughtWithTheSoundSwitchedOffCelebratesInSilence) {
    SettingsMgr::Instance().SetOpenMusic(false);
    CurrencyMgr::Instance().SetGold(1e6);
    MachineMgr::Instance().GetMachineGroup(0)->GetData(MachineDataType::ProductSpeed)->LvUp(false);
    Frames(4);
    EXPECT_GT(sparks->ParticleCount(), 0);
    EXPECT_EQ(engine::AudioMixer::ActiveVoices(), 0);
}

TEST_F(SceneLifeTest, ThePressShakesOnlyWhileItHasGrapes) {
    MachineGroup* group = MachineMgr::Instance().GetMachineGroup(0);
    group->SetCurGrapeCount(0);
    Frames(2);
    const engine::Vec3 rest = model->LocalPosition();
    Frames(10);
    EXPECT_EQ(model->LocalPosition(), rest);
    group->SetCurGrapeCount(5);
    bool moved = false;
    for (int i = 0; i < 10 && !moved; ++i) {
        Frames(1);
        moved = !(model->LocalPosition() == rest);
    }
    EXPECT_TRUE(moved);
    group->SetCurGrapeCount(0);
    Frames(2);
    EXPECT_EQ(model->LocalPosition(), rest) << "back at rest once the stock is gone";
}

TEST_F(SceneLifeTest, WheelsTurnByTheDistanceDrivenAndRestWhenParked) {
    auto trucks = engine::Scene::Active().FindObjectsOfType<TruckView>();
    ASSERT_FALSE(trucks.empty());
    engine::Transform* truck = &trucks.front()->transform();
    engine::Transform* wheel = truck->Find("Truck/Wheel_FL");
    ASSERT_NE(wheel, nullptr);
    Frames(40);  // the wheels are looked up
    // Held in place (the truck may be driving on its own), the wheel keeps its turn.
    const engine::Vec3 at = truck->Position();
    truck->SetPosition(at);
    Frames(1);
    truck->SetPosition(at);
    const engine::Quat before = wheel->LocalRotation();
    Frames(1);
    truck->SetPosition(at);
    Frames(1);
    EXPECT_NEAR(std::abs(QDot(before, wheel->LocalRotation())), 1.0f, 1e-4f) << "parked";
    // A tenth of a unit forward turns a wheel of radius 0.11 by about 52 degrees.
    truck->SetPosition(at + engine::Vec3{0, 0, 0.1f});
    Frames(1);
    EXPECT_LT(std::abs(QDot(before, wheel->LocalRotation())), 0.99f) << "turned";
}

}  // namespace
}  // namespace winery::test
