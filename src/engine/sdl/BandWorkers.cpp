/*
 * Run publishes a job under the mutex, wakes the helpers and joins in; helpers wait in Serve for a
 * run number they haven't served. Both draw bands from the atomic next_ in Claim.
 */
#include "engine/sdl/BandWorkers.h"

namespace leapling {

BandWorkers::BandWorkers(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { Serve(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

// Runs must not overlap, since they share one set of counters.
void BandWorkers::Run(int bands, const std::function<void(int band)>& work) {
    if (bands <= 0) return;
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        bands_ = bands;
        done_ = 0;
        next_ = 0;
        ++run_;
    }
    wake_.notify_all();
    Claim(work, bands);
    // Helpers that woke late may still be about to claim; none may outlive the run, whose work is the caller's.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_ == bands_ && helping_ == 0; });
    work_ = nullptr;
}

void BandWorkers::Serve() {
    uint64_t served = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        // A helper waking after the run has ended finds work_ null and keeps waiting.
        wake_.wait(lock, [&] { return stopping_ || (run_ != served && work_ != nullptr); });
        if (stopping_) return;
        served = run_;
        const std::function<void(int)>& work = *work_;
        const int bands = bands_;
        ++helping_;
        lock.unlock();
        Claim(work, bands);
        lock.lock();
        --helping_;
        // Inside Claim a helper still counts itself in helping_, so the last one out must notify
        // here.
        if (done_ == bands_ && helping_ == 0) finished_.notify_one();
    }
}

void BandWorkers::Claim(const std::function<void(int)>& work, int bands) {
    int finished = 0;
    // With 3 bands and 2 threads next_ ends at 5, one overshoot per thread.
    for (int band = next_++; band < bands; band = next_++) {
        work(band);
        ++finished;
    }
    std::lock_guard lock(mutex_);
    done_ += finished;
    if (done_ == bands_ && helping_ == 0) finished_.notify_one();
}

}  // namespace leapling
