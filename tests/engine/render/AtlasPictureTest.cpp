// The GL renderer's UI atlas, read back from its pixels: the page is made only as large as
// the images it holds (no full page of zeros is uploaded), and an image packed earlier still
// draws right after the page has grown for a larger one (its place moves with the page's
// size). The GL work runs in a child process on SDL's offscreen driver, as the other
// picture tests do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "support/ChildTest.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

constexpr int SIZE = 200;

UiQuad Quad(float x0, float y0, float x1, float y1, TextureHandle texture, Color color = Color::White()) {
    UiQuad q;
    q.x0 = x0;
    q.y0 = y0;
    q.x1 = x1;
    q.y1 = y1;
    q.texture = texture;
    q.color = color;
    return q;
}

int Off(const std::uint8_t* pixel, int r, int g, int b) {
    return std::max({std::abs(pixel[0] - r), std::abs(pixel[1] - g), std::abs(pixel[2] - b)});
}

TEST(DISABLED_AtlasPictureChild, APageHoldsWhatItPacksAndEarlierImagesSurviveItsGrowth) {
    winery::test::ResetWorld();
    std::string error;
    WindowOptions options;
    options.hidden = true;
    options.width = options.height = SIZE;
    auto window = Window::Open(options, error);
    ASSERT_TRUE(window) << error;
    GlesRenderer gl(Window::GetProcAddress);
    ASSERT_TRUE(gl.Ready());
    FrameDesc frame;
    frame.width = frame.height = SIZE;

    // A plain red square: only the white image is packed, a few hundred bytes.
    frame.ui = {Quad(10, 10, 60, 60, WHITE_TEXTURE, Color{1, 0, 0, 1})};
    gl.Draw(frame);
    EXPECT_LT(gl.Stats().uploadBytes, 64 * 1024) << "no page-sized upload";

    // A sprite taller than the page so far: the page grows, the square must stay red.
    const auto art = Resources::LoadSprite("Atlas/UI/Panel_bg");
    ASSERT_TRUE(art);
    frame.ui.push_back(Quad(80, 10, 180, 110, SpriteHandle(art->path)));
    gl.Draw(frame);
    EXPECT_LT(gl.Stats().uploadBytes, 2LL * (art->width + 4) * (art->height + 4) * 4 + 64 * 1024)
        << "the sprite, and the white image again";
    const auto image = gl.ReadFrame();
    ASSERT_TRUE(image);
    EXPECT_LE(Off(image->Pixel(35, 35), 255, 0, 0), 2) << "the square packed before the page grew";
    // The sprite's middle, premultiplied over the black clear colour.
    const std::uint8_t* src =
        &art->pixels[(static_cast<std::size_t>(art->height / 2) * art->width + art->width / 2) * 4];
    const int a = src[3];
    const int x = 130, y = 60;
    EXPECT_LE(Off(image->Pixel(x, y), src[0] * a / 255, src[1] * a / 255, src[2] * a / 255), 24)
        << "the sprite drawn from its own place";
}

TEST(AtlasPictureTest, APageHoldsWhatItPacksAndEarlierImagesSurviveItsGrowth) {
    winery::test::ExpectChildPasses("DISABLED_AtlasPictureChild");
}

}  // namespace
}  // namespace engine
