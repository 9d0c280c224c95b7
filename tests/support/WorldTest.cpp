/*
 * Puts the process-wide state back to a known start before each test and clears the scene and
 * statics after it. Step and Advance then drive the app loop frame by frame.
 */
#include "support/WorldTest.h"

#include <cmath>

#include "core/StaticReset.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "sdk/AdService.h"
#include "sdk/Analytics.h"

namespace winery::test {

void ResetWorld() {
    // The scene goes first: its objects may point at singletons.
    engine::Scene::ResetActive();
    ResetAllStatics();
    engine::Time::Reset();
    engine::App::SetPictures(true);
    engine::App::SetVisible(true);
    engine::Clock::Install(std::make_unique<engine::ManualClock>(TEST_CLOCK_START));
    engine::Storage::Install(std::make_unique<engine::MemoryStore>());
    engine::Resources::SetRoot(WINERY_RESOURCES_DIR);
    engine::Random::Seed(1);
    engine::Log::ClearRecent();
    sdk::AdService::Initialize(sdk::AdMode::Ready);
    sdk::Analytics::Reset();
}

void WorldTest::SetUp() {
    ResetWorld();
    // The cast holds because ResetWorld has just installed a ManualClock.
    m_clock = static_cast<engine::ManualClock*>(&engine::Clock::Current());
    // Made after the reset, so the capture starts with the test's own messages.
    m_log = std::make_unique<engine::LogCapture>();
}

void WorldTest::TearDown() {
    m_log.reset();
    engine::Scene::ResetActive();
    ResetAllStatics();
}

void WorldTest::Step(int count, float delta) {
    for (int i = 0; i < count; ++i) engine::App::Tick(delta);
}

// Rounding keeps a product just below a whole number from losing a frame: 2.9 s gives 174 frames.
void WorldTest::Advance(double seconds) { Step(static_cast<int>(std::llround(seconds * 60.0))); }

}  // namespace winery::test
