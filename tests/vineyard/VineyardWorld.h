// Fixture for the vineyard tests: a fresh world with the grape table loaded, the object
// pool ready and field 0 built from the real "Grape/Grape" template, plus helpers to
// look at vines and workers and to restart the game on the same store.
#pragma once

#include <vector>

#include "core/ObjectPool.h"
#include "core/StaticReset.h"
#include "core/TimeMgr.h"
#include "engine/scene/Scene.h"
#include "progression/TutorialMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefGrape.h"
#include "support/WorldTest.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/WorkerView.h"

namespace winery::test {

class VineyardWorld : public WorldTest {
protected:
    // Loads the tables and the pool; builds the field unless told not to.
    void SetUp() override {
        WorldTest::SetUp();
        Boot();
    }

    void Boot(bool buildField = true) {
        RefDataMgr::LoadGeneric(RefGrape::cacheMap);
        ObjectPool::Instance().Init();
        if (buildField) GrapeMgr::Instance()->Init();
        // Play without the tutorial (its step stands the actors still until a battle starts).
        TutorialMgr::baseTutorialState = BaseTutorialState::None;
    }

    // Quits and starts again on the same store and clock: scene and singletons are rebuilt.
    void Restart(double awaySeconds) {
        engine::Scene::ResetActive();
        ResetAllStatics();
        Clock().Shift(awaySeconds);
        Boot();
    }

    GrapeField* Field() const { return GrapeMgr::Instance()->GetGrapeField(0); }
    std::vector<GrapeInfo*> Vines() const {
        std::vector<GrapeInfo*> out;
        for (auto& g : Field()->groupList)
            for (auto& v : g->infoList) out.push_back(v.get());
        return out;
    }
    int CountVines(GrapeState s) const {
        int n = 0;
        for (const GrapeInfo* v : Vines()) n += v->state == s;
        return n;
    }
    WorkerView* Worker(int i) const { return Field()->workersList.at(static_cast<std::size_t>(i)).Get(); }
    static std::int64_t Now() { return TimeMgr::GetTimeStamp(true); }
    // Steps single frames until `done` holds or `seconds` pass; whether it held.
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

}  // namespace winery::test
