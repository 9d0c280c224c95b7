#include "engine/nav/NavAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

float Yaw(const Transform& t) {
    const Vec3 f = t.Forward();
    return std::atan2(f.x, f.z) * RAD2DEG;
}

class NavAgentTest : public winery::test::WorldTest {
protected:
    NavAgent* MakeAgent(Vec3 at, float speed) {
        GameObject* go = GameObject::Create("Agent");
        go->transform().SetPosition(at);
        NavAgent* agent = go->AddComponent<NavAgent>();
        agent->speed = speed;
        return agent;
    }
    // Steps until the agent arrives or `maxFrames` pass; the number of frames taken.
    int StepUntilArrived(NavAgent* agent, float delta, int maxFrames = 100000) {
        int frames = 0;
        while (agent->HasPath() && frames < maxFrames) {
            Step(1, delta);
            ++frames;
        }
        return frames;
    }
};

struct ArrivalCase {
    const char* label;
    Vec3 from, to;
    float speed, delta, timeScale;
};

TEST_F(NavAgentTest, LandsExactlyOnTheDestinationAtItsOwnHeight) {
    const ArrivalCase cases[] = {
        {"60 fps", {0, 0.5f, 0}, {3, 0.5f, 4}, 1.0f, 1.0f / 60.0f, 1.0f},
        {"destination aimed above the ground", {1, 0.25f, -2}, {-0.3f, 2.0f, 0.7f}, 0.25f, 1.0f / 60.0f, 1.0f},
        {"large uneven step", {0.1f, 0, 0.2f}, {7.3f, 0, -1.9f}, 2.0f, 0.37f, 1.0f},
        {"one long step", {-1.26f, 0, -2.28f}, {0.07f, 0, 0.42f}, 200.0f, 1.0f / 60.0f, 1.0f},
        {"tutorial time scale", {0, 0, 0}, {-1.5f, 0, 2.5f}, 0.125f, 1.0f / 60.0f, 1.5f},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.label);
        Time::SetTimeScale(c.timeScale);
        NavAgent* agent = MakeAgent(c.from, c.speed);
        ASSERT_TRUE(agent->SetDestination(c.to));
        const Vec3 goal{c.to.x, c.from.y, c.to.z};
        EXPECT_EQ(agent->Destination(), goal);

        const float ground = Distance(Vec3{c.from.x, 0, c.from.z}, Vec3{c.to.x, 0, c.to.z});
        const int frames = StepUntilArrived(agent, c.delta);
        // It took as long as the distance at that speed (to within the last partial frame).
        const float scaledDelta = c.delta * c.timeScale;
        EXPECT_NEAR(static_cast<float>(frames), std::ceil(ground / (c.speed * scaledDelta)), 1.0f);

        // Callers compare the distance against the smallest positive float: it must be 0.
        EXPECT_LT(Distance(agent->NextPosition(), agent->Destination()), std::numeric_limits<float>::denorm_min());
        EXPECT_EQ(agent->gameObject()->transform().Position(), goal);
        EXPECT_EQ(agent->RemainingDistance(), 0.0f);
        Step(5, c.delta);  // and it stays there
        EXPECT_EQ(agent->NextPosition(), goal);
        GameObject::Destroy(agent->gameObject());
    }
}

TEST_F(NavAgentTest, MovesAtItsSpeedOverTheGroundOnly) {
    NavAgent* agent = MakeAgent({0, 1, 0}, 0.5f);
    agent->SetDestination({0, 1, 10});
    Step(60);  // one second
    EXPECT_NEAR(agent->NextPosition().z, 0.5f, 1e-4f);
    EXPECT_EQ(agent->NextPosition().y, 1.0f);
    EXPECT_NEAR(agent->RemainingDistance(), 9.5f, 1e-4f);
    EXPECT_TRUE(agent->HasPath());
    // A slower speed set mid-way takes effect on the next frame.
    agent->speed = 0.25f;
    Step(60);
    EXPECT_NEAR(agent->NextPosition().z, 0.75f, 1e-4f);
}

TEST_F(NavAgentTest, AccelerationRampsUpToTopSpeed) {
    NavAgent* agent = MakeAgent({0, 0, 0}, 1.0f);
    agent->acceleration = 2.0f;  // top speed after half a second
    agent->SetDestination({0, 0, 10});
    Step(30);
    EXPECT_NEAR(agent->NextPosition().z, 0.25f, 0.02f);
    Step(60);
    EXPECT_NEAR(agent->NextPosition().z, 1.25f, 0.02f);
}

TEST_F(NavAgentTest, StopHoldsItAndResumeContinuesToTheSameDestination) {
    NavAgent* agent = MakeAgent({0, 0, 0}, 1.0f);
    agent->SetDestination({2, 0, 0});
    Step(30);
    const Vec3 held = agent->NextPosition();
    agent->isStopped = true;
    Step(120);
    EXPECT_EQ(agent->NextPosition(), held);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->Velocity(), Vec3{});

    agent->isStopped = false;
    EXPECT_NEAR(StepUntilArrived(agent, 1.0f / 60.0f), 90, 1);
    EXPECT_EQ(agent->NextPosition(), (Vec3{2, 0, 0}));
}

