/*
 * Advances both clocks once per frame; only game time is scaled and capped.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace leapling {

void Time::BeginFrame(double realDeltaSeconds) {
    // A negative delta counts as 0.
    const float real = static_cast<float>(std::max(0.0, realDeltaSeconds));
    unscaledDeltaTime_ = real;
    deltaTime_ = std::min(real * timeScale_ * gameSpeed_, kMaximumDeltaTime);
    gameTime_ += deltaTime_;
    realTime_ += real;
    inFrame_ = true;
}

}  // namespace leapling
