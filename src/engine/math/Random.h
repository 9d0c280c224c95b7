// The one global random generator of the engine. Seeded by `--seed` so that headless
// runs repeat exactly; the generator and its ranges are our own so results do not change
// with the standard library's distributions.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [min, max], both included; min when max < min.
    static int RangeInclusive(int min, int max);
    // Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform float in [0, 1).
    static float Value();
    static std::uint64_t NextU64();
};

}  // namespace engine
