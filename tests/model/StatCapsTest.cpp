// The stat tables' highest levels against each other: a level whose effect another stat caps
// can never take effect, so no table goes past the cap. A forklift takes its load from one
// station, so a station never needs to hold more than the largest forklift load, nor can a
// forklift carry more than a station holds; a truck holds at least the largest basket, so a
// full basket always fits an empty truck.
#include <gtest/gtest.h>

#include "model/GrapeData.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefGrape.h"
#include "winery/WineryWorld.h"

namespace winery {
namespace {

class StatCapsTest : public test::WineryWorld {};

// The value a stat gives at its table's highest level.
template <class Data>
double Highest(Data* data) {
    EXPECT_NE(data, nullptr);
    if (!data || !data->ref) return 0;
    data->SetLv(data->ref->MaxLv);
    return data->GetValue();
}

TEST_F(StatCapsTest, NoTableGoesPastTheStatThatCapsIt) {
    const double station = Highest(Machine()->GetData(MachineDataType::StationCapacity));
    const double forklift = Highest(Machine()->GetData(MachineDataType::ForkliftCapacity));
    EXPECT_EQ(station, forklift) << "a station holds " << station << " barrels, a forklift carries " << forklift;

    RefDataMgr::LoadGeneric(RefGrape::cacheMap);
    GrapeData::Dic grapes;
    GrapeData::ReadTable(grapes, "caps_{0}_{1}", 0, nullptr);
    ASSERT_TRUE(grapes.count(GrapeDataType::WorkerCapacity));
    const double basket = Highest(grapes[GrapeDataType::WorkerCapacity].get());
    const double truck = Highest(Office()->GetData(OfficeDataType::TruckCapacity));
    EXPECT_LE(basket, truck) << "the largest basket does not fit an empty truck";
    EXPECT_GT(basket, 0);
}

}  // namespace
}  // namespace winery
