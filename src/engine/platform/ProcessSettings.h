// Process-wide platform settings the game fixes at start-up and the window player applies:
// vertical sync, whether the screen may dim or sleep, and a cap on the frame rate.
#pragma once

namespace engine {

struct ProcessSettings {
    // 0: no vertical sync; the frame rate is left to the platform.
    static inline int vSyncCount = 1;
    // True: the screen never dims or sleeps while the game runs.
    static inline bool screenNeverSleeps = false;
    // Frames per second at most (the battery saver sets 30); 0: the display's rate.
    static inline int targetFrameRate = 0;
};

}  // namespace engine
