// The input field's caret as the renderer draws it: only while the field has the focus,
// blinking on unscaled time with a fresh shown phase after every keystroke, and standing
// after the character it follows as the player types, deletes and moves it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDraw.h"
#include "engine/time/Time.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/WidgetTestSupport.h"

namespace engine::test {
namespace {

class InputFieldCaretTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        GameObject* fieldObj = Widget("Field", normal, {600, 100});  // 300×50 px around the centre
        field = fieldObj->AddComponent<InputField>();
        field->placeholder = "amount";
        GameObject* labelObj = GameObject::Create("Text", &fieldObj->transform());
        labelObj->AddComponent<UIRect>()->SetStretch();
        label = labelObj->AddComponent<Text>();
        label->alignment = TextAnchor::MiddleLeft;
        label->fontSize = 40;
        Step();
    }
    void TearDown() override {
        Renderer::Reset();
        WidgetTest::TearDown();
    }

    // The caret quad of this frame, if one is drawn: the narrow untextured one.
    std::optional<UiQuad> Caret() {
        FrameDesc frame;
        frame.width = 540;
        frame.height = 960;
        CollectWidgetQuads(frame);
        for (const UiQuad& q : frame.ui)
            if (q.texture == WHITE_TEXTURE && q.x1 - q.x0 < 4.0f) return q;
        return std::nullopt;
    }
    void Type(std::string_view text) {
        Input::InjectText(text);
        Step();
    }
    void Press(KeyCode key) {
        Input::InjectKeyDown(key);
        Step();
        Input::InjectKeyUp(key);
        Step();
    }
    // Left edge of the label plus the width of `prefix` at the drawn font size.
    float XAfter(std::string_view prefix) {
        std::vector<RichChar> chars;
        for (const char c : prefix) chars.push_back({static_cast<char32_t>(c), label->color});
        return 120.0f + Font::Default().LineWidth(chars, 20.0f);
    }

    InputField* field = nullptr;
    Text* label = nullptr;
};

TEST_F(InputFieldCaretTest, BlinksOnlyWhileFocusedAndShowsAgainOnEveryKeystroke) {
    EXPECT_FALSE(Caret()) << "no focus, no caret";
    Tap({270, 480});
    ASSERT_TRUE(field->IsFocused());
    // 0.85 cycles a second: shown for about 0.59 s, then hidden as long.
    struct Phase {
        double at;
        bool shown;
    };
    const double start = Time::UnscaledTime();
    for (const Phase p : {Phase{0.1, true}, Phase{0.5, true}, Phase{0.7, false}, Phase{1.1, false}, Phase{1.3, true}}) {
        Advance(p.at - (Time::UnscaledTime() - start));
        EXPECT_EQ(Caret().has_value(), p.shown) << "at " << p.at << " s";
    }
    Advance(0.5);  // hidden half again
    ASSERT_FALSE(Caret());
    Type("7");
    EXPECT_TRUE(Caret()) << "typing shows the caret at once";
    // The blink runs on real time: a paused game still blinks.
    Time::SetTimeScale(0);
    Advance(0.7);
    EXPECT_FALSE(Caret());
    Time::SetTimeScale(1);

    Tap({270, 900});  // elsewhere: the focus goes, and the caret with it
    EXPECT_FALSE(field->IsFocused());
    Advance(1.2);
    EXPECT_FALSE(Caret());
}

TEST_F(InputFieldCaretTest, StandsAfterTheCharacterItFollows) {
    Tap({270, 480});
    const auto x = [&] {
        const std::optional<UiQuad> c = Caret();
        EXPECT_TRUE(c);
        return c ? (c->x0 + c->x1) * 0.5f : -1.0f;
    };
    EXPECT_NEAR(x(), XAfter(""), 0.01f) << "empty field: at the start, not after the placeholder";
    EXPECT_FLOAT_EQ(label->color.a, InputField::PLACEHOLDER_ALPHA) << "the placeholder is dimmed";
    EXPECT_FLOAT_EQ(Caret()->color.a, 1.0f);
    Type("4096");
    EXPECT_NEAR(x(), XAfter("4096"), 0.01f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f) << "a typed value is not";
    Press(KEY_BACKSPACE);
    EXPECT_NEAR(x(), XAfter("409"), 0.01f);
    Press(KEY_LEFT);
    Press(KEY_LEFT);
    EXPECT_NEAR(x(), XAfter("4"), 0.01f);
    Type("1");
    EXPECT_EQ(field->GetText(), "4109");
    EXPECT_NEAR(x(), XAfter("41"), 0.01f);

    // The caret spans the line, and follows the label's alignment.
    const UiQuad c = *Caret();
    EXPECT_LT(c.y0, 480.0f);
    EXPECT_GT(c.y1, 480.0f);
    label->alignment = TextAnchor::MiddleRight;
    Press(KEY_RIGHT);
    Press(KEY_RIGHT);
    EXPECT_NEAR(x(), 420.0f, 0.01f);
}

}  // namespace
}  // namespace engine::test
