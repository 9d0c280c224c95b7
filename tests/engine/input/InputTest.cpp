/*
 * Feeds made-up touch, mouse, key and text events into Input and checks what a frame sees of them.
 * The Inject calls only queue; the next Step turns the queue into state that stays fixed until the
 * following frame. That is why a Step stands between an injection and the expectations about it.
 * The mouse shows up as one more touch, with a finger id of its own.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "support/WorldTest.h"

namespace engine {
namespace {

class InputTest : public winery::test::WorldTest {};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach) {
    Input::InjectTouchDown(3, {10, 20});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouchMove(3, {15, 20});
    Input::InjectTouchMove(3, {18, 24});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{18, 24}));
    // Both moves fall into one frame, so the delta runs from the last frame's position: (18, 24) −
    // (10, 20) = (8, 4), not the (3, 4) of the second move alone.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{8, 4}));
    Input::InjectTouchUp(3, {18, 24});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed for the frame that reports its end and is gone in the next.
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

// A whole tap queued between two frames must still show its down and its up.
TEST_F(InputTest, DownAndUpQueuedTogetherAreSeenInTwoFrames) {
    Input::InjectMouseDown({5, 5});
    Input::InjectMouseUp({5, 5});
    Input::InjectTouchDown(1, {50, 50});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MOUSE_FINGER_ID);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The mouse's up was held over to this frame, while the other finger, with nothing queued,
    // just goes stationary.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // Indices are not stable: finger 1 moves from index 1 to 0 once the mouse touch is gone.
    // Follow a touch by its fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, CancelAndStrayEvents) {
    Input::InjectTouchMove(7, {1, 1});  // no such finger: ignored
    Input::InjectTouchUp(8, {1, 1});
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::InjectTouchDown(7, {1, 1});
    Step();
    Input::InjectTouchCancel(7);
    Step();
    // A cancel lasts one frame like an end, but with its own phase, so that the two can be told
    // apart.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeyDownIsTrueForOneFrameOnly) {
    Input::InjectKeyDown(KEY_ESCAPE);
    Input::InjectText("ab");
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KEY_ESCAPE));
    EXPECT_TRUE(Input::GetKey(KEY_ESCAPE));
    EXPECT_EQ(Input::TextThisFrame(), "ab");
    Input::InjectKeyDown(KEY_ESCAPE);  // key repeat while held
    Step();
    // A repeat for a key already held is not a new press, and text lasts for the one frame it
    // arrived in.
    EXPECT_FALSE(Input::GetKeyDown(KEY_ESCAPE));
    EXPECT_TRUE(Input::GetKey(KEY_ESCAPE));
    EXPECT_EQ(Input::TextThisFrame(), "");
    Input::InjectKeyUp(KEY_ESCAPE);
    Step();
    EXPECT_FALSE(Input::GetKey(KEY_ESCAPE));
}

TEST_F(InputTest, StateIsReadTheSameAllFrameLong) {
    Input::InjectTouchDown(1, {1, 1});
    Step();
    Input::InjectTouchUp(1, {1, 1});
    Input::Update();  // a second update in the same frame does nothing
    // The queued up has to wait for the next frame; were it taken now, code running later in this
    // frame would read a different phase than code before it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace engine
