// Desktop stand-ins for touch gestures, seen through the input state the game reads: one
// wheel notch is one pinch step (two fingers down, then moved, then up, a frame each), a
// modifier-drag mirrors a second finger about the screen centre, and a plain drag is the
// mouse finger.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/DesktopGestures.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class DesktopGesturesTest : public winery::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        WorldTest::TearDown();
    }
    // One frame as the window player runs it: gestures advance, then the app loop.
    void Frame() {
        gestures.Frame();
        Step();
    }
    static float Spread() { return (Input::GetTouch(0).position - Input::GetTouch(1).position).Length(); }
    DesktopGestures gestures;
};

TEST_F(DesktopGesturesTest, WheelNotchIsOnePinchStep) {
    for (const int notches : {1, -1}) {
        gestures.Wheel({270, 480}, notches);
        Frame();
        ASSERT_EQ(Input::TouchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        const float start = Spread();
        Frame();
        ASSERT_EQ(Input::TouchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
        if (notches > 0) {
            EXPECT_GT(Spread(), start) << "wheel up spreads the fingers (zoom in)";
        } else {
            EXPECT_LT(Spread(), start) << "wheel down pinches the fingers (zoom out)";
        }
        Frame();
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        Frame();
        EXPECT_EQ(Input::TouchCount(), 0);
    }
}

TEST_F(DesktopGesturesTest, QueuedNotchesPlayOneAfterAnother) {
    gestures.Wheel({100, 100}, 2);
    int began = 0;
    for (int i = 0; i < 8; ++i) {
        Frame();
        if (Input::TouchCount() == 2 && Input::GetTouch(0).phase == TouchPhase::Began) ++began;
    }
    EXPECT_EQ(began, 2);
    EXPECT_FALSE(gestures.Pinching());
}

TEST_F(DesktopGesturesTest, ModifierDragMirrorsAboutTheCentre) {
    const Vec2 centre{270, 480};
    gestures.MouseDown({300, 480}, true, centre);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_NEAR(Spread(), 60.0f, 1e-3f);
    gestures.MouseMove({370, 480});
    Frame();
    EXPECT_NEAR(Spread(), 200.0f, 1e-3f);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{170, 480}));
    gestures.MouseUp({370, 480});
    Frame();
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(DesktopGesturesTest, PlainDragIsTheMouseFinger) {
    gestures.MouseDown({10, 20}, false, {270, 480});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MOUSE_FINGER_ID);
    gestures.MouseMove({40, 60});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{40, 60}));
    // Moves without a button down are no touches.
    gestures.MouseUp({40, 60});
    Frame();
    gestures.MouseMove({80, 90});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace engine
