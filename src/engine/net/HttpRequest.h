#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace leapling {

// One HTTP exchange to make. The user name and password go out as basic authentication and are never logged.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    std::string user;
    std::string password;
    // The whole exchange, name look-up included; bounded to between a millisecond and a day.
    double timeoutSeconds = 10.0;
    // A longer reply is cut off and fails.
    size_t maxReplyBytes = size_t{64} * 1024;
};

// What came back. `error` is empty when the exchange completed, whatever the status; it says what went wrong
// otherwise (no connection, a timeout, a reply too large, an address the policy refuses).
struct HttpReply {
    long status = 0;
    std::string body;
    std::string error;

    bool Completed() const { return error.empty(); }
};

// Where requests may go. Tests and the headless runner reach only this machine (127.0.0.0/8, ::1, localhost).
struct HttpPolicy {
    bool loopbackOnly = true;
    // Tests: the name server ("127.0.0.1:PORT") asked for host names instead of the system's.
    std::string nameServer;
};

}  // namespace leapling
