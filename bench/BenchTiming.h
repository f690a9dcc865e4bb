#pragma once

// What every benchmark executable shares: the clock, the verdict printed beside an aim, and the note that
// figures from a debug or sanitizer build mean little.

#include <chrono>
#include <cstdio>
#include <exception>

namespace leapling::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

#ifdef NDEBUG
inline constexpr bool kOptimisedBuild = true;
#else
inline constexpr bool kOptimisedBuild = false;
#endif

inline const char* BuildNote() {
    return kOptimisedBuild ? "" : " (not an optimised build: figures are not representative)";
}

// Runs a benchmark's body for main(): its exit code, or 2 with the reason on stderr when it throws.
template <class Body>
int RunReportingErrors(const char* name, Body body) {
    try {
        return body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 2;
    }
}

}  // namespace leapling::bench
