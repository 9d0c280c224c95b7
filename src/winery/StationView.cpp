/*
 * Keeps a count of arrived barrels, curCount, apart from the model station's own count. It starts
 * from the model, grows by one in AddWine without touching the model, and shrinks in ReduceWine
 * together with it. Both methods end in Refresh, which redraws the label and the barrel models.
 */
#include "winery/StationView.h"

#include <algorithm>

#include "core/StringFormat.h"
#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/widgets/Graphic.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"
#include "winery/StationInfo.h"

namespace winery {

StationView::StationView(engine::GameObject* _go, MachineGroupView* _groupView, int _stationID)
    : go(_go), groupView(_groupView), stationID(_stationID) {
    txtNum = Util::GetChildControl<engine::Text>(go, "Text (TMP)");
    barrelParent = Util::GetChildControl<engine::GameObject>(go, "Barrels");
    if (barrelParent) {
        animBarrel = barrelParent->GetComponent<engine::Animator>();
        for (engine::Transform* child : barrelParent->transform().Children()) barrelList.push_back(child->gameObject());
    }
    BindStation();
    curCount = stationInfo ? std::max(0, stationInfo->CurWineCount()) : 0;
    ShowBarrel(curCount);
    Refresh();
}

// The group may get its station after this view is made, so Refresh calls this again until a
// station is found; a bound station is never looked up anew.
void StationView::BindStation() {
    if (!stationInfo && groupView && groupView->m_group) stationInfo = groupView->m_group->GetStation(stationID);
}

void StationView::ShowBarrel(int count) {
    for (std::size_t i = 0; i < barrelList.size(); ++i)
        if (barrelList[i]) barrelList[i]->SetActive(static_cast<int>(i) < count);
    if (animBarrel) animBarrel->SetTrigger("Add");
}

void StationView::Refresh() {
    BindStation();
    if (!stationInfo) {
        ShowBarrel(curCount);
        return;
    }
    if (txtNum) txtNum->SetText(Format("{0}/{1}", curCount, stationInfo->maxCount));
    ShowBarrel(curCount);
}

void StationView::AddWine() {
    ++curCount;
    ShowBarrel(curCount);
    Refresh();
}

void StationView::ReduceWine(int count, int& taken) {
    // With curCount 3 and count 5, taken becomes 3; a negative count gives 0. The inner max keeps
    // the upper bound at 0 or more, because std::clamp needs bounds in order.
    taken = std::clamp(count, 0, std::max(0, curCount));
    curCount -= taken;
    lastServed = engine::Time::GameTime();
    if (stationInfo) stationInfo->ReduceWine(taken);
    Refresh();
}

}  // namespace winery
