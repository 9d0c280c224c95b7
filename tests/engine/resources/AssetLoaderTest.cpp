// Sprites, audio clips and the game's asset facade over the resource loader.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "core/LocalAssetMgr.h"
#include "engine/resources/AssetBytes.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TempResourceRoot.h"
#include "support/WorldTest.h"

namespace winery::test {
namespace {

using engine::LogLevel;

// Tests the path from asset files to decoded sprites, parsed audio clips and templates, both
// through LocalAssetMgr and through engine::Resources beneath it. The fixture gives each test a
// temporary resource root. A test writes files there, loads them by extensionless path, and checks
// the result and the exact error log. The WAV parsing tests skip the disk and pass bytes straight
// to the parser. Errors accumulate in the log during a test, so table-driven tests that compare
// the whole list clear it before each case.
class AssetLoaderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Built after the base set-up and destroyed before the base tear-down, so the root's
        // lifetime nests inside the world's. The optional is what allows this, since a plain
        // member would be constructed before SetUp runs.
        temp.emplace();
    }
    void TearDown() override {
        temp.reset();
        WorldTest::TearDown();
    }
    // Returns every error logged since the last clear, oldest first, so tests can check order and
    // count as well as wording.
    std::vector<std::string> Errors() { return Logs().Texts(LogLevel::Error); }
    std::optional<TempResourceRoot> temp;
    const TempResourceRoot& root() const { return *temp; }
};

