// A building's name plate shows its badge exactly while its sheet has a level the player can
// buy: none without cash, all three with plenty, and none on a building whose every stat is
// at its maximum, whatever the cash; and the badges on the plates follow those changes on the
// next frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "model/CurrencyMgr.h"
#include "screens/BuildingLabels.h"
#include "support/InProcessGame.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery::test {
namespace {

class BuildingLabelsTest : public InProcessGameTest {};

TEST_F(BuildingLabelsTest, ABadgeShowsWhileTheSheetHasALevelToBuy) {
    Boot();
    Do(R"({"cmd":"advance","seconds":5})");
    const char* const tags[] = {"Grape", "Machine", "Office"};
    CurrencyMgr::Instance().SetGold(0);
    for (const char* tag : tags) EXPECT_FALSE(BuildingLabels::HasAffordableUpgrade(tag)) << tag << " without cash";
    CurrencyMgr::Instance().SetGold(1e9);
    for (const char* tag : tags) EXPECT_TRUE(BuildingLabels::HasAffordableUpgrade(tag)) << tag << " with cash";
    for (auto& [type, data] : OfficeMgr::Existing()->GetOfficeGroup(0)->dataDic)
        if (data->ref) data->SetLv(data->ref->MaxLv);
    EXPECT_FALSE(BuildingLabels::HasAffordableUpgrade("Office")) << "every stat at its maximum";
    EXPECT_FALSE(BuildingLabels::HasAffordableUpgrade("Helicopter")) << "not a building with a sheet";
}

// The badges follow the messages that change what they show (the cash, a level bought), on
// the next frame, not only at the once-a-second check.
TEST_F(BuildingLabelsTest, TheBadgesFollowTheCashAndTheLevelsOnTheNextFrame) {
    Boot();
    Do(R"({"cmd":"advance","seconds":5})");
    auto* labels = engine::Scene::Active().FindObjectOfType<BuildingLabels>();
    ASSERT_NE(labels, nullptr);
    auto badge = [&](const std::string& tag) {
        engine::Transform* t = labels->transform().Find("Badge_" + tag);
        return t && t->gameObject()->ActiveSelf();
    };
    const char* const tags[] = {"Grape", "Machine", "Office"};
    CurrencyMgr::Instance().SetGold(1e9);
    Do(R"({"cmd":"frames","n":1})");
    for (const char* tag : tags) EXPECT_TRUE(badge(tag)) << tag << " with cash";
    CurrencyMgr::Instance().SetGold(0);
    Do(R"({"cmd":"frames","n":1})");
    for (const char* tag : tags) EXPECT_FALSE(badge(tag)) << tag << " without cash";
    CurrencyMgr::Instance().SetGold(1e9);
    Do(R"({"cmd":"frames","n":1})");
    // The office's last levels bought (free, so the cash stays): its sheet has nothing left.
    for (auto& [type, data] : OfficeMgr::Existing()->GetOfficeGroup(0)->dataDic)
        if (data->ref) {
            data->SetLv(data->ref->MaxLv - 1);
            data->LvUp(true);
        }
    Do(R"({"cmd":"frames","n":1})");
    EXPECT_FALSE(badge("Office")) << "every stat at its maximum";
    EXPECT_TRUE(badge("Machine"));
}

}  // namespace
}  // namespace winery::test
