#pragma once

#include "engine/net/HttpRequest.h"

#include <atomic>
#include <string>
#include <string_view>

namespace leapling {

// Blocking HTTP through libcurl: http and https only, TLS peer and host verification on, no redirects, a total
// timeout. Meant for a worker thread (see HttpWorker); one client per thread.
class HttpClient {
public:
    explicit HttpClient(HttpPolicy policy);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Makes the exchange; `cancel` set from another thread aborts it within a moment.
    HttpReply Perform(const HttpRequest& request, const std::atomic<bool>& cancel) const;

    // Whether the URL's host is this machine by its literal name: "localhost", an IPv4 address in 127.0.0.0/8 or
    // "[::1]". Host names that would need a name look-up are not.
    static bool IsLoopbackUrl(std::string_view url);

    // What of a URL may be logged: "scheme://host" and ":port" when one is given; never the user name, password,
    // path, query or fragment. A text that is not a URL gives "(not a URL)".
    static std::string LoggableOrigin(std::string_view url);

private:
    HttpPolicy policy_;
};

}  // namespace leapling
