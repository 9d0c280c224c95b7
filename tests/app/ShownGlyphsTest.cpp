// The browser build's font holds only the characters scripts/font-glyphs gathers from the
// resources and the code. Played here: every text on the estate, the HUD and each window,
// as the game writes it after a stretch of play (numbers, suffixes, composed phrases), must
// be among them, or the browser would draw a blank where the desktop draws a letter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/Font.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Graphic.h"
#include "support/InProcessGame.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

std::set<char32_t> GatheredGlyphs() {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("winery-glyphs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
    const std::string src = WINERY_SOURCE_DIR;
    const std::string cmd = "python3 '" + src + "/scripts/font-glyphs' '" + WINERY_RESOURCES_DIR + "' '" + src +
                            "/src' --out '" + out.string() + "'";
    std::set<char32_t> glyphs;
    if (std::system(cmd.c_str()) != 0) return glyphs;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("U+", 0) == 0) glyphs.insert(static_cast<char32_t>(std::stoul(line.substr(2), nullptr, 16)));
    std::filesystem::remove(out);
    return glyphs;
}

class ShownGlyphsTest : public InProcessGameTest {
protected:
    // Every character of every text in the scene (shown or waiting to be) that is not gathered.
    void ExpectGathered(const std::set<char32_t>& glyphs, const std::string& when) {
        for (engine::Transform* root : engine::Scene::Active().Roots())
            for (const engine::Text* t : root->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
                ++texts;
                for (const engine::RichChar& c : engine::DecodeRuns({engine::TextRun{t->GetText(), {}, false}}, {}))
                    if (c.code >= 0x20 && !glyphs.count(c.code))
                        ADD_FAILURE() << when << ": \"" << t->GetText() << "\" (" << t->gameObject()->Name()
                                      << ") has U+" << std::hex << static_cast<unsigned>(c.code)
                                      << ", which the browser's font lacks";
            }
    }
    int texts = 0;
};

TEST_F(ShownGlyphsTest, EveryTextTheGameShowsHasItsGlyphsInTheBrowsersFont) {
    const std::set<char32_t> glyphs = GatheredGlyphs();
    ASSERT_GT(glyphs.size(), 95u) << "scripts/font-glyphs gathered nothing (is python3 there?)";
    Boot(true, true);
    // Long enough for sales, the helicopter's offer and the boosts to show their texts.
    Do(R"({"cmd":"advance","seconds":70})");
    ExpectGathered(glyphs, "playing");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(WINERY_RESOURCES_DIR) + "/ui")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("Win_", 0) != 0 || entry.path().extension() != ".json") continue;
        const std::string name = file.substr(4, file.size() - 4 - 5);
        SCOPED_TRACE(name);
        WindowMgr::Instance().OpenWindow(name);
        Do(R"({"cmd":"advance","seconds":1})");
        ExpectGathered(glyphs, name);
        WindowMgr::Instance().CloseWindow(name);
        Do(R"({"cmd":"advance","seconds":0.5})");
    }
    EXPECT_GT(texts, 200) << "the scene held hardly any texts; the test saw nothing";
}

}  // namespace
}  // namespace winery::test
