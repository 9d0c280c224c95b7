/*
 * Plays tweens on objects of a test world and checks the positions, scales, opacities and
 * callbacks that come out. A test starts a tween through Tweens, lets frames pass with Step, then
 * reads the transform, the group or the values its callbacks recorded. Nothing moves between steps
 * except through a kill that completes, so the frame counts carry the meaning: at 60 frames a
 * second a tween of 1 second is half done after Step(30) and ends on the 60th frame.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/widgets/OpacityGroup.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class TweenTest : public winery::test::WorldTest {
protected:
    // The base sets up the world first, since the object is created in it.
    void SetUp() override {
        WorldTest::SetUp();
        obj = GameObject::Create("Mover");
    }
    GameObject* obj = nullptr;
    std::vector<std::string> journal;
};

// OutQuad is 1 - (1 - t)^2, so 0.5 gives 0.75. InOutQuad is 2t^2 in the first half (0.25 gives
// 0.125) and its mirror in the second (0.75 gives 0.875). The last two rows go outside 0..1 and
// expect the nearer end: 2 reads as 1, and -1 as 0.
TEST(TweenEase, CurvesHitTheirKnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::OutQuad, 0.0f, 0.0f},      {Ease::OutQuad, 0.5f, 0.75f},     {Ease::OutQuad, 1.0f, 1.0f},
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutQuad, 2.0f, 1.0f},      {Ease::Linear, -1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << static_cast<int>(c.ease) << " " << c.t;
}

TEST_F(TweenTest, LocalMoveEndsExactlyOnTimeThenCompletesOnce) {
    int completions = 0;
    const TweenHandle h =
        Tweens::LocalMove(obj->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Step(30);
    EXPECT_NEAR(obj->transform().LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_TRUE(h.IsActive());
    // Frame 59 of 60: one frame short of the end, the completion must not have run yet.
    Step(29);
    EXPECT_EQ(completions, 0);
    Step(1);
    // Compared exactly: the last frame must land on the target itself, with no rounding left over
    // from the steps.
    EXPECT_EQ(obj->transform().LocalPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    Step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenFirstRuns) {
    Tweens::Scale(obj->transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    // Halfway from 0 to 2 is 1. Had the start been taken when the tween was made, at scale 1, the
    // value below would be 1.5.
    obj->transform().SetLocalScale({0, 0, 0});  // same frame, before the tweens phase
    Step(30);
    EXPECT_NEAR(obj->transform().LocalScale().x, 1.0f, 1e-3f);
}

// Window animations run on unscaled time: the tutorial's faster clock must not speed them.
TEST_F(TweenTest, UnscaledTweenIgnoresTimeScaleWhileScaledOneFollowsIt) {
    Time::SetTimeScale(1.5f);
    GameObject* other = GameObject::Create("Scaled");
    bool unscaledDone = false, scaledDone = false;
    Tweens::LocalMove(obj->transform(), {1, 0, 0}, 0.3f).SetUnscaled().OnComplete([&] { unscaledDone = true; });
    Tweens::LocalMove(other->transform(), {1, 0, 0}, 0.3f).OnComplete([&] { scaledDone = true; });
    Step(12);  // 0.2 s real, 0.3 s game
    EXPECT_TRUE(scaledDone);
    EXPECT_FALSE(unscaledDone);
    // 17 frames are about 0.283 s of real time, just short of 0.3.
    Step(5);
    EXPECT_FALSE(unscaledDone);
    Step(1);  // 18 frames = 0.3 s real
    EXPECT_TRUE(unscaledDone);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    int completions = 0;
    TweenHandle a = Tweens::LocalMove(obj->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Step(6);
    const Vec3 at = obj->transform().LocalPosition();
    a.Kill();
    // Longer than the 54 frames the tween had left, so a kill that only paused it would show.
    Step(60);
    EXPECT_EQ(obj->transform().LocalPosition(), at);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a.IsActive());
    a.Kill(true);  // a dead tween stays dead
    EXPECT_EQ(completions, 0);

    TweenHandle b = Tweens::LocalMove(obj->transform(), {0, 5, 0}, 1.0f).OnComplete([&] { ++completions; });
    Step(3);
    b.Kill(true);
    // Read with no step in between: the jump to the end and the completion happen inside Kill
    // itself.
    EXPECT_EQ(obj->transform().LocalPosition(), (Vec3{0, 5, 0}));
    EXPECT_EQ(completions, 1);
    Step(60);
    EXPECT_EQ(completions, 1);
}

// The window framework's pattern: a completion step that starts the next tween, and a
// new animation that kills the running one before it finishes.
TEST_F(TweenTest, CompletionStepMayStartTweensAndKillOthers) {
    // Both handles are declared before the callback that captures them by reference, because it
    // runs later, during Step.
    TweenHandle second;
    TweenHandle other =
        Tweens::LocalMove(obj->transform(), {0, 0, 9}, 5.0f).OnComplete([&] { journal.push_back("other"); });
    Tweens::Scale(obj->transform(), 0.0f, 0.1f).OnComplete([&] {
        journal.push_back("first");
        other.Kill();
        second = Tweens::Scale(obj->transform(), 1.0f, 0.1f).OnComplete([&] { journal.push_back("second"); });
    });
    Step(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(second.IsActive());
    // Still exactly 0: the second tween makes no progress in the frame that created it, so its own
    // 6 frames end on the 12th.
    EXPECT_EQ(obj->transform().LocalScale(), (Vec3{0, 0, 0}));
    Step(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(obj->transform().LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    bool done = false;
    const TweenHandle h = Tweens::Move(obj->transform(), {3, 3, 3}, 0.5f).OnComplete([&] { done = true; });
    Step(3);
    GameObject::Destroy(obj);
    Step(60);
    EXPECT_FALSE(done);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, FloatTweenEndsSilentlyWithItsOwner) {
    std::vector<float> seen;
    Tweens::Float(4.5f, 1.5f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Step(30);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 1.5f);
    // The first value passed on is the one after a frame, not the start: 0.5 s is 30 frames, so
    // one frame covers 3.0 / 30 and gives 4.4.
    EXPECT_NEAR(seen.front(), 4.5f - 3.0f / 30.0f, 1e-4f);

    auto* group = obj->AddComponent<OpacityGroup>();
    int writes = 0;
    Tweens::Float(
        0, 1, 1.0f, [&](float) { ++writes; }, group);
    Step(2);
    Component::Destroy(group);
    Step(60);
    // Two frames ran before the owner was destroyed, and one more write is tolerated around the
    // destruction. A tween that outlived its owner would write on each of its 60 frames.
    EXPECT_LE(writes, 3);
}

TEST_F(TweenTest, FadeAndDelay) {
    auto* group = obj->AddComponent<OpacityGroup>();
    Tweens::Fade(*group, 0.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    // These 30 frames are all delay, so alpha has not moved. The fade takes the next 30, and 15 of
    // them bring it to 0.5.
    Step(30);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    Step(15);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    Step(15);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(TweenTest, RotateTurnsTheShortWay) {
    obj->transform().SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(obj->transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Step(30);
    const float y = obj->transform().LocalEulerAngles().y;
    // Halfway the angle may read as just above 0 or just below 360, so the distance to 0 is taken
    // from either side.
    EXPECT_LT(std::min(y, 360.0f - y), 0.05f);  // through 0, not back through 180
    Step(30);
    EXPECT_NEAR(obj->transform().LocalEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, PathPassesThroughEveryPointAndEndsOnTheLast) {
    const std::vector<Vec3> pts{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}};
    // Four points make three equal spans of the parameter, so point i lies at i / 3.
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(Distance(CatmullRomPoint(pts, static_cast<float>(i) / 3.0f), pts[static_cast<std::size_t>(i)]),
                  1e-5f);
    // Starts from where the object is when the first point is elsewhere.
    obj->transform().SetPosition({-1, 0, 0});
    // The current position becomes the first point, giving two spans: the middle point (1, 0, 0)
    // is reached at half time. Without it the first frame would already be near (1, 0, 0), 2 units
    // away.
    Tweens::Path(obj->transform(), {{1, 0, 0}, {1, 0, 2}}, 1.0f).SetEase(Ease::Linear);
    Step(1);
    EXPECT_LT(Distance(obj->transform().Position(), {-1, 0, 0}), 0.1f);
    Step(29);
    EXPECT_LT(Distance(obj->transform().Position(), {1, 0, 0}), 1e-3f);
    Step(30);
    EXPECT_EQ(obj->transform().Position(), (Vec3{1, 0, 2}));
}

TEST_F(TweenTest, KillAllStopsEveryTweenOfOneTarget) {
    GameObject* other = GameObject::Create("Other");
    Tweens::LocalMove(obj->transform(), {1, 0, 0}, 1.0f);
    Tweens::Scale(obj->transform(), 3.0f, 1.0f);
    auto* group = obj->AddComponent<OpacityGroup>();
    Tweens::Fade(*group, 0.0f, 1.0f);
    Tweens::LocalMove(other->transform(), {1, 0, 0}, 1.0f);
    // The fade targets a component, yet counts as one of its object's tweens, hence 3. The other
    // object's move is left to finish.
    EXPECT_EQ(Tweens::KillAll(obj), 3);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Step(60);
    EXPECT_EQ(obj->transform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(other->transform().LocalPosition(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, ZeroAndBadDurationsFinishOnTheFirstFrame) {
    int done = 0;
    Tweens::LocalMove(obj->transform(), {2, 0, 0}, 0.0f).OnComplete([&] { ++done; });
    // NaN compares false with every number, so a plain test of elapsed time against the duration
    // would never end this tween.
    Tweens::Scale(obj->transform(), 2.0f, std::nanf("")).OnComplete([&] { ++done; });
    Step(1, FRAME);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(obj->transform().LocalPosition(), (Vec3{2, 0, 0}));
    EXPECT_EQ(obj->transform().LocalScale(), (Vec3{2, 2, 2}));
}

}  // namespace
}  // namespace engine
