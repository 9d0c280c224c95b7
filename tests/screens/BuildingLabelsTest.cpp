// A building's name plate shows its badge exactly while its sheet has a level the player can
// buy: none without cash, all three with plenty, and none on a building whose every stat is
// at its maximum, whatever the cash.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace winery::test
