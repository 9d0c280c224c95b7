// The cheat panel sets the cash balance to a typed number, rounded as every balance is;
// text that is no usable amount leaves the balance and its saved text alone.
#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "model/CurrencyMgr.h"
#include "screens/CheatBtnProxy.h"
#include "screens/CheatWindow.h"
#include "support/WorldTest.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

// Drives the cheat panel through its own widgets: text goes into the input field, the set button
// is clicked, and the result is read both from CurrencyMgr and from the text saved under "Gold".
// The fixture opens the window before each test and keeps the pointer that Type() works through.
// The last test needs no panel: it puts a CheatBtnProxy on a bare object and watches its count
// expire as time is advanced.
class CheatWindowTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIRootTwoD::Create();
        CurrencyMgr::Instance().Init();
        WindowMgr::Instance().OpenWindow<CheatWindow>();
        Advance(0.5);
        cheat = CheatWindow::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so Type() can use these
        // pointers unchecked.
        ASSERT_NE(cheat, nullptr);
        ASSERT_NE(cheat->inputField, nullptr);
        ASSERT_NE(cheat->btnSet, nullptr);
    }
    // The assertion leaves only this helper, not the calling test, so after a failed click the
    // caller's checks still run.
    void Type(const std::string& text) {
        cheat->inputField->SetText(text);
        ASSERT_TRUE(cheat->btnSet->Click());
    }
    CheatWindow* cheat = nullptr;
};

TEST_F(CheatWindowTest, SetsTheBalanceToTheTypedNumberRoundedLikeGold) {
    // Halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4 and -7.5 gives -8. Surrounding
    // blanks and exponents are accepted.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1234.6", "1235"}, {"2.5", "2"}, {"3.5", "4"}, {" 42 ", "42"}, {"-7.5", "-8"}, {"1e6", "1000000"}, {"0", "0"}};
    for (const auto& [typed, saved] : cases) {
        SCOPED_TRACE(typed);
        Type(typed);
        EXPECT_EQ(LocalSave::GetString("Gold", ""), saved);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), std::stod(saved));
    }
}

TEST_F(CheatWindowTest, TextThatIsNoAmountChangesNothing) {
    // Starts from a balance other than 0, so a refused text cannot be mistaken for one read as
    // zero.
    Type("77");
    // "12abc" and "1,000" begin with digits, so reading only the leading number would let them
    // through. 1e999 is beyond the range of a double, while 1e301 fits one and is still refused.
    const std::vector<std::string> refused = {"",    "abc",  "12abc", "1,000", "nan",    "NaN",
                                              "inf", "-inf", "1e999", "1e301", "-1e301", "0x10"};
    for (const std::string& typed : refused) {
        SCOPED_TRACE(typed);
        Type(typed);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 77);
        EXPECT_EQ(LocalSave::GetString("Gold", ""), "77");
    }
    // The largest amount accepted still saves as a whole number that reads back.
    Type("1e300");
    // Loads the balance from the save again, so the check covers the stored text and not just the
    // number in memory.
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1e300);
}

TEST_F(CheatWindowTest, CloseButtonClosesThePanel) {
    ASSERT_TRUE(cheat->btnClose->Click());
    Advance(0.5);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("CheatWindow"));
}

TEST_F(CheatWindowTest, TapCounterAddsItsButtonAndClearsACountAfterItsResetTime) {
    engine::GameObject* go = engine::GameObject::Create("cheatTap");
    auto* proxy = go->AddComponent<CheatBtnProxy>();
    ASSERT_NE(proxy->btnClick, nullptr);
    EXPECT_EQ(go->GetComponent<engine::Button>(), proxy->btnClick);
    EXPECT_TRUE(proxy->btnClick->Click());
    EXPECT_EQ(proxy->clickCount, 0) << "a tap counts nothing";
    proxy->clickCount = 3;
    // The count is still there after 1.4 seconds and gone by 1.6, so the reset time lies between
    // the two.
    Advance(1.4);
    EXPECT_EQ(proxy->clickCount, 3);
    Advance(0.2);
    EXPECT_EQ(proxy->clickCount, 0);
    EXPECT_EQ(proxy->curTime, 0.0f);
}

}  // namespace
}  // namespace winery::test
