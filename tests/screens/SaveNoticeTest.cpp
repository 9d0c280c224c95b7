#include "screens/SaveNotice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/FaultVfs.h"
#include "engine/storage/KeyValueStore.h"
#include "support/InProcessGame.h"
#include "support/RunWinery.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery {
namespace {

using nlohmann::json;

class SaveNoticeTest : public test::InProcessGameTest {
protected:
    json Save() { return Do(R"({"cmd":"state"})")["save"]; }
};

// The game plays on a disk that fills up: the strip says so while the writes are refused and
// goes with the first write that lands once space returns. One strip, no pile of tips.
TEST_F(SaveNoticeTest, AFullDiskIsShownUntilSavingWorksAgain) {
    engine::FaultVfs::Install();
    const test::TempDir dir;
    Boot();
    Do(R"({"cmd":"advance","seconds":3.5})");
    const std::string path = dir.File("save.db");
    engine::Storage::Install(engine::Storage::Open(path));
    Do(R"({"cmd":"advance","seconds":2})");
    EXPECT_EQ(Save(), json({{"problem", "none"}, {"notice", ""}}));

    // Room for the main file alone: even an emptied log leaves no space for a write.
    engine::FaultVfs::SetCapacity(static_cast<std::int64_t>(std::filesystem::file_size(path)));
    Do(R"({"cmd":"advance","seconds":20})");
    EXPECT_EQ(Save(), json({{"problem", "storageFull"}, {"notice", "Storage is full: progress is not saved"}}));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MsgTipWindow"));
    int strips = 0;
    for (engine::Transform* t : UIRootTwoD::Instance()->systemCanvas->transform().Children())
        strips += t->gameObject()->Name() == "SaveNotice";
    EXPECT_EQ(strips, 1);

    engine::FaultVfs::SetCapacity(-1);
    Do(R"({"cmd":"advance","seconds":5})");
    EXPECT_EQ(Save(), json({{"problem", "none"}, {"notice", ""}}));
    engine::FaultVfs::Uninstall();
}

// The browser reports a tab that does not own the save; the strip shows while it says so.
TEST_F(SaveNoticeTest, TheOtherWindowNoticeFollowsThePlatformsWord) {
    Boot();
    Do(R"({"cmd":"advance","seconds":3.5})");
    engine::Storage::SetPlatformProblem(engine::SaveProblem::OpenElsewhere);
    Do(R"({"cmd":"advance","seconds":0.1})");
    EXPECT_EQ(Save(), json({{"problem", "openElsewhere"}, {"notice", "Winery is already open in another window"}}));
    engine::Storage::SetPlatformProblem(engine::SaveProblem::None);
    Do(R"({"cmd":"advance","seconds":0.1})");
    EXPECT_EQ(Save(), json({{"problem", "none"}, {"notice", ""}}));
}

}  // namespace
}  // namespace winery