TEST_F(AssetLoaderTest, SpriteIsDecodedOnceToRgbaPixels) {
    root().Write("Atlas/UI/icon.png", TinyPng());
    const auto sprite = LocalAssetMgr::Instance().Load_UISprite("UI", "icon");
    ASSERT_NE(sprite, nullptr) << ::testing::PrintToString(Errors());
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->height, 2);
    // Four bytes per pixel, row by row from the top. The last pixel keeps its white under zero
    // alpha, so colours are not multiplied by alpha.
    EXPECT_EQ(sprite->pixels,
              (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0}));
    // The facade's folder and name make the same path as this direct load, and equality here means
    // the same sprite object, not just equal pixels.
    EXPECT_EQ(engine::Resources::LoadSprite("Atlas/UI/icon"), sprite);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AssetLoaderTest, CorruptSpriteLogsWhyAndTheMiss) {
    // The file exists but is cut short, so it is found and then fails in decoding, unlike a
    // missing file.
    root().Write("Atlas/UI/broken.png", TinyPng().substr(0, 40));
    EXPECT_EQ(LocalAssetMgr::Instance().Load_UISprite("UI", "broken"), nullptr);
    const auto errors = Errors();
    // The decoder's reason comes first and names the file with its extension; the facade's miss
    // follows and names the path without it.
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 is a starts-with check, which leaves the decoder's own wording after
    // the prefix open.
    EXPECT_EQ(errors[0].rfind("Sprite Atlas/UI/broken.png: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "Load_UISprite: sprite = Atlas/UI/broken, failed!");
}

// A 64x64 PNG unlike TinyPng, from the game's own resources.
std::string OtherPng() {
    // An unopened file would give an empty string here, which the size check at the start of the
    // prefetch test turns into a clear failure.
    std::ifstream in(engine::Resources::FindDefaultRoot("") + "/Atlas/UI/Icon_arrow_up.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sprites decoded ahead on the worker are taken over, all of them, at the first ask for one:
// a file changed after that ask still loads as it was decoded. What the worker could not
// decode loads, and logs, as it would without it.
TEST_F(AssetLoaderTest, PrefetchedSpritesAreTakenOverAtTheFirstAskForOne) {
    ASSERT_GT(OtherPng().size(), TinyPng().size());
    root().Write("Atlas/UI/a.png", TinyPng());
    root().Write("Atlas/UI/b.png", TinyPng());
    root().Write("Atlas/UI/broken.png", TinyPng().substr(0, 40));
    engine::Resources::PrefetchSprites({"Atlas/UI/a", "Atlas/UI/b", "Atlas/UI/broken", "Atlas/UI/missing"});
    const auto a = engine::Resources::LoadSprite("Atlas/UI/a");
    // Replaced only after the ask for a. The new image is 64 pixels wide, so a width of 2 below
    // shows that b came from the earlier decode.
    root().Write("Atlas/UI/b.png", OtherPng());
    const auto b = engine::Resources::LoadSprite("Atlas/UI/b");
    const auto expected = engine::Sprite::DecodePng(TinyPng(), "Atlas/UI/a.png");
    for (const auto& sprite : {a, b}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->width, 2) << "decoded before the first ask, not after";
        EXPECT_EQ(sprite->pixels, expected->pixels);
    }
    EXPECT_EQ(a->path, "Atlas/UI/a");
    EXPECT_EQ(b->path, "Atlas/UI/b");
    EXPECT_EQ(engine::Resources::LoadSprite("Atlas/UI/a"), a) << "cached like any sprite";
    EXPECT_TRUE(Errors().empty()) << "the worker logs nothing";
    EXPECT_EQ(engine::Resources::LoadSprite("Atlas/UI/broken"), nullptr);
    EXPECT_EQ(engine::Resources::LoadSprite("Atlas/UI/missing"), nullptr);
    // Only the broken sprite logs. A missing file gives null silently at this level, and the
    // message for a miss comes from the facade.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind("Sprite Atlas/UI/broken.png: ", 0), 0u) << Errors()[0];
}

// Decoded under one root, the sprites are not used once another root is in use.
TEST_F(AssetLoaderTest, APrefetchFromAnotherRootIsNotUsed) {
    // The two roots hold different images at the same path, 64 and 2 pixels wide, so the width
    // tells which root the sprite came from.
    root().Write("Atlas/UI/c.png", OtherPng());
    engine::Resources::PrefetchSprites({"Atlas/UI/c"});
    TempResourceRoot other;
    other.Write("Atlas/UI/c.png", TinyPng());
    const auto c = engine::Resources::LoadSprite("Atlas/UI/c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width, 2);
}

TEST_F(AssetLoaderTest, WavHeaderGivesFormatAndLength) {
    struct Case {
        const char* label;
        int channels, rate, bits;
        std::uint32_t bytes;
        // A negative value makes the data chunk declare its real size.
        std::int64_t declared;
        int format;
        double seconds;
        // Sample bytes left after parsing, which is less than the bytes supplied when the last
        // frame is incomplete.
        std::size_t kept;
    };
    // Seconds are kept bytes / (rate * channels * bits / 8): 16000 / (8000 * 2 * 2) = 0.5. In the
    // streaming case the declared size exceeds the file, so the 1000 bytes present count: 1000 /
    // (1000 * 2) = 0.5. In the partial case frames are 4 bytes, so 4003 is cut to 4000.
    const Case cases[] = {
        {"mono 16-bit", 1, 44100, 16, 88200, -1, 1, 1.0, 88200},
        {"stereo 16-bit", 2, 8000, 16, 16000, -1, 1, 0.5, 16000},
        {"8-bit", 1, 11025, 8, 11025 * 2, -1, 1, 2.0, 11025 * 2},
        {"float stereo", 2, 48000, 32, 48000 * 8, -1, 3, 1.0, 48000 * 8},
        {"size left open by a streaming writer", 1, 1000, 16, 1000, 0xFFFFFFFF, 1, 0.5, 1000},
        {"partial last frame dropped", 2, 1000, 16, 4003, -1, 1, 1.0, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto clip =
            engine::AudioClip::ParseWav(Wav(c.channels, c.rate, c.bits, c.bytes, c.declared, c.format), "clip.wav");
        ASSERT_NE(clip, nullptr) << ::testing::PrintToString(Errors());
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->bitsPerSample, c.bits);
        EXPECT_EQ(clip->format, c.format);
        EXPECT_DOUBLE_EQ(clip->lengthSeconds, c.seconds);
        EXPECT_EQ(clip->samples.size(), c.kept);
    }
}

TEST_F(AssetLoaderTest, UnplayableWavIsRefusedWithReason) {
    const std::string good = Wav(1, 8000, 16, 100);
    // 12 bytes of RIFF header plus 12 of LIST. The format chunk follows at 24 to 48, with 8 bytes
    // of chunk header and 16 of body, and the data chunk starts at 48. The cuts below rely on
    // these offsets, so they must change if Wav's layout does.
    const std::string fmtAt = good.substr(0, 24);  // RIFF header and the padded LIST chunk
    struct Case {
        const char* label;
        std::string bytes;
        std::string error;
    };
    // Joining the first 24 bytes to those from 48 on removes the format chunk, while stopping at
    // 40 leaves 8 of its 16 declared bytes.
    const Case cases[] = {
        {"not RIFF", "RIFX" + good.substr(4), "not a WAV file"},
        {"too short", "RIFF", "not a WAV file"},
        {"12-bit samples", Wav(1, 8000, 12, 100), "unsupported sample format"},
        {"compressed", Wav(1, 8000, 16, 100, -1, 2), "unsupported sample format"},
        {"no channels", Wav(0, 8000, 16, 100), "bad channel count or sample rate"},
        {"no sample rate", Wav(1, 0, 16, 100), "bad channel count or sample rate"},
        {"data before format", fmtAt + good.substr(48), "data before format"},
        {"format only", good.substr(0, 48), "no sample data"},
        {"format chunk cut short", good.substr(0, 40), "bad format chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Logs().Clear();
        EXPECT_EQ(engine::AudioClip::ParseWav(c.bytes, "Sound/x.wav"), nullptr);
        // Comparing the whole list also proves that each refusal logs exactly one error.
        EXPECT_EQ(Errors(), std::vector<std::string>{"Audio clip Sound/x.wav: " + c.error});
    }
}

TEST_F(AssetLoaderTest, FacadeLoadsEachKindFromItsFolder) {
    const std::string tmpl = R"({"version":1,"root":{"name":"X"}})";
    root().Write("ui/Win_BattleWindow.json", tmpl);
    root().Write("ui/Prefab/WindowMask.json", tmpl);
    root().Write("Prefab/Grape/Grape.json", tmpl);
    root().Write("Sound/click.wav", Wav(1, 8000, 16, 800));
    auto& mgr = LocalAssetMgr::Instance();
    EXPECT_NE(mgr.Load_UI("BattleWindow"), nullptr);
    EXPECT_NE(mgr.Load_UIPrefab("WindowMask"), nullptr);
    EXPECT_NE(mgr.Load_Prefab("Grape/Grape"), nullptr);
    const auto clip = mgr.Load_Music("click");
    ASSERT_NE(clip, nullptr);
    // 800 bytes at 8000 samples a second and 2 bytes a sample: 800 / 16000 = 0.05.
    EXPECT_DOUBLE_EQ(clip->lengthSeconds, 0.05);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(AssetLoaderTest, FacadeLogsEachMissWithItsOwnMessage) {
    // A file of another kind at the path counts as missing.
    root().Write("Atlas/UI/icon.json", R"({"version":1,"root":{"name":"X"}})");
    root().Write("Sound/theme.txt", "not audio");
    root().Write("ui/Win_ShopWindow.png", TinyPng());
    auto& mgr = LocalAssetMgr::Instance();
    // The loaders return different types, so each is wrapped to return true when it gives null.
    // Nothing loads until the loop calls the wrapper, after the log is cleared.
    const std::pair<std::function<bool()>, std::string> cases[] = {
        {[&] { return !mgr.Load_UI("ShopWindow"); }, "Failed UIPrb_Local from ui/Win_ShopWindow"},
        {[&] { return !mgr.Load_UIPrefab("WindowClose"); }, "Failed Load_UIPrefab from ui/Prefab/WindowClose"},
        {[&] { return !mgr.Load_Prefab("Truck/Truck"); }, "Failed Load_UIPrefab from Prefab/Truck/Truck"},
        {[&] { return !mgr.Load_UISprite("UI", "icon"); }, "Load_UISprite: sprite = Atlas/UI/icon, failed!"},
        {[&] { return !mgr.Load_Music("theme"); }, "Failed Load_Music from Sound/theme"},
    };
    for (const auto& [load, message] : cases) {
        SCOPED_TRACE(message);
        Logs().Clear();
        EXPECT_TRUE(load());
        EXPECT_EQ(Errors(), std::vector<std::string>{message});
    }
}

TEST_F(AssetLoaderTest, FacadeRefusesPathsLeavingTheRoot) {
    // The first ".." leaves Prefab and the second leaves the root. The two errors below show that
    // the null comes from a refusal, which the facade then reports as an ordinary miss.
    root().WriteOutside("secret.json", R"({"version":1,"root":{"name":"X"}})");
    EXPECT_EQ(LocalAssetMgr::Instance().Load_Prefab("../../secret"), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Refused resource path \"Prefab/../../secret\"",
                                                  "Failed Load_UIPrefab from Prefab/../../secret"}));
}

}  // namespace
}  // namespace winery::test
