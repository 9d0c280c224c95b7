/*
 * Checks sound playback, mixing and the game's sound component with no output device set. Results
 * are read back from the source itself, from the mixer's count of active voices, or from samples
 * rendered by hand. The mixer is static and outlives a test, so the fixture stops its voices on
 * both sides of one. Time moves in two ways: whole frames through Step and Advance, or the clock
 * alone through Time::BeginFrame.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include "core/SoundMgr.h"
#include "engine/time/Time.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

// A clip of `seconds` at 1000 Hz, mono 16-bit, every sample at `level`.
std::shared_ptr<engine::AudioClip> FlatClip(double seconds, std::int16_t level) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->channels = 1;
    clip->sampleRate = 1000;
    clip->bitsPerSample = 16;
    clip->lengthSeconds = seconds;
    const int n = static_cast<int>(seconds * 1000);
    for (int i = 0; i < n; ++i) {
        // Samples are stored as bytes, low byte first: a level of 16384 (0x4000) becomes 0x00,
        // 0x40.
        clip->samples.push_back(static_cast<std::uint8_t>(level & 0xff));
        clip->samples.push_back(static_cast<std::uint8_t>((level >> 8) & 0xff));
    }
    return clip;
}

class AudioTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::AudioMixer::SetDevice(nullptr);
        engine::AudioMixer::StopAll();
    }
    void TearDown() override {
        // Voices are stopped while the world still exists, before the base class takes it down.
        engine::AudioMixer::StopAll();
        WorldTest::TearDown();
    }
    SoundMgr* Sound() {
        auto* go = engine::GameObject::Create("Launch");
        auto* s = go->AddComponent<SoundMgr>();
        Step();
        return s;
    }
};

TEST_F(AudioTest, SilentPlaybackEndsAfterTheClipAndLoopsWhenAsked) {
    auto* src = engine::GameObject::Create("src")->AddComponent<engine::AudioSource>();
    src->clip = FlatClip(1.0, 1000);
    src->Play();
    Advance(0.5);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 0.5, 0.03);
    // 1.1 s have now passed on a 1 s clip, so a source that does not loop has ended by itself.
    Advance(0.6);
    EXPECT_FALSE(src->IsPlaying());
    src->loop = true;
    src->Play();
    Advance(3.3);
    EXPECT_TRUE(src->IsPlaying());
    // Three whole loops and 0.3 s of the fourth; the tolerance leaves room for frame steps.
    EXPECT_NEAR(src->Time(), 0.3, 0.03);
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->IsPlaying()) << "a disabled source falls silent";
}

TEST_F(AudioTest, TheMixerAddsVoicesScaledByVolume) {
    auto* src = engine::GameObject::Create("src")->AddComponent<engine::AudioSource>();
    src->SetVolume(0.5f);
    src->PlayOneShot(FlatClip(0.01, 16384));
    src->PlayOneShot(FlatClip(0.01, 8192), 2.0f);
    // Four stereo frames, left and right interleaved, hence eight floats.
    float out[8];
    engine::AudioMixer::Render(out, 4);  // mixer rate 44100 against 1000 Hz clips: stays on frame 0
    // A 16-bit level counts as a fraction of 32768: 16384 is 0.5 and 8192 is 0.25. With the source
    // at 0.5 and the second shot doubled, the sum is 0.25 + 0.25 = 0.5.
    EXPECT_NEAR(out[0], 0.5f * 0.5f + 0.25f * 0.5f * 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(out[0], out[1]) << "mono feeds both channels";
    src->SetVolume(7.0f);
    EXPECT_EQ(src->Volume(), 1.0f);
}

// The same name is held back after 0.05 s but plays again after 0.15 s, so the guard's interval
// lies between the two.
TEST_F(AudioTest, PlaySoundIsGuardedPerNameOnGameTime) {
    SoundMgr* sound = Sound();
    ASSERT_NE(sound->soundSource, nullptr);
    EXPECT_EQ(sound->gameObject()->transform().Find("musicBg")->gameObject()->GetComponent<engine::AudioSource>(),
              sound->bgSource);
    struct Case {
        float gap;
        int plays;
    };
    for (const Case c : {Case{0.05f, 1}, Case{0.15f, 2}}) {
        engine::AudioMixer::StopAll();
        // The clock runs on between cases: without this the second case's first call would come
        // 0.05 s after the last recorded play and be held back.
        sound->playRecord.clear();
        sound->PlaySound("coin");
        engine::Time::BeginFrame(c.gap);
        sound->PlaySound("coin");
        EXPECT_EQ(engine::AudioMixer::ActiveVoices(), c.plays) << c.gap;
    }
    // A throttled call does not move the record: calls every 0.05 s play every other time.
    engine::AudioMixer::StopAll();
    sound->playRecord.clear();
    engine::Time::Reset();
    int plays = 0;
    for (int i = 0; i < 6; ++i) {
        const int before = engine::AudioMixer::ActiveVoices();
        sound->PlaySound("click");
        // Counting the change around a single call keeps voices from earlier calls out of the sum.
        plays += engine::AudioMixer::ActiveVoices() - before;
        engine::Time::BeginFrame(0.05f);
    }
    // Calls fall at 0, 0.05 … 0.25 s and those at 0, 0.1 and 0.2 play. If a held-back call renewed
    // the record, the first would be the only one to play.
    EXPECT_EQ(plays, 3);
    sound->PlaySound("levelup");  // another name is never blocked
    EXPECT_EQ(sound->playRecord.size(), 2u);
}

TEST_F(AudioTest, MusicLoopsAndItsVolumeCanBeClosed) {
    SoundMgr* sound = Sound();
    sound->PlayMusic("bgm");
    EXPECT_TRUE(sound->bgSource->IsPlaying());
    EXPECT_NEAR(sound->GetMusicLength(), 9.6, 0.01);
    sound->SetMusicVol(0.8f, true);
    // The closed flag overrides the level passed with it; opening again applies the 0.8.
    EXPECT_EQ(sound->bgSource->Volume(), 0.0f);
    sound->SetMusicVol(0.8f, false);
    EXPECT_FLOAT_EQ(sound->bgSource->Volume(), 0.8f);
    sound->PlayMusic("no_such_track");
    EXPECT_TRUE(Logs().Contains("Failed Load_Music from Sound/no_such_track"));
    EXPECT_TRUE(sound->bgSource->IsPlaying()) << "a missing track leaves the music as it was";
}

}  // namespace
}  // namespace winery
