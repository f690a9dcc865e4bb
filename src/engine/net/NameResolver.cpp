/*
 * Resolves a host name to address texts under a deadline and a cancel flag, neither of which
 * getaddrinfo offers. Resolve starts a detached thread for the blocking look-up and waits for its
 * answer, looking at the flag about every 20 ms. Both sides hold the Lookup through a shared_ptr,
 * so whichever finishes last frees it. When the caller gives up, the thread runs on alone and its
 * answer is dropped.
 */
#include "engine/net/NameResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace leapling {
namespace {

using namespace std::chrono_literals;

// How often a waiting caller looks at its cancel flag.
constexpr auto kCancelPoll = 20ms;

// What the look-up thread hands back; shared, so that a caller that gave up can leave the thread behind.
struct Lookup {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    NameResolver::Result result;
};

// Points this thread's resolver state at `nameServer` ("A.B.C.D:PORT"); glibc's look-ups on the thread then ask it.
bool UseNameServer(const std::string& nameServer) {
    const size_t colon = nameServer.rfind(':');
    if (colon == std::string::npos) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (inet_pton(AF_INET, nameServer.substr(0, colon).c_str(), &address.sin_addr) != 1) return false;
    const std::string_view portText = std::string_view(nameServer).substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character that is not a digit, so the end test turns away
    // "53x". The range test keeps the cast below from wrapping, which would make 65537 into port
    // 1.
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535) return false;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Must come before the two assignments, as it fills _res from the system's settings and would
    // overwrite them. A count of 1 leaves the system's other servers out.
    if (res_init() != 0) return false;
    _res.nsaddr_list[0] = address;
    _res.nscount = 1;
    return true;
}

NameResolver::Result LookUp(const std::string& host, const std::string& nameServer) {
    NameResolver::Result result;
    if (!nameServer.empty() && !UseNameServer(nameServer)) {
        result.error = "the test name server \"" + nameServer + "\" is not an IPv4 address and port";
        return result;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps getaddrinfo from listing an address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0) {
        result.error = std::string("could not resolve the host name: ") + gai_strerror(status);
        return result;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        std::string address;
        if (entry->ai_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, text, sizeof text);
            address = text;
        } else if (entry->ai_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr, text, sizeof text);
            address = std::string("[") + text + "]";
        }
        if (!address.empty() &&
            std::find(result.addresses.begin(), result.addresses.end(), address) == result.addresses.end()) {
            result.addresses.push_back(address);
        }
    }
    freeaddrinfo(found);
    if (result.addresses.empty()) result.error = "the host name has no IPv4 or IPv6 address";
    return result;
}

}  // namespace

NameResolver::Result NameResolver::Resolve(const std::string& host, std::chrono::steady_clock::time_point deadline,
                                           const std::atomic<bool>& cancel, const std::string& nameServer) {
    auto lookup = std::make_shared<Lookup>();
    try {
        // The host and server names are copied, because the caller's strings may be gone while the
        // look-up still runs.
        std::thread([lookup, host, nameServer] {
            // Done before taking the lock, which would otherwise keep the caller from waking to
            // check its deadline and cancel flag.
            Result result = LookUp(host, nameServer);
            const std::lock_guard lock(lookup->mutex);
            lookup->result = std::move(result);
            lookup->done = true;
            lookup->answered.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        Result failed;
        failed.error = std::string("could not start the name look-up: ") + error.what();
        return failed;
    }
    std::unique_lock lock(lookup->mutex);
    while (!lookup->done) {
        if (cancel.load() || std::chrono::steady_clock::now() >= deadline) {
            Result gaveUp;
            // Sets this apart from a failed look-up: HttpClient::Perform ends the request on it,
            // but after a plain error lets curl try the name.
            gaveUp.gaveUp = true;
            gaveUp.error = cancel.load() ? "cancelled" : "no answer from the name server";
            return gaveUp;
        }
        // Wakes at the answer, the deadline or the next poll, whichever comes first; the loop
        // tests done again, so a spurious wake-up only costs a turn.
        lookup->answered.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + kCancelPoll));
    }
    return lookup->result;
}

}  // namespace leapling
