#pragma once
// The engine's random generator. Seed it for reproducible runs (tests, --seed).

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // 0..1
};

}  // namespace engine
