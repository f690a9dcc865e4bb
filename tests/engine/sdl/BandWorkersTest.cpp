#include "engine/sdl/BandWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace leapling {
namespace {

// Every band of every run is done exactly once, and a run has finished all of its bands when it returns, however
// many helpers share them (none included) and however many runs follow one another.
TEST(BandWorkersTest, EachRunDoesEveryBandOnceBeforeItReturns) {
    struct Case {
        int helpers;
        int bands;
    };
    const Case cases[] = {{0, 8}, {3, 1}, {3, 8}, {7, 3}, {2, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.helpers) + " helpers, " + std::to_string(c.bands) + " bands");
        BandWorkers workers(c.helpers);
        for (int run = 0; run < 200; ++run) {
            std::vector<std::atomic<int>> done(static_cast<size_t>(c.bands));
            workers.Run(c.bands, [&](int band) { ++done[static_cast<size_t>(band)]; });
            for (int band = 0; band < c.bands; ++band) {
                ASSERT_EQ(done[static_cast<size_t>(band)].load(), 1) << "run " << run << ", band " << band;
            }
        }
    }
}

}  // namespace
}  // namespace leapling
