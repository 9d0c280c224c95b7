// The developer menu: off unless switched on; F1 opens it, its buttons reach the screens
// the game never opens and load the two tables start-up leaves out; the runner's "dev"
// command does the same and is refused without --dev.
#include <gtest/gtest.h>

#include "model/CurrencyMgr.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "progression/ShopMgr.h"
#include "progression/SignMgr.h"
#include "progression/TaskMgr.h"
#include "refdata/RefDataMgr.h"
#include "screens/DevMenu.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

using Names = std::vector<std::string>;

// Checks the developer menu at two levels. The fixture tests call DevMenu directly, or press F1
// and click the buttons of DevMenuWindow, then look at WindowMgr and the managers the tables fill.
// The last test sends one script of commands to the game twice, without and with --dev, and
// compares the answers. Within the fixture the menu stays off until a test calls
// DevMenu::Enable(), so that call has to come before the first key press or request.
class DevMenuTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIRootTwoD::Create();
        CurrencyMgr::Instance().Init();
        RefDataMgr::Instance().InitBasic();
        ShopMgr::Instance().Init();
        TaskMgr::Instance().Init();
        SignMgr::Instance().Init();
    }
    // The key is held for one step so that a frame sees it go down, then released so that the next
    // call counts as a new press. The half second afterwards lets the window finish opening or
    // closing.
    void PressF1() {
        engine::Input::InjectKeyDown(DevMenu::KEY_F1);
        Step();
        engine::Input::InjectKeyUp(DevMenu::KEY_F1);
        Advance(0.5);
    }
    bool IsOpen(const char* name) { return WindowMgr::Instance().IsOpen(name); }
};

TEST_F(DevMenuTest, OffItDoesNothingAndRefusesEveryRequest) {
    // With the menu off the key press must leave no window behind, and no DevMenuKey object may
    // exist in the scene to listen for it.
    PressF1();
    EXPECT_TRUE(WindowMgr::Instance().openList.empty());
    EXPECT_EQ(engine::Scene::Active().FindObjectOfType<DevMenuKey>(), nullptr);
    std::string error;
    // A refusal has to explain itself: the call returns false and also fills the error text.
    EXPECT_FALSE(DevMenu::Open("ShopWindow", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DevMenu::Load("sign", error));
    EXPECT_TRUE(SignMgr::Instance().signInfoList.empty());
}

TEST_F(DevMenuTest, F1OpensTheMenuAndItsButtonsReachEveryScreen) {
    DevMenu::Enable();
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"btnCheat", "CheatWindow"}, {"btnMain", "MainWindow"}, {"btnShop", "ShopWindow"}, {"btnSign", "SignWindow"}};
    for (const auto& [button, window] : buttons) {
        SCOPED_TRACE(button);
        // The menu closes itself when one of these buttons is used, so each round opens it afresh
        // and fetches the window pointer again.
        PressF1();
        ASSERT_TRUE(IsOpen("DevMenuWindow"));
        DevMenuWindow* menu = DevMenuWindow::Instance();
        // Stays null if a row names a button that has no branch below, which the assertion then
        // catches.
        engine::Button* b = nullptr;
        if (button == "btnCheat") b = menu->btnCheat;
        if (button == "btnMain") b = menu->btnMain;
        if (button == "btnShop") b = menu->btnShop;
        if (button == "btnSign") b = menu->btnSign;
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->Click());
        Advance(0.5);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen(window));
        EXPECT_FALSE(IsOpen("DevMenuWindow")) << "the menu steps aside";
        // Closes the opened screen so that the next round does not start with it still on display.
        WindowMgr::Instance().CloseWindow(window);
        Advance(0.5);
    }
    // The loop ends with the menu closed, so the first press opens it and the second closes it.
    PressF1();
    PressF1();
    EXPECT_FALSE(IsOpen("DevMenuWindow")) << "F1 again closes it";
}

