/*
 * Exercises the object pool from template loading to reuse, with small prefab files written to a
 * temporary resource root. Get takes a recycled instance or makes a new one and places it under a
 * parent, and Recycle switches an instance off and files it under its current name. GODic is keyed
 * by the requested template name and poolDic by the instance name, so reuse works only while an
 * instance is still called the template name plus "(Clone)". The fixture writes the templates and
 * calls Init before each test.
 */
#include "core/ObjectPool.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/resources/TempResourceRoot.h"
#include "engine/scene/Scene.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::GameObject;
using engine::Vec3;

// Name and tag go into the JSON unescaped, so they must not contain quotes or backslashes. The 45
// degree turn about y gives the reset test a rotation that has to be cleared.
std::string Template(const std::string& name, const std::string& tag, Vec3 pos = {}) {
    return R"({"version":1,"root":{"name":")" + name + R"(","tag":")" + tag + R"(","transform":{"position":[)" +
           std::to_string(pos.x) + "," + std::to_string(pos.y) + "," + std::to_string(pos.z) +
           R"(],"rotation":[0,45,0]}, "children":[{"name":"Body"}]}})";
}

class ObjectPoolTest : public test::WorldTest {
protected:
    // The base set-up runs first because the pool, its root object and the parent all live in the
    // fresh world it makes. The parent stands at x = 100 so that local and world positions differ.
    void SetUp() override {
        WorldTest::SetUp();
        root = std::make_unique<test::TempResourceRoot>();
        root->Write("Prefab/Grape/GrapeItem.json", Template("GrapeItem", "Grape", {1, 2, 3}));
        root->Write("Prefab/A/Thing.json", Template("Thing", "FromA"));
        root->Write("Prefab/B/Thing.json", Template("Thing", "FromB"));
        root->Write("Prefab/Grape/Grape.json", Template("Grape", "Bunch"));
        Pool().Init();
        parent = GameObject::Create("Parent");
        parent->transform().SetPosition({100, 0, 0});
    }
    void TearDown() override {
        root.reset();
        WorldTest::TearDown();
    }
    // The fresh world made in SetUp holds a new pool; never keep one across it.
    static ObjectPool& Pool() { return ObjectPool::Instance(); }
    // Walks depth first from each root of the active scene and adds one per exact name match, the
    // comparison converting to 0 or 1. The lambda sits in a std::function because it has to call
    // itself.
    int CountNamed(const std::string& name) {
        int n = 0;
        std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
            n += t->gameObject()->Name() == name;
            for (auto* c : t->Children()) walk(c);
        };
        for (auto* r : engine::Scene::Active().Roots()) walk(r);
        return n;
    }

    std::unique_ptr<test::TempResourceRoot> root;
    GameObject* parent = nullptr;
};

TEST_F(ObjectPoolTest, InitMakesThePoolRootAtTheSceneRoot) {
    ASSERT_NE(Pool().GetTrans(), nullptr);
    EXPECT_EQ(Pool().GetTrans()->gameObject()->Name(), "Pool");
    EXPECT_EQ(Pool().GetTrans()->Parent(), nullptr);
}

TEST_F(ObjectPoolTest, RecycledInstanceIsReusedUnderTheNewParent) {
    GameObject* first = Pool().Get("Grape", "GrapeItem", &parent->transform(), false);
    GameObject* second = Pool().Get("Grape", "GrapeItem", &parent->transform(), false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name(), "GrapeItem(Clone)");
    // A new instance takes the template's local placement under its parent.
    EXPECT_EQ(first->transform().LocalPosition(), (Vec3{1, 2, 3}));
    // The parent's 100 plus the template's local 1 gives 101.
    EXPECT_NEAR(first->transform().Position().x, 101, 1e-4);

    EXPECT_EQ(Pool().Recycle(first, true), first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->transform().Parent(), Pool().GetTrans());
    EXPECT_NEAR(first->transform().Position().x, 101, 1e-4);  // world placement kept

    GameObject* other = GameObject::Create("Other");
    other->transform().SetPosition({0, 50, 0});
    GameObject* third = Pool().Get("Grape", "GrapeItem", &other->transform(), false);
    EXPECT_EQ(third, first);
    EXPECT_TRUE(third->ActiveSelf());
    EXPECT_EQ(third->transform().Parent(), &other->transform());
    EXPECT_NEAR(third->transform().Position().x, 101, 1e-4);
    // Reuse without a reset keeps the world placement, not the template's local one: the instance
    // stays at y = 2, so below a parent at y = 50 its local y is 2 - 50 = -48.
    EXPECT_NEAR(third->transform().LocalPosition().y, -48, 1e-4);
    // Three calls to Get leave two instances, as the third call was served from the pool.
    EXPECT_EQ(CountNamed("GrapeItem(Clone)"), 2);
    EXPECT_EQ(Pool().GODic.size(), 1u);
}

