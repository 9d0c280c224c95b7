// The one host of the game's stepped routines. Lives on the launch object for the whole
// run; routines resume on the main thread between frames.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/routine/Routine.h"

namespace winery {

class CoDelegator : public SingletonComponent<CoDelegator> {
public:
    // Starts `routine` on the host (its first step runs now); the handle can be awaited or stopped.
    static engine::RoutineHandle Coroutine(engine::Routine routine, std::string name = {});
    // Stops the routine behind the handle; its remaining steps never run.
    static void StopCoroutineEx(engine::RoutineHandle handle);
    // Stops the routines started under `name`.
    static void StopCoroutineEx(const std::string& name);

    engine::RoutineRunner& Runner() { return m_runner; }

private:
    engine::RoutineRunner m_runner;
};

}  // namespace winery
