#include "engine/render/VSyncWatch.h"

namespace leapling {

void VSyncWatch::Observe(double frameSeconds, int refreshRate) {
    if (!holding_ || refreshRate <= 0) return;
    // A frame under half the display's period cannot have waited for it; a stall now and then says nothing either
    // way, so the stretch asks for nearly all of its frames to be quick.
    if (frameSeconds < 0.5 / refreshRate) ++quick_;
    if (++frames_ < kStretch) return;
    if (quick_ >= kQuickNeeded) holding_ = false;
    frames_ = quick_ = 0;
}

void VSyncWatch::Reset() { *this = VSyncWatch(); }

}  // namespace leapling
