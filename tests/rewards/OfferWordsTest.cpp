// The offers say what the player gets for what: a boost how long it lasts, the helicopter's
// free cash that a video pays it, the offline window what closing pays and what the video
// adds. The offers' own words stay as they are.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/widgets/Graphic.h"
#include "rewards/ADUpMgr.h"
#include "rewards/ADUpWindow.h"
#include "rewards/FlyRewardWindow.h"
#include "support/InProcessGame.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

class OfferWordsTest : public InProcessGameTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Boot();
        // A returning player's estate, which has sold before: an absence pays.
        engine::Storage::Current().SetString("0_SecondIncome", "3.5 300");
        Do(R"({"cmd":"advance","seconds":5})");
    }
    std::string Text(const std::string& path) { return Do(R"({"cmd":"inspect","path":")" + path + "\"}")["plainText"]; }
};

TEST_F(OfferWordsTest, EachOfferSaysWhatItGivesAndWhatPaysForIt) {
    ADUpWindow* boost = ADUpWindow::Instance();
    ASSERT_TRUE(boost);
    boost->OpenWindow(ADUpMgr::Instance().GetInfo(ADUpType::TruckUp));
    Do(R"({"cmd":"advance","seconds":0.5})");
    EXPECT_EQ(Text("Win_ADUpWindow/Root/bg/txtDesc"), "Get the working speed X2");
    EXPECT_EQ(Text("Win_ADUpWindow/Root/bg/txtDuration"), "for 01:30 after a short video");

    FlyRewardWindow* fly = FlyRewardWindow::Instance();
    ASSERT_TRUE(fly);
    fly->OpenWindow(FlyRewardType::Coin, 0);
    Do(R"({"cmd":"advance","seconds":0.5})");
    EXPECT_EQ(Text("Win_FlyRewardWindow/Root/bg/Title"), "Free Cash");
    EXPECT_EQ(Text("Win_FlyRewardWindow/Root/bg/txtHowPaid"), "A short video pays it");

    // Ten minutes away: the offline window offers the pay for the capped time.
    Do(R"({"cmd":"focus","value":false})");
    Do(R"({"cmd":"clock","shift":600})");
    Do(R"({"cmd":"focus","value":true})");
    Do(R"({"cmd":"advance","seconds":1})");
    const std::string paid = Text("Win_OfflineWindow/Root/bg/Gold/Text");
    ASSERT_FALSE(paid.empty());
    const std::string choice = Text("Win_OfflineWindow/Root/bg/txtChoice");
    EXPECT_EQ(choice.rfind("Close: take " + paid + "   Video: take ", 0), 0u) << choice;
}

}  // namespace
}  // namespace winery::test
