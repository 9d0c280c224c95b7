/*
 * Plays rewarded videos through the ad service and records their callbacks in a journal, then
 * checks analytics events and the loading of bundle settings. The fixture builds on the world
 * fixture, so each test starts from a reset service in ready mode and moves play on by running
 * frames. The ad tests compare the journal as a whole, which checks the order of the callbacks as
 * well as their presence. The analytics tests write to a temporary folder and read the file back
 * line by line.
 */
#include "sdk/AdService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sdk/Analytics.h"
#include "engine/resources/Resources.h"
#include "sdk/BundleSettings.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"

namespace sdk {
namespace {

class AdServiceTest : public winery::test::WorldTest {
protected:
    std::vector<std::string> journal;
    RewardedRequest request;
    // The base SetUp must run first, as it resets the world and the ad service. The callbacks
    // capture the fixture itself, so the request must not be used after the test ends.
    void SetUp() override {
        WorldTest::SetUp();
        request.placement = "MachineUp";
        request.onDisplayed = [this](const std::string&) { journal.push_back("displayed"); };
        request.onHidden = [this](const std::string&) { journal.push_back("hidden"); };
        request.onFailed = [this](const std::string&, int code) { journal.push_back("failed " + std::to_string(code)); };
        request.onReward = [this](const std::string&, const Reward& r) { journal.push_back("reward " + r.ToString()); };
    }
};

TEST_F(AdServiceTest, AVideoPlaysForItsLengthThenRewardsAndCloses) {
    AdService::Initialize(AdMode::Ready, 3.0);
    ASSERT_TRUE(AdService::IsRewardedReady());
    AdService::ShowRewarded(request);
    EXPECT_TRUE(journal.empty()) << "callbacks never run inside the show call";
    EXPECT_FALSE(AdService::IsRewardedReady()) << "one video at a time";
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{"displayed"});
    // This is 174 frames on top of the one already stepped. Of the 3 s, 0.1 s is left, or about
    // 0.083 s if the first frame counts too, and the tolerance of 0.02 admits both.
    Advance(2.9);
    ASSERT_TRUE(AdService::Current());
    EXPECT_NEAR(AdService::Current()->secondsLeft, 0.1, 0.02);
    // Twelve more frames make 187 in all, about 3.12 s, which is past the video's length.
    Advance(0.2);
    EXPECT_EQ(journal, (std::vector<std::string>{"displayed", "reward Reward:1", "hidden"}));
    EXPECT_FALSE(AdService::Current());
    EXPECT_EQ(AdService::Calls(), std::vector<std::string>{"rewarded:MachineUp"});
}

// Needs no Initialize of its own: the world reset has already put the service in ready mode.
TEST_F(AdServiceTest, ClosingEarlyGrantsNothing) {
    AdService::ShowRewarded(request);
    Advance(1);
    // The first seconds of a video cannot be closed.
    EXPECT_FALSE(AdService::Current()->canClose);
    EXPECT_FALSE(AdService::CloseEarly());
    Advance(1.5);
    EXPECT_TRUE(AdService::Current()->canClose);
    EXPECT_TRUE(AdService::CloseEarly());
    EXPECT_FALSE(AdService::Current());
    // Leaves ample time for a late reward to show up in the journal if closing had not cancelled
    // it.
    Advance(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"displayed", "hidden"}));
}

// Instant runs through all three callbacks within one frame. Fail claims to be ready and fails
// only when shown, while Unready says so beforehand and still answers a show call with the failure
// callback, so a caller is not left waiting.
TEST_F(AdServiceTest, ModesForTests) {
    struct Case {
        AdMode mode;
        bool ready;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {AdMode::Instant, true, {"displayed", "reward Reward:1", "hidden"}},
        {AdMode::Fail, true, {"failed 204"}},
        {AdMode::Unready, false, {"failed 204"}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the callbacks of the case before must go first.
        journal.clear();
        AdService::Initialize(c.mode);
        EXPECT_EQ(AdService::IsRewardedReady(), c.ready);
        AdService::ShowRewarded(request);
        Step();
        EXPECT_EQ(journal, c.after);
    }
}

TEST_F(AdServiceTest, AnalyticsEventsAreKeptAndAppendedAsJsonLines) {
    winery::test::TempDir dir;
    const std::string file = dir.File("analytics.jsonl");
    Analytics::Open(file);
    Analytics::DesignEvent("ad_MachineUp_BtnDisplay");
    Analytics::AdEvent("clicked", "RewardedVideo", AdService::NETWORK_NAME, "ad_Total_Reward_Click");
    Analytics::CustomEvent("WinePrice:3-20", nullptr);
    ASSERT_EQ(Analytics::Events().size(), 3u);
    EXPECT_EQ(Analytics::Events()[0]["id"], "ad_MachineUp_BtnDisplay");
    // The journal has not been closed here, so each event must have reached the file by the time
    // its call returns.
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["placement"], "ad_Total_Reward_Click");
    EXPECT_EQ(lines[2]["name"], "WinePrice:3-20");
    // The event was sent with null properties, yet its line must hold an object.
    EXPECT_TRUE(lines[2]["properties"].is_object());
}

