// Random and mutated input through every asset decoder: each input is either refused with
// an error or yields an asset that can be used; nothing crashes, hangs or reads outside.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/resources/AssetBytes.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/resources/ProbeComponent.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TempResourceRoot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/WorldTest.h"

namespace winery::test {
namespace {

// A valid template that fills in every AssetsProbe field, so that edits can land on each kind of
// value. It must keep parsing, or the mutated inputs would say little about the code behind the
// parser's first checks.
constexpr const char* SEED_TEMPLATE = R"({"version":1,"root":{"name":"Root","tag":"T","layer":"UI","active":true,
 "transform":{"position":[1,2,3],"rotation":[0,90,0],"scale":[1,1,1]},
 "components":[{"type":"AssetsProbe","enabled":true,"fields":{"flag":true,"count":3,"speed":1.5,"amount":2,
   "label":"x","size":[1,2],"offset":[1,2,3],"tint":"#102030","ids":[1],"weights":[1.5],"names":["a"],
   "points":[[1,2,3]],"mode":"Run"}}],
 "children":[{"name":"C","children":[{"name":"D","components":[{"type":"AssetsPlain"}]}]}]}})";

// Fragments that change a value's kind or the structure when spliced in.
const char* const TOKENS[] = {"\"",      "{",         "}",    "[",  "]",           ",",
                              ":",       "null",      "true", "-1", "1e999",       "1.5",
                              "\"Ray\"", "[1,2,3]",   "{}",   "[]", "\"#FFFFFF\"", "\"children\":[{}]",
                              "\\u0000", "4294967296"};

// Makes broken input from a generator with a fixed seed, so a failing run can be repeated. The
// sequence depends on the order of the draws: adding or removing a Pick changes every later input
// of that test.
class TemplateRobustnessTest : public WorldTest {
protected:
    std::mt19937 rng{20260301};
    // Gives an index from 0 to n - 1. `n` must not be 0, since the unsigned subtraction would wrap
    // to the largest value.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

    // The length runs from 0 to `max` inclusive, so empty input is covered too, and any byte value
    // may occur, zero included.
    std::string RandomBytes(std::size_t max) {
        std::string s(Pick(max + 1), '\0');
        for (char& c : s) c = static_cast<char>(Pick(256));
        return s;
    }
    // Applies one to four random edits: overwrite a byte, delete up to eight, splice in a token,
    // cut off the tail, or repeat a slice of up to sixteen. Later edits work on the result of
    // earlier ones.
    std::string Mutate(std::string s) {
        const int edits = 1 + static_cast<int>(Pick(4));
        for (int e = 0; e < edits; ++e) {
            // An earlier edit may have emptied the string. Position 0 is still valid for inserting
            // a token or resizing, while the other edits test for an empty string themselves.
            const std::size_t at = s.empty() ? 0 : Pick(s.size());
            switch (Pick(5)) {
                case 0:
                    if (!s.empty()) s[at] = static_cast<char>(Pick(256));
                    break;
                case 1:
                    // The count may reach past the end; erase then stops at the last character.
                    if (!s.empty()) s.erase(at, 1 + Pick(8));
                    break;
                case 2:
                    s.insert(at, TOKENS[Pick(std::size(TOKENS))]);
                    break;
                case 3:
                    s.resize(at);
                    break;
                default:
                    // substr returns a separate string, so inserting into `s` does not disturb the
                    // slice being inserted.
                    if (!s.empty()) s.insert(at, s.substr(Pick(s.size()), 1 + Pick(16)));
                    break;
            }
        }
        return s;
    }
    // Uses whatever parsed, then clears the scene so runs do not pile up.
    static void Exercise(const std::shared_ptr<const engine::ObjectTemplate>& t) {
        if (!t) return;
        engine::GameObject* go = t->Instantiate();
        ASSERT_NE(go, nullptr);
        // Copying the fresh instance also runs the live-object copy on whatever odd values got
        // through the parser.
        engine::Instantiate(*go);
        engine::Scene::ResetActive();
    }
};

TEST_F(TemplateRobustnessTest, RandomAndMutatedTemplatesNeverCrash) {
    ASSERT_NE(engine::ObjectTemplate::Parse(SEED_TEMPLATE, "seed"), nullptr);
    // Counts only mutated templates that parse. The final sum takes 300 random plus 3000 mutated
    // inputs and subtracts this count, so it expects all the random ones to be refused, each
    // refusal to log exactly one error, and Exercise to log none.
    int parsed = 0;
    for (int i = 0; i < 300; ++i) Exercise(engine::ObjectTemplate::Parse(RandomBytes(200), "random"));
    for (int i = 0; i < 3000; ++i) {
        const auto t = engine::ObjectTemplate::Parse(Mutate(SEED_TEMPLATE), "mutated");
        parsed += t != nullptr;
        Exercise(t);
    }
    // Every refusal was reported; some mutations (spacing, values of the right kind) still parse.
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error).size(), 3300u - static_cast<std::size_t>(parsed));
    // Guards against a test that passes by refusing everything, which would leave Exercise without
    // any work.
    EXPECT_GT(parsed, 0);
}

TEST_F(TemplateRobustnessTest, GarbageFilesThroughTheLoaderNeverCrash) {
    TempResourceRoot root;
    for (int i = 0; i < 100; ++i) {
        // Each round uses a new name, so a result remembered from an earlier file cannot answer
        // for this one.
        const std::string name = "Prefab/F" + std::to_string(i);
        // Odd rounds write pure noise, which tends to fail early; even rounds write mutated valid
        // files, which can get further into a decoder.
        root.Write(name + ".json", i % 2 ? RandomBytes(300) : Mutate(SEED_TEMPLATE));
        root.Write(name + ".png", i % 2 ? RandomBytes(300) : Mutate(TinyPng()));
        root.Write(name + ".wav", i % 2 ? RandomBytes(300) : Mutate(Wav(2, 8000, 16, 64)));
        Exercise(engine::Resources::LoadTemplate(name));
        if (const auto s = engine::Resources::LoadSprite(name)) {
            // A decoded sprite has four bytes per pixel, whatever the file claimed. The cast makes
            // the multiplication use size_t instead of int.
            EXPECT_EQ(s->pixels.size(), static_cast<std::size_t>(s->width) * s->height * 4);
        }
        if (const auto a = engine::Resources::LoadAudio(name)) {
            // Samples must form whole frames: with 2 channels of 16 bits, a frame is 4 bytes and
            // the size must divide by 4.
            EXPECT_EQ(a->samples.size() % static_cast<std::size_t>(a->channels * a->bitsPerSample / 8), 0u);
            EXPECT_GE(a->lengthSeconds, 0.0);
        }
    }
}

// Calls the decoders directly, without files or the loader, which makes many more rounds
// affordable.
TEST_F(TemplateRobustnessTest, MutatedSpritesAndClipsNeverCrash) {
    const std::string png = TinyPng();
    const std::string wav = Wav(1, 8000, 16, 200);
    for (int i = 0; i < 2000; ++i) {
        if (const auto s = engine::Sprite::DecodePng(Mutate(png), "m.png")) {
            EXPECT_EQ(s->pixels.size(), static_cast<std::size_t>(s->width) * s->height * 4);
        }
        if (const auto a = engine::AudioClip::ParseWav(Mutate(wav), "m.wav")) {
            EXPECT_LE(a->samples.size(), wav.size());
        }
    }
}

}  // namespace
}  // namespace winery::test