TEST_F(DevMenuTest, LoadButtonsFillTheSignInAndTheTasks) {
    DevMenu::Enable();
    PressF1();
    DevMenuWindow* menu = DevMenuWindow::Instance();
    ASSERT_TRUE(menu->btnLoadSign->Click());
    // Loading also works out the state of the rows: with nothing signed yet, the first day is
    // ready to be signed.
    EXPECT_EQ(SignMgr::Instance().signInfoList.size(), 7u);
    EXPECT_EQ(SignMgr::Instance().signInfoList[0].signState, SignState::CanSign);
    ASSERT_TRUE(menu->btnLoadTask->Click());
    EXPECT_EQ(TaskMgr::Instance().taskInfoList.size(), 5u);
    EXPECT_EQ(menu->txtStatus->GetText(), "Loaded the task table");
    // Loading again replaces the rows instead of adding to them.
    ASSERT_TRUE(menu->btnLoadSign->Click());
    // Still 7 rows and not 14. Unlike the screen buttons, the load buttons leave the menu open.
    EXPECT_EQ(SignMgr::Instance().signInfoList.size(), 7u);
    EXPECT_TRUE(IsOpen("DevMenuWindow"));
}

TEST_F(DevMenuTest, UnknownScreensAndTablesAreRefused) {
    DevMenu::Enable();
    std::string error;
    EXPECT_FALSE(DevMenu::Open("BattleWindowX", error));
    // The error repeats the rejected name, so whoever sent the request can see which part was
    // wrong.
    EXPECT_NE(error.find("BattleWindowX"), std::string::npos);
    EXPECT_FALSE(DevMenu::Load("grape", error));
    EXPECT_NE(error.find("grape"), std::string::npos);
    EXPECT_TRUE(WindowMgr::Instance().openList.empty());
}

// The start-up: what the runner reports with and without the menu.
TEST(DevMenuEndToEnd, RunnerCommandNeedsDevAndReachesTheScreensAndTables) {
    // Answers come back in the order of these lines, so answers[2] belongs to the ShopWindow
    // request and answers[4] to the state taken after the sign-in load.
    const std::vector<std::string> lines = {R"({"cmd":"advance","seconds":4})",
                                            R"({"cmd":"state"})",
                                            R"({"cmd":"dev","open":"ShopWindow"})",
                                            R"({"cmd":"dev","load":"sign"})",
                                            R"({"cmd":"state"})",
                                            R"({"cmd":"dev","open":"Nowhere"})",
                                            R"({"cmd":"dev"})"};
    // Each run gets its own directory and save file, so nothing stored by the first can show up in
    // the second.
    TempDir off;
    const WineryRun plain = RunWinery({"--store", off.File("save.db")}, lines);
    ASSERT_EQ(plain.answers.size(), lines.size()) << plain.stderrText;
    const auto& start = plain.answers[1];
    EXPECT_TRUE(start["tasks"].empty()) << "start-up loads no task table";
    EXPECT_TRUE(start["sign"]["days"].empty()) << "start-up loads no sign-in table";
    EXPECT_EQ(start["shop"]["items"].size(), 6u);
    EXPECT_EQ(start["shop"]["items"][0]["state"], "Lock");
    EXPECT_EQ(start["settings"]["OpenMusic"], true);
    EXPECT_EQ(plain.answers[2]["ok"], false);
    EXPECT_EQ(plain.answers[3]["ok"], false);
    // The refused load must also have had no effect, which the second state snapshot shows.
    EXPECT_TRUE(plain.answers[4]["sign"]["days"].empty());

    TempDir on;
    const WineryRun dev = RunWinery({"--dev", "--store", on.File("save.db")}, lines);
    ASSERT_EQ(dev.answers.size(), lines.size()) << dev.stderrText;
    EXPECT_EQ(dev.answers[2]["ok"], true);
    // The answer to a successful open lists the open windows, so no separate state command is
    // needed here.
    EXPECT_NE(std::find(dev.answers[2]["openWindows"].begin(), dev.answers[2]["openWindows"].end(), "ShopWindow"),
              dev.answers[2]["openWindows"].end());
    EXPECT_EQ(dev.answers[3]["ok"], true);
    const auto& sign = dev.answers[4]["sign"];
    ASSERT_EQ(sign["days"].size(), 7u);
    // On a fresh save only the first day can be signed; the second is locked until later, and
    // signDay still stands at 0.
    EXPECT_EQ(sign["days"][0]["state"], "CanSign");
    EXPECT_EQ(sign["days"][1]["state"], "SignLock");
    EXPECT_EQ(sign["signDay"], 0);
    // Even with --dev, an unknown window name is refused, and so is a command with neither "open"
    // nor "load".
    EXPECT_EQ(dev.answers[5]["ok"], false);
    EXPECT_EQ(dev.answers[6]["ok"], false);
}

}  // namespace
}  // namespace winery::test