TEST_F(ObjectPoolTest, ResetPositionZeroesLocalPlacementOfNewAndReusedInstances) {
    GameObject* a = Pool().Get("Grape", "GrapeItem", &parent->transform(), true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().LocalPosition(), Vec3::Zero());
    EXPECT_NEAR(a->transform().LocalEulerAngles().y, 0, 1e-4);
    // Moves the instance off zero, so that the zero found after reuse can come only from the
    // reset.
    a->transform().SetLocalPosition({5, 5, 5});
    Pool().Recycle(a, false);
    EXPECT_EQ(a->transform().Parent(), &parent->transform());  // left where it was
    // Without a parent argument the instance goes below the pool root, even though it was recycled
    // in place under another parent.
    GameObject* b = Pool().Get("Grape", "GrapeItem", true);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->transform().Parent(), Pool().GetTrans());
    EXPECT_EQ(b->transform().LocalPosition(), Vec3::Zero());
}

TEST_F(ObjectPoolTest, SameTemplateNameInTwoFoldersSharesOneEntry) {
    GameObject* a = Pool().Get("A", "Thing", false);
    // The entry is keyed by "Thing" alone, which folder A has already filled, so the folder given
    // here has no effect.
    GameObject* b = Pool().Get("B", "Thing", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Tag(), "FromA");
    EXPECT_EQ(b->Tag(), "FromA");  // the second folder's template is never loaded
    EXPECT_EQ(Pool().GODic.size(), 1u);
    EXPECT_EQ(b->transform().Parent(), Pool().GetTrans());
}

TEST_F(ObjectPoolTest, RenamedInstanceIsFiledUnderItsNewName) {
    GameObject* a = Pool().Get("Grape", "GrapeItem", false);
    a->SetName("Special");
    Pool().Recycle(a, false);
    // Get looks for "GrapeItem(Clone)", finds nothing filed under that name and makes a new
    // instance, while the renamed one stays inactive in its own list.
    ASSERT_EQ(Pool().poolDic.count("Special"), 1u);
    EXPECT_EQ(Pool().poolDic.count("GrapeItem(Clone)"), 0u);
    GameObject* b = Pool().Get("Grape", "GrapeItem", false);
    EXPECT_NE(b, a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Pool().poolDic["Special"].size(), 1u);
}

TEST_F(ObjectPoolTest, NameWithoutFolderKeepsItsSubfolderInTheInstanceName) {
    GameObject* g = Pool().Get("Grape/Grape", &parent->transform(), false);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Name(), "Grape/Grape(Clone)");
    EXPECT_EQ(g->Tag(), "Bunch");
    EXPECT_EQ(g->transform().Parent(), &parent->transform());
    EXPECT_EQ(Pool().GODic.count("Grape/Grape"), 1u);
}

TEST_F(ObjectPoolTest, MissingTemplateLogsAndGivesNoObject) {
    const std::size_t objects = engine::Scene::Active().ObjectCount();
    EXPECT_EQ(Pool().Get("Truck", "Nope", false), nullptr);
    // The second request logs the error again, so a failed load is not remembered and leaves no
    // entry in GODic.
    EXPECT_EQ(Pool().Get("Truck", "Nope", false), nullptr);
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Failed Load_UIPrefab from Prefab/Truck/Nope",
                                        "Failed Load_UIPrefab from Prefab/Truck/Nope"}));
    EXPECT_TRUE(Pool().GODic.empty());
    EXPECT_EQ(engine::Scene::Active().ObjectCount(), objects);
}

TEST_F(ObjectPoolTest, FiledInstanceDestroyedWithThePoolRootIsNeverHandedOut) {
    GameObject* a = Pool().Get("Grape", "GrapeItem", false);
    // Passing true moves the instance below the pool root, so the unload that follows destroys
    // both together.
    Pool().Recycle(a, true);
    engine::Scene::Active().UnloadNonPersistent();  // a scene change takes the pool root along
    EXPECT_EQ(Pool().GetTrans(), nullptr);
    GameObject* b = Pool().Get("Grape", "GrapeItem", false);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsAlive());
    EXPECT_TRUE(b->ActiveSelf());
    // With the pool root gone, an instance requested without a parent ends up at the scene root.
    EXPECT_EQ(b->transform().Parent(), nullptr);
    EXPECT_EQ(Pool().Recycle(nullptr, true), nullptr);
}

}  // namespace
}  // namespace winery
