#include "vineyard/GrapeView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "vineyard/VineyardWorld.h"

namespace winery {
namespace {

class GrapeViewTest : public test::VineyardWorld {
protected:
    static int Shown(const std::vector<GrapeItemView*>& items) {
        int n = 0;
        for (const GrapeItemView* i : items) n += i->gameObject()->ActiveSelf();
        return n;
    }
    // Regrows the vine and lets it ripen at once.
    static void Reripen(GrapeInfo* vine) {
        vine->Harvest();
        vine->SetNextHarvestTime(0);
        vine->CheckState();
        vine->RefreshView();
    }
};

TEST_F(GrapeViewTest, EveryVineHasEnoughLeavesAndBunches) {
    for (const GrapeInfo* v : Vines()) {
        EXPECT_GE(v->view.Get()->pageList.size(), 5u);
        EXPECT_GE(v->view.Get()->grapeList.size(), 5u);
    }
}

TEST_F(GrapeViewTest, ARipeVineShowsThreeToFiveLeavesAndAsManyBunchesChosenAnew) {
    GrapeInfo* vine = Vines()[0];
    std::set<int> counts;
    for (int i = 0; i < 30; ++i) {
        const GrapeView* view = vine->view.Get();
        const int leaves = Shown(view->pageList);
        EXPECT_GE(leaves, 3);
        EXPECT_LE(leaves, 5);
        EXPECT_EQ(Shown(view->grapeList), leaves);
        counts.insert(leaves);
        Reripen(vine);
    }
    EXPECT_EQ(counts.size(), 3u);
}

TEST_F(GrapeViewTest, ItemsGrowInAndVanishAtOnceWhenHarvestedMidway) {
    GrapeInfo* vine = Vines()[1];
    GrapeItemView* bunch = nullptr;
    for (GrapeItemView* b : vine->view.Get()->grapeList)
        if (b->gameObject()->ActiveSelf()) bunch = b;
    ASSERT_NE(bunch, nullptr);
    EXPECT_EQ(bunch->transform().LocalScale(), engine::Vec3::Zero());
    Step(15);
    EXPECT_GT(bunch->transform().LocalScale().x, 0);
    EXPECT_LT(bunch->transform().LocalScale().x, bunch->defaultScale.x);
    vine->Harvest();
    EXPECT_EQ(Shown(vine->view.Get()->grapeList), 0);
    EXPECT_EQ(Shown(vine->view.Get()->pageList), 0);
    EXPECT_FALSE(bunch->tweener.IsActive());
    Reripen(vine);
    Step(40);
    for (const GrapeItemView* b : vine->view.Get()->grapeList) {
        if (b->gameObject()->ActiveSelf()) {
            EXPECT_EQ(b->transform().LocalScale(), b->defaultScale);
        }
    }
}

TEST_F(GrapeViewTest, AClaimedVineKeepsShowingItsGrapesUntilPicked) {
    GrapeInfo* grape = nullptr;
    ASSERT_TRUE(Field()->CheckCanUseGrape(grape));
    grape->RefreshView();
    EXPECT_GE(Shown(grape->view.Get()->grapeList), 3);
}

// A regrowing vine's checks keep their one-second beat at a frame rate that does not divide
// the second: the part of a frame past a check counts towards the next one.
TEST_F(GrapeViewTest, ARegrowingVinesChecksKeepTheirBeatAtAnyFrameRate) {
    GrapeInfo* vine = Vines()[0];
    vine->Harvest();
    GrapeView* view = vine->view.Get();
    ASSERT_EQ(vine->state, GrapeState::Growing);
    view->curTime = 0;
    constexpr float DT = 1.0f / 12.0f;
    for (int frame = 1; frame <= 10 * 12 + 1; ++frame) {
        Step(1, DT);
        // Where in its second the beat is; a check that falls a float short of a frame's end
        // comes on the next frame, which is the same beat.
        const double played = frame * static_cast<double>(DT);
        const double off = std::fabs(view->curTime - (played - std::floor(played)));
        EXPECT_LT(std::min(off, 1 - off), 1e-3) << "frame " << frame;
    }
}

}  // namespace
}  // namespace winery
