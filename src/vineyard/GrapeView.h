// The look of one vine: a ripe vine shows a random handful of leaves and bunches that pop
// in, a regrowing one shows none; while regrowing the view asks its vine once a second
// whether it is ripe again. The vine's meshes sway gently in the wind about its foot (the
// renderer bends them, so they still settle into its static chunks). GrapeInfo attaches and
// initialises it; GrapeItemView is one leaf or bunch.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "vineyard/GrapeState.h"

namespace winery {

class GrapeInfo;

class GrapeItemView : public engine::Component {
public:
    // Hides the item, or shows it and grows it from nothing to its own scale.
    void Show(bool show);

    engine::Vec3 defaultScale{1, 1, 1};
    engine::TweenHandle tweener;
    float scaleTime = 0.5f;

protected:
    void Awake() override;
};

class GrapeView : public engine::Component {
public:
    // Collects the leaves ("Grape_page") and bunches ("Grape "), hides them and shows the vine's state.
    void Init(GrapeInfo* _info);
    // Shows the vine's state when it differs from the one last shown.
    void Refresh();
    // Hides every leaf, then every bunch.
    void HideAll();
    // Shows the same random number (minCount to maxCount) of distinct leaves and of bunches.
    void ShowGrape();
    // The state last shown.
    GrapeState State() const { return m_state; }

    GrapeInfo* grapeInfo = nullptr;
    std::vector<GrapeItemView*> pageList;
    std::vector<GrapeItemView*> grapeList;
    int minCount = 3;
    int maxCount = 5;
    float curTime = 0;
    float checkTime = 1;

protected:
    void Update() override;

private:
    GrapeState m_state = GrapeState::Growing;
};

}  // namespace winery
