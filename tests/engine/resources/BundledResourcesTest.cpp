// Every asset the game ships loads cleanly: each template parses with known component
// types and fields, each sprite decodes, each clip parses. Catches a broken file before
// the game meets it at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/resources/AudioClip.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "support/WorldTest.h"

namespace winery::test {
namespace {

namespace fs = std::filesystem;

class BundledResourcesTest : public WorldTest {
protected:
    // Resource paths (no extension) of the files with `extension` under `folder`.
    static std::vector<std::string> PathsUnder(const std::string& folder, const std::string& extension) {
        std::vector<std::string> out;
        const fs::path root(engine::Resources::Root());
        std::error_code ec;
        if (!fs::is_directory(root / folder, ec)) return out;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                out.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
        return out;
    }
};

TEST_F(BundledResourcesTest, EveryTemplateParses) {
    for (const char* folder : {"Prefab", "ui"})
        for (const std::string& path : PathsUnder(folder, ".json")) {
            SCOPED_TRACE(path);
            EXPECT_NE(engine::Resources::LoadTemplate(path), nullptr);
        }
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(BundledResourcesTest, EverySpriteAndClipDecodes) {
    for (const std::string& path : PathsUnder("Atlas", ".png")) {
        SCOPED_TRACE(path);
        const auto sprite = engine::Resources::LoadSprite(path);
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->width, 0);
        EXPECT_GT(sprite->height, 0);
    }
    for (const std::string& path : PathsUnder("Sound", ".wav")) {
        SCOPED_TRACE(path);
        const auto clip = engine::Resources::LoadAudio(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->lengthSeconds, 0.0);
    }
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace winery::test
