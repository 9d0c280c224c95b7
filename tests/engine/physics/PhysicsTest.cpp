/*
 * Checks ray queries against box and sphere colliders: what is hit, in which order and how far
 * away, depending on layer, state and placement. Box puts a collider into the test world, and the
 * expected distances follow from its centre and size. Colliders that are disabled, hidden or
 * destroyed must drop out of the next query without a Step in between. One test covers the look-up
 * of a collider by tag, and another turns screen points into rays.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class PhysicsTest : public winery::test::WorldTest {
protected:
    // The box is centred on at, so a unit box at z = 2 is entered at 1.5. The layer must be a
    // known name, because the look-up result is dereferenced.
    BoxCollider* Box(const std::string& name, Vec3 at, std::string_view layer, std::string tag = "Untagged",
                     Vec3 size = {1, 1, 1}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->SetLayer(*Layers::NameToLayer(layer));
        go->SetTag(std::move(tag));
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // Keeps the order of the hits, so comparing with a list checks nearest-first sorting as well
    // as membership.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.gameObject->Name());
        return out;
    }
};

TEST_F(PhysicsTest, NearestHitOnTheMaskedLayersWithPointDistanceAndTag) {
    Box("far", {0, 0, 5}, "Truck", "Truck");
    Box("near", {0, 0, 2}, "Truck", "Truck");
    Box("tap", {0, 0, 1}, "Ray", "Worker");
    const unsigned truck = Physics::LayerMask({"Truck"});
    const unsigned ray = Physics::LayerMask({"Ray"});

    // The box tap is nearer but on another layer. Of the two trucks the closer one wins although
    // it was created second, and its front face is at 2 - 0.5 = 1.5.
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, truck);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->Name(), "near");
    EXPECT_EQ(hit->collider->gameObject(), hit->gameObject);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit->point.z, 1.5f, 1e-5f);
    EXPECT_TRUE(hit->gameObject->CompareTag("Truck"));

    const auto tap = Physics::Raycast({0, 0, 0}, {0, 0, 3}, 50.0f, ray);  // direction need not be unit
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->gameObject->Tag(), "Worker");
    // The distance is in world units; counted in lengths of the given direction, it would be about
    // 0.17.
    EXPECT_NEAR(tap->distance, 0.5f, 1e-5f);

    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"tap", "near", "far"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50.0f, truck)),
              (std::vector<std::string>{"near", "far"}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, Physics::LayerMask({"UI"})));
    EXPECT_EQ(Physics::LayerMask({"Ray", "Truck", "NoSuchLayer"}), ray | truck);
}

// The tagged look-up keeps its answer between changes of the scene; every change it depends
// on must show in the next answer.
TEST_F(PhysicsTest, TheTaggedColliderFollowsEveryChangeOfTheScene) {
    BoxCollider* late = Box("late", {0, 0, 0}, "Default", "Machine");
    EXPECT_EQ(Collider::FindTagged("Machine"), late);
    // With two matches the first in hierarchy order is the answer. Position cannot decide it, as
    // both boxes stand at the same place.
    BoxCollider* early = Box("early", {0, 0, 0}, "Default", "Machine");
    early->transform().SetAsFirstSibling();  // earlier in hierarchy order
    EXPECT_EQ(Collider::FindTagged("Machine"), early);
    early->SetEnabled(false);
    EXPECT_EQ(Collider::FindTagged("Machine"), late);
    early->SetEnabled(true);
    early->gameObject()->SetTag("Office");
    EXPECT_EQ(Collider::FindTagged("Machine"), late);
    EXPECT_EQ(Collider::FindTagged("Office"), early);
    GameObject* parent = GameObject::Create("parent");
    late->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(Collider::FindTagged("Machine"), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(Collider::FindTagged("Machine"), late);
    // The child late goes with its parent, and early now carries the tag Office, so no Machine is
    // left after the Step.
    GameObject::Destroy(parent);
    Step();
    EXPECT_EQ(Collider::FindTagged("Machine"), nullptr);
    // The last answer was that there is none, and that too must give way when a collider appears.
    BoxCollider* added = Box("added", {0, 0, 0}, "Default", "Machine");
    EXPECT_EQ(Collider::FindTagged("Machine"), added);
}

TEST_F(PhysicsTest, LengthLimitAndARayFromInsideItsOwnBody) {
    // A truck looking ahead from inside its own collider sees the truck in front, not itself.
    Box("self", {0, 0, 0}, "Truck", "Truck", {0.4f, 0.4f, 0.8f});
    // Its near face is at 1.2 - 0.4 = 0.8, so a ray of 0.5 falls short and one of 0.85 just
    // reaches it. The box self spans -0.4 to 0.4 and so contains the ray's start.
    Box("ahead", {0, 0, 1.2f}, "Truck", "Truck", {0.4f, 0.4f, 0.8f});
    const unsigned truck = Physics::LayerMask({"Truck"});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0.5f, truck));  // entry at 0.8
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0.85f, truck);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->Name(), "ahead");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 10.0f, truck));  // nothing behind
}

TEST_F(PhysicsTest, DisabledInactiveDestroyedAndTriggerColliders) {
    BoxCollider* disabled = Box("disabled", {0, 0, 1}, "Ray");
    BoxCollider* hidden = Box("hidden", {0, 0, 2}, "Ray");
    BoxCollider* trigger = Box("trigger", {0, 0, 3}, "Ray");
    BoxCollider* doomed = Box("doomed", {0, 0, 4}, "Ray");
    Box("solid", {0, 0, 5}, "Ray");
    disabled->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    trigger->isTrigger = true;
    GameObject::Destroy(doomed->gameObject());
    // No Step has run since Destroy, yet doomed must already be left out. Triggers count as hits
    // unless the query asks to ignore them.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"trigger", "solid"}));
    EXPECT_EQ(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::ALL_LAYERS, QueryTriggers::Ignore)->gameObject->Name(),
        "solid");
    Step();  // the destroyed one is gone for good
    disabled->SetEnabled(true);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->gameObject->Name(), "disabled");
}

TEST_F(PhysicsTest, ShapesFollowTheirObjectsPlacement) {
    BoxCollider* box = Box("turned", {10, 0, 0}, "Default", "Untagged", {1, 1, 1});
    box->gameObject()->transform().SetLocalScale({2, 1, 1});
    box->center = {0, 0, 1};  // local offset, scaled and turned too
    box->gameObject()->transform().SetLocalEulerAngles({0, 90, 0});
    // Turned 90° about y, local +z points to world +x and local x (scaled 2) to world −z:
    // the centre is at world (11, 0, 0), half extents 0.5 along x and 1 along z.
    const auto fromLeft = Physics::Raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(fromLeft);
    // The near face is at 11 - 0.5 = 10.5. Along z the box reaches from -1 to 1, so the ray from
    // -5 travels 4 and a limit of 3.9 misses.
    EXPECT_NEAR(fromLeft->distance, 10.5f, 1e-4f);
    const auto fromBelow = Physics::Raycast({11, 0, -5}, {0, 0, 1});
    ASSERT_TRUE(fromBelow);
    EXPECT_NEAR(fromBelow->distance, 4.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({11, 0, -5}, {0, 0, 1}, 3.9f));

    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0, 10, 0});
    ball->transform().SetLocalScale({1, 3, 1});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;  // 1.5 with the largest scale axis
    const auto down = Physics::Raycast({0, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider, sphere);
    // Radius 0.5 times the scale of 3 puts the top at 10 + 1.5 = 11.5, which is 8.5 below the
    // start at 20.
    EXPECT_NEAR(down->distance, 8.5f, 1e-4f);
    EXPECT_NEAR(down->point.y, 11.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}));   // from its centre: inside
    EXPECT_FALSE(Physics::Raycast({2, 20, 0}, {0, -1, 0}));  // misses beside it
}

TEST_F(PhysicsTest, UnusableRaysHitNothing) {
    // The box stands in the way of a good ray along +z, so these misses come from the ray itself:
    // no direction, NaN in direction or start, or a negative length.
    Box("box", {0, 0, 1}, "Default");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {NAN, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, NAN, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
}

TEST_F(PhysicsTest, ScreenPointRayThroughTheOrthographicCameraHitsWhatIsSeenThere) {
    Screen::SetSize(1080, 1920);
    // Puts the screen size back however the test ends, since a failed ASSERT returns early and the
    // Screen state is shared beyond this test.
    struct ScreenBack {
        ~ScreenBack() { Screen::Reset(); }
    } screenBack;
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->transform().SetPosition({-4, 8, -14});
    camObject->transform().SetLocalEulerAngles({45, 35, 0});  // looking down at an angle
    auto* camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = 4.5f;

    Box("machine", {0, 0.5f, -7.5f}, "Ray", "Machine", {2, 1, 2});
    Box("worker", {1.5f, 0.25f, -7}, "Ray", "Worker", {0.5f, 0.5f, 0.5f});
    const unsigned mask = Physics::LayerMask({"Ray"});
    for (const char* target : {"machine", "worker"}) {
        SCOPED_TRACE(target);
        // A round trip: the object's centre is projected to a pixel and a ray is cast back through
        // it. The boxes stand only 0.25 apart in x, which leaves little room for a wrong mapping.
        const Vec3 seen = camera->WorldToScreenPoint(Scene::Active().Find(target)->transform().Position());
        const auto hit = Physics::Raycast(Physics::ScreenPointToRay(*camera, {seen.x, seen.y}), 50.0f, mask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject->Name(), target);
    }
    // This pixel lies in a corner of the view, where neither box is seen.
    EXPECT_FALSE(Physics::Raycast(Physics::ScreenPointToRay(*camera, {5, 5}), 50.0f, mask));
    // Too short a ray stops before the ground objects.
    const Vec3 seen = camera->WorldToScreenPoint({0, 0.5f, -7.5f});
    EXPECT_FALSE(Physics::Raycast(Physics::ScreenPointToRay(*camera, {seen.x, seen.y}), 1.0f, mask));
}

}  // namespace
}  // namespace engine
