#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace leapling {

// Looks up a host name on a thread of its own. The caller waits only until its deadline or until it is cancelled;
// a name server that never answers then holds up neither the request past its timeout nor the game's exit, and
// the look-up thread is left to end by itself (or with the process).
class NameResolver {
public:
    struct Result {
        std::vector<std::string> addresses;  // numeric, IPv6 in brackets: "127.0.0.1", "[::1]"
        std::string error;                   // empty when addresses were found
        bool gaveUp = false;                 // the deadline passed or the caller cancelled before an answer
    };

    // `nameServer` ("127.0.0.1:PORT", IPv4), when not empty, is asked instead of the system's name servers: a test
    // hook for a name server that never answers.
    static Result Resolve(const std::string& host, std::chrono::steady_clock::time_point deadline,
                          const std::atomic<bool>& cancel, const std::string& nameServer = "");
};

}  // namespace leapling
