// Label layout with the bundled font: alignment in the rect, wrapping at spaces, colour
// runs kept per glyph, and bad UTF-8 drawn as a replacement glyph rather than dropped; a
// bake on a worker thread hands over the same font as one made on the spot.
#include <gtest/gtest.h>

#include "engine/render/Font.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/resources/Resources.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class FontTest : public winery::test::WorldTest {
protected:
    std::vector<RichChar> Chars(const std::string& text, Color c = Color::White()) {
        return DecodeRuns(ParseColorRuns(text, c), c);
    }
    const Font& font = Font::Default();
};

TEST_F(FontTest, BundledFontLoads) {
    ASSERT_TRUE(font.Loaded());
    EXPECT_GT(DistinctColours(font.Atlas()), 0u);
    EXPECT_GT(font.LineWidth(Chars("Winery"), 32), 60.0f);
}

TEST_F(FontTest, TheAtlasKeepsOnlyTheRowsItsGlyphsFill) {
    ASSERT_TRUE(font.Loaded());
    const Bitmap& atlas = font.Atlas();
    EXPECT_LT(atlas.height, atlas.width) << "the bake fills a part of the square it is packed in";
    int lastInk = -1;
    for (int y = 0; y < atlas.height; ++y)
        for (int x = 0; x < atlas.width; ++x)
            if (atlas.Pixel(x, y)[3] > 0) lastInk = y;
    EXPECT_GE(lastInk, atlas.height - 3) << "no empty rows kept below the last glyph";
    TextLayoutOptions o;
    o.fontSize = 40;
    const auto quads = font.Layout(Chars("Wgjy| \xE2\x82\xAC \xFF"), 0, 0, 600, 200, o);
    ASSERT_GE(quads.size(), 7u);
    float lowest = 0;
    for (const auto& q : quads) {
        EXPECT_GE(std::min(q.v0, q.v1), 0.0f);
        EXPECT_LE(std::max(q.v0, q.v1), 1.0f) << "every glyph lies inside the kept rows";
        lowest = std::max(lowest, std::max(q.v0, q.v1));
    }
    // The replacement glyph (for the bad byte) is packed last, in the bottom rows.
    EXPECT_GT(lowest, 0.8f) << "texture rows are counted in the kept height";
}

TEST_F(FontTest, AlignsEachLineInItsRect) {
    const auto text = Chars("Gold 100");
    const float width = font.LineWidth(text, 30);
    struct Case {
        TextAnchor anchor;
        float left;
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0}, Case{TextAnchor::MiddleCenter, (400 - width) / 2},
                          Case{TextAnchor::LowerRight, 400 - width}}) {
        TextLayoutOptions o;
        o.fontSize = 30;
        o.alignment = c.anchor;
        const auto quads = font.Layout(text, 0, 0, 400, 200, o);
        ASSERT_FALSE(quads.empty());
        // The first glyph's box starts near the pen (within its side bearing).
        EXPECT_NEAR(quads.front().x0, c.left, 4.0f) << static_cast<int>(c.anchor);
        for (const UiQuad& q : quads) {
            EXPECT_GE(q.y0, -1.0f);
            EXPECT_LE(q.y1, 201.0f);
            EXPECT_EQ(q.texture, FONT_TEXTURE);
        }
    }
}

TEST_F(FontTest, WrapsAtSpacesWhenTheRectIsNarrow) {
    TextLayoutOptions o;
    o.fontSize = 30;
    o.alignment = TextAnchor::UpperLeft;
    const auto text = Chars("Get the working speed X2");
    const auto wide = font.Layout(text, 0, 0, 2000, 400, o);
    const auto narrow = font.Layout(text, 0, 0, 200, 400, o);
    ASSERT_EQ(wide.size(), narrow.size()) << "wrapping drops no glyph";
    float lowest = 0;
    for (const UiQuad& q : narrow) {
        lowest = std::max(lowest, q.y1);
        EXPECT_LE(q.x1, 200.5f) << "no glyph sticks out of the rect";
    }
    float wideLowest = 0;
    for (const UiQuad& q : wide) wideLowest = std::max(wideLowest, q.y1);
    EXPECT_GT(lowest, wideLowest + 30.0f);
}

TEST_F(FontTest, ColourRunsColourTheirGlyphs) {
    const Color green{6 / 255.0f, 217 / 255.0f, 0, 1};
    TextLayoutOptions o;
    const auto quads = font.Layout(Chars("a<color=#06D900>bc</color>d", Color::Black()), 0, 0, 500, 100, o);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, Color::Black());
    EXPECT_NEAR(quads[1].color.g, green.g, 1e-3f);
    EXPECT_NEAR(quads[2].color.r, green.r, 1e-3f);
    EXPECT_EQ(quads[3].color, Color::Black());
}

TEST_F(FontTest, BadUtf8BecomesAReplacementGlyph) {
    const auto chars = Chars(std::string("a\xC3") + "b\xFF");
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].code, U'a');
    EXPECT_EQ(chars[1].code, 0xFFFDu);
    EXPECT_EQ(chars[2].code, U'b');
    EXPECT_EQ(chars[3].code, 0xFFFDu);
    EXPECT_EQ(font.Layout(chars, 0, 0, 500, 100, {}).size(), 4u);
    EXPECT_EQ(Chars("\xE2\x82\xAC 5")[0].code, 0x20ACu);
}

// Taken the moment it starts, a bake on the worker must still hand over the whole font: the
// same atlas to the byte and the same glyph quads as a bake made on the spot, whether it
// reads the bundled font or falls back to the system's.
TEST_F(FontTest, ABakeTakenAtOnceIsTheBakeMadeOnTheSpot) {
    const std::string noFont = (std::filesystem::temp_directory_path() / "winery-no-font-here").string();
    for (const std::string& root : {Resources::Root(), noFont}) {
        SCOPED_TRACE(root);
        const Font expected = Font::BakeBundled(root);
        FontBake bake(root);
        const Font taken = bake.Take();
        ASSERT_EQ(taken.Loaded(), expected.Loaded());
        EXPECT_EQ(taken.Atlas().width, expected.Atlas().width);
        EXPECT_EQ(taken.Atlas().height, expected.Atlas().height);
        EXPECT_TRUE(taken.Atlas().rgba == expected.Atlas().rgba) << "the atlas differs";
        TextLayoutOptions o;
        o.fontSize = 37;
        const auto text = Chars("Winery \xE2\x82\xAC 1,250 \xE2\x98\x85");
        const auto got = taken.Layout(text, 10, 20, 300, 200, o), want = expected.Layout(text, 10, 20, 300, 200, o);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x0, want[i].x0);
            EXPECT_EQ(got[i].y1, want[i].y1);
            EXPECT_EQ(got[i].u0, want[i].u0);
            EXPECT_EQ(got[i].v1, want[i].v1);
        }
    }
    EXPECT_TRUE(Font::BakeBundled(Resources::Root()).Loaded()) << "the bundled font bakes";
}

}  // namespace
}  // namespace engine
