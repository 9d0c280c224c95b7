/*
 * Produces repeatable random numbers from one shared 256-bit state. Seed fills it, NextU64
 * advances it, and the range functions shape its output. Each draw moves the state on, so adding
 * or reordering draws changes all later results.
 */
#include "engine/math/Random.h"

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64.
std::uint64_t g_s[4];

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Seeds at start-up, because an all-zero state would yield zeros forever.
struct Seeder {
    Seeder() { Random::Seed(12345); }
} g_seeder;

// Uniform integer in [0, bound) without modulo bias.
std::uint64_t Below(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Draws from the incomplete last block are repeated. If the maximum were 15 and bound 6, limit
    // would be 12 and each remainder would come from two values.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t r;
    do r = Random::NextU64();
    while (r >= limit);
    return r % bound;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    for (auto& s : g_s) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(g_s[1] * 5, 7) * 9;
    const std::uint64_t t = g_s[1] << 17;
    g_s[2] ^= g_s[0];
    g_s[3] ^= g_s[1];
    g_s[1] ^= g_s[2];
    g_s[0] ^= g_s[3];
    g_s[2] ^= t;
    g_s[3] = Rotl(g_s[3], 45);
    return result;
}

int Random::RangeInclusive(int min, int max) {
    if (max < min) return min;
    // Widened first, since max - min can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

int Random::Range(int min, int max) { return max <= min ? min : RangeInclusive(min, max - 1); }

float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>(1ULL << 24); }

float Random::Range(float min, float max) {
    // Dividing by 2^24 - 1 lets the top draw reach exactly 1, unlike Value.
    const float r = static_cast<float>(NextU64() >> 40) / static_cast<float>((1ULL << 24) - 1);
    return min + (max - min) * r;
}

}  // namespace engine