// A day of play sends tens of thousands of events: memory keeps the newest, the file all.
TEST_F(AdServiceTest, AnalyticsMemoryKeepsTheNewestEventsAndTheFileKeepsAll) {
    winery::test::TempDir dir;
    const std::string file = dir.File("analytics.jsonl");
    Analytics::Open(file);
    // Five more than memory holds, so e0 to e4 are dropped and e5 becomes the oldest one kept.
    const std::size_t total = Analytics::MEMORY_CAP + 5;
    for (std::size_t i = 0; i < total; ++i) Analytics::DesignEvent("e" + std::to_string(i));
    ASSERT_EQ(Analytics::Events().size(), Analytics::MEMORY_CAP);
    EXPECT_EQ(Analytics::DroppedCount(), 5u);
    EXPECT_EQ(Analytics::Events().front()["id"], "e5");
    EXPECT_EQ(Analytics::Events().back()["id"], "e" + std::to_string(total - 1));
    std::ifstream in(file);
    std::size_t lines = 0;
    for (std::string l; std::getline(in, l);) ++lines;
    EXPECT_EQ(lines, total);
}

// Weeks of play: the journal starts afresh at its limit, keeping the file before it, and no
// event is cut in two.
TEST_F(AdServiceTest, TheAnalyticsJournalIsRotatedAtItsSize) {
    winery::test::TempDir dir;
    const std::string file = dir.File("analytics.jsonl");
    const std::string old = dir.File("analytics.1.jsonl");
    Analytics::Open(file);
    // The padding makes each event longer than 1000 bytes, so 3000 of them write over 3 MB in
    // total.
    const nlohmann::json big = {{"pad", std::string(1000, 'p')}};
    for (int i = 0; i < 3000; ++i) Analytics::CustomEvent("e" + std::to_string(i), big);
    EXPECT_LE(std::filesystem::file_size(file), Analytics::MAX_FILE_BYTES);
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(old), Analytics::MAX_FILE_BYTES);
    std::string last;
    // The older file is read first, so the last name parsed is that of the newest event. A line
    // cut in two would make the parse throw and fail the test.
    for (const std::string& path : {old, file}) {
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) last = nlohmann::json::parse(l)["name"];
    }
    EXPECT_EQ(last, "e2999");
    // A run that starts on a full journal starts it afresh at its first event.
    Analytics::Open(file);
    Analytics::DesignEvent("next run");
    EXPECT_LE(std::filesystem::file_size(file), Analytics::MAX_FILE_BYTES);
}

TEST_F(AdServiceTest, BundleSettingsLoadFromResourcesAndRejectWrongKinds) {
    const auto settings = BundleSettings::Load();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->attributionEnabled);
    EXPECT_FALSE(settings->androidAppToken.empty());

    winery::test::TempDir dir;
    std::filesystem::create_directories(dir.File("SDKBundle"));
    // The value is a string where a boolean is expected, so the whole load must fail and not just
    // skip the setting.
    std::ofstream(dir.File("SDKBundle/Settings.json")) << R"({"analyticsEnabled":"yes"})";
    // The next test gets the real resources back, because its SetUp sets the root again.
    engine::Resources::SetRoot(dir.Path());
    EXPECT_FALSE(BundleSettings::Load());
    EXPECT_TRUE(Logs().Contains("SDKBundle settings: \"analyticsEnabled\" must be true or false"));
    EXPECT_FALSE(BundleSettings::Load("SDKBundle/Missing"));
}

}  // namespace
}  // namespace sdk
