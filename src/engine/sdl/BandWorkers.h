#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace leapling {

// A small fixed set of threads that share out numbered bands of work with the thread asking for it. Each band is done
// once, by whichever thread claims it first, so work that gives every band its own rows comes out the same however
// the threads are scheduled.
class BandWorkers {
public:
    // `helpers` threads beside the caller's; with none the caller does every band itself.
    explicit BandWorkers(int helpers);
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;
    ~BandWorkers();

    // Calls work(band) for every band from 0 up to `bands` and returns once all are done.
    void Run(int bands, const std::function<void(int band)>& work);

private:
    void Serve();
    // Does unclaimed bands of the current run until none are left.
    void Claim(const std::function<void(int)>& work, int bands);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(int)>* work_ = nullptr;
    int bands_ = 0;
    uint64_t run_ = 0;  // counts runs, so a helper knows a new one from the one it has done
    int helping_ = 0;   // helpers still inside the current run
    int done_ = 0;      // bands of the current run finished
    bool stopping_ = false;
    std::atomic<int> next_{0};
    std::vector<std::thread> threads_;
};

}  // namespace leapling