TEST_F(NavAgentTest, WarpPlacesAtOnceAndForgetsThePath) {
    NavAgent* agent = MakeAgent({0, 0, 0}, 1.0f);
    agent->SetDestination({5, 0, 0});
    Step(10);
    ASSERT_TRUE(agent->Warp({-3, 0.2f, 4}));
    EXPECT_EQ(agent->gameObject()->transform().Position(), (Vec3{-3, 0.2f, 4}));
    EXPECT_EQ(agent->NextPosition(), (Vec3{-3, 0.2f, 4}));
    EXPECT_FALSE(agent->HasPath());
    Step(30);
    EXPECT_EQ(agent->NextPosition(), (Vec3{-3, 0.2f, 4}));

    EXPECT_FALSE(agent->Warp({NAN, 0, 0}));
    EXPECT_FALSE(agent->SetDestination({0, INFINITY, 0}));
    EXPECT_EQ(agent->NextPosition(), (Vec3{-3, 0.2f, 4}));
}

TEST_F(NavAgentTest, FollowsItsObjectWhenSomethingElseMovesIt) {
    NavAgent* agent = MakeAgent({0, 0, 0}, 1.0f);
    agent->gameObject()->transform().SetPosition({4, 0, 0});  // placed by its owner, not warped
    EXPECT_EQ(agent->NextPosition(), (Vec3{4, 0, 0}));
    agent->SetDestination({4, 0, 1});
    EXPECT_NEAR(StepUntilArrived(agent, 1.0f / 60.0f), 60, 1);
    EXPECT_EQ(agent->NextPosition(), (Vec3{4, 0, 1}));
}

TEST_F(NavAgentTest, TurnsTowardsItsWayAtItsAngularSpeed) {
    NavAgent* agent = MakeAgent({0, 0, 0}, 0.1f);
    agent->angularSpeed = 90.0f;
    const Transform& t = agent->gameObject()->transform();
    agent->SetDestination({5, 0, 0});  // facing +z, the way is +x
    Step(30);
    EXPECT_NEAR(Yaw(t), 45.0f, 0.5f);
    Step(60);
    EXPECT_NEAR(Yaw(t), 90.0f, 1e-3f);
    // Upright: only the heading turns.
    EXPECT_NEAR(t.Up().y, 1.0f, 1e-5f);

    // The shorter way round: from +x (90°) to just past −x (about 181°) it turns through
    // 135°, not back through 0°.
    agent->SetDestination({-5, 0, -0.1f});
    Step(30);
    EXPECT_NEAR(Yaw(t), 135.0f, 0.5f);

    // Facing its way on a straight line, then turned by something else (an arrival's turn
    // tween): it turns back, though its way is the same as when it last faced it.
    NavAgent* walker = MakeAgent({0, 0, 0}, 0.05f);
    walker->angularSpeed = 90.0f;
    Transform& w = walker->gameObject()->transform();
    walker->SetDestination({0, 0, 5});  // facing +z, the way is +z
    Step(10);
    ASSERT_NEAR(Yaw(w), 0.0f, 1e-3f);
    w.SetRotation(Quat::AngleAxis(60.0f, Vec3::Up()));
    Step(20);
    EXPECT_NEAR(Yaw(w), 30.0f, 0.5f);
}

TEST_F(NavAgentTest, StoppingDistanceEndsThePathShortOfTheDestination) {
    NavAgent* agent = MakeAgent({0, 0, 0}, 1.0f);
    agent->stoppingDistance = 0.5f;
    agent->SetDestination({0, 0, 3});
    StepUntilArrived(agent, 1.0f / 60.0f);
    EXPECT_NEAR(agent->NextPosition().z, 2.5f, 1e-4f);
    EXPECT_FALSE(agent->HasPath());
}

// An agent its owner moves stands still in its own update and spends only the time it needs
// to come within reach, so the owner can hand the rest of the frame to what follows.
TEST_F(NavAgentTest, AnOwnerMovedAgentReportsTheTimeItUsedToComeWithinReach) {
    struct Case {
        const char* label;
        float seconds, within;
        float used;  // seconds spent: 3 units to go at 2 units a second
        float z;     // where it stands after them
        bool hasPath;
    };
    for (const Case c :
         {Case{"not there yet", 1.0f, 0.0f, 1.0f, 2.0f, true}, Case{"arrives mid-way", 2.0f, 0.0f, 1.5f, 3.0f, false},
          Case{"within reach first", 2.0f, 0.5f, 1.25f, 2.5f, true},
          Case{"nothing to spend", 0.0f, 0.0f, 0.0f, 0.0f, true}}) {
        NavAgent* agent = MakeAgent({0, 0, 0}, 2.0f);
        agent->SetOwnerMoves(true);
        agent->SetDestination({0, 0, 3});
        Step(3);
        ASSERT_EQ(agent->NextPosition().z, 0.0f) << c.label << ": its own update moved it";
        EXPECT_NEAR(agent->Advance(c.seconds, c.within), c.used, 1e-5f) << c.label;
        EXPECT_NEAR(agent->NextPosition().z, c.z, 1e-5f) << c.label;
        EXPECT_EQ(agent->HasPath(), c.hasPath) << c.label;
    }
    // From within reach the same radius spends nothing; the destination itself is walked on to.
    NavAgent* agent = MakeAgent({0, 0, 0}, 2.0f);
    agent->SetDestination({0, 0, 3});
    agent->Advance(2.0f, 0.5f);
    EXPECT_EQ(agent->Advance(1.0f, 0.5f), 0.0f);
    EXPECT_NEAR(agent->Advance(1.0f), 0.25f, 1e-5f);
    EXPECT_EQ(agent->NextPosition().z, 3.0f);
    // Stopped, it stands and spends all it is given.
    agent->SetDestination({0, 0, 5});
    agent->isStopped = true;
    EXPECT_EQ(agent->Advance(1.0f), 1.0f);
    EXPECT_EQ(agent->NextPosition().z, 3.0f);
}

}  // namespace
}  // namespace engine
