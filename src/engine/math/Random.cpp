#include "engine/math/Random.h"

namespace leapling {

float Random::Range(float min, float max) {
    // Dividing by the largest draw (not one past it) makes both ends reachable.
    const double unit = static_cast<double>(generator_()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(generator_() % span));
}

}  // namespace leapling
