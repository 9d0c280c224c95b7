/*
 * Keeps the two models in step with the run flag, delaying only the switch to the fast rotor and
 * cancelling that delay when the rotor is stopped or destroyed.
 */
#include "rewards/PropellerView.h"

#include "core/CoDelegator.h"
#include "core/RotateProxy.h"

namespace winery {

PropellerView::~PropellerView() {
    StopDelay();
}

void PropellerView::StopDelay() {
    if (coDelay && CoDelegator::Existing()) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void PropellerView::Run(bool _run) {
    if (_run == run) return;
    run = _run;
    if (baseModel)
        if (auto* spinner = baseModel->GetComponent<RotateProxy>()) spinner->SetEnabled(run);
    StopDelay();
    if (!run) {
        if (baseModel) baseModel->SetActive(true);
        if (runModel) runModel->SetActive(false);
        return;
    }
    coDelay = CoDelegator::Coroutine(DelayShowRun(), "PropellerView.Run");
}

engine::Routine PropellerView::DelayShowRun() {
    co_await engine::WaitSeconds{0.5};
    // The wait is over, so the handle is dropped and a later StopDelay finds nothing to stop.
    coDelay = {};
    if (baseModel) baseModel->SetActive(!run);
    if (runModel) runModel->SetActive(run);
}

}  // namespace winery
