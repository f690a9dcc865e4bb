/*
 * Makes one blocking HTTP exchange per call through libcurl and returns either a body or an error
 * text. Perform checks the loopback policy, looks the host name up under the request's deadline,
 * hands the addresses to curl and gives the transfer what is left of the time. While it runs, curl
 * calls back into AppendBody and CheckCancel, which share a Transfer on Perform's stack. The
 * policy check reads the URL with curl's own parser, as the transfer does.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/NameResolver.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace leapling {
namespace {

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    void operator()(char* text) const { curl_free(text); }
};

template <class T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// What the write and progress callbacks share with Perform.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// The limit is tested before appending, so body never grows past maxBytes: with a limit of 10 and
// 8 bytes held, a piece of 2 is kept and a piece of 3 is refused whole. The flag tells Perform why
// curl stopped.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // curl stops with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

// A request waits at least a millisecond and at most a day; anything else (or not a number) is bounded to that.
constexpr double kShortestTimeoutSeconds = 0.001;
constexpr double kLongestTimeoutSeconds = 24 * 60 * 60;

double BoundedTimeout(double seconds) {
    // Negated so that not-a-number, for which every ordering comparison is false, lands here too.
    // 0 and -5 become 0.001, and 200000 is cut to 86400 below.
    if (!(seconds >= kShortestTimeoutSeconds)) return kShortestTimeoutSeconds;
    return std::min(seconds, kLongestTimeoutSeconds);
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK) return {};
    const CurlPtr<char> text(raw);
    return text.get();
}

bool IsNumericHost(const std::string& host) {
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return true;
    // Curl keeps the brackets around an IPv6 host, but inet_pton does not take them. "[::1]" has
    // size 5, so substr(1, 3) leaves "::1".
    return host.size() > 2 && host.front() == '[' &&
        inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1;
}

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        const std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

}  // namespace

// Curl counts these calls, so each client's init is matched by the cleanup in its destructor.
// Copying is deleted in the header, which keeps the pairs one to one.
HttpClient::HttpClient(HttpPolicy policy) : policy_(std::move(policy)) { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() { curl_global_cleanup(); }

bool HttpClient::IsLoopbackUrl(std::string_view url) {
    CurlPtr<CURLU> parsed(curl_url());
    // Without flags curl does not accept a URL that lacks a scheme, so such a text counts as not
    // loopback and a loopback-only client refuses it.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return false;
    char* rawHost = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &rawHost, 0) != CURLUE_OK) return false;
    const CurlPtr<char> host(rawHost);
    return IsLoopbackHost(host.get());
}

std::string HttpClient::LoggableOrigin(std::string_view url) {
    CurlPtr<CURLU> parsed(curl_url());
    if (!parsed ||
        curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return "(not a URL)";
    }
    const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
    const std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
    const std::string port = UrlPart(parsed.get(), CURLUPART_PORT);
    if (scheme.empty() || host.empty()) return "(not a URL)";
    return scheme + "://" + host + (port.empty() ? "" : ":" + port);
}

HttpReply HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>& cancel) const {
    HttpReply reply;
    // Decided before any look-up or connection. Redirects are turned off below, so a reply cannot
    // move the exchange to a host this test has not seen.
    if (policy_.loopbackOnly && !IsLoopbackUrl(request.url)) {
        reply.error = "refused: this run may only reach this machine (127.0.0.1, ::1, localhost)";
        return reply;
    }
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl) {
        reply.error = "the HTTP library could not start a request";
        return reply;
    }
    Transfer transfer;
    transfer.maxBytes = request.maxReplyBytes;
    transfer.cancel = &cancel;
    CurlPtr<curl_slist> headers;
    for (const std::string& header : request.headers) {
        // On failure the append returns null and leaves the old list as it was, so headers still
        // owns it and frees it on the early return.
        curl_slist* grown = curl_slist_append(headers.get(), header.c_str());
        if (grown == nullptr) {
            reply.error = "out of memory for the request's headers";
            return reply;
        }
        // The grown list starts with the old one: hand the ownership over rather than free it twice.
        static_cast<void>(headers.release());
        headers.reset(grown);
    }
    const double timeoutSeconds = BoundedTimeout(request.timeoutSeconds);
    // One deadline covers both the look-up and the transfer. With a timeout of 10 s and a look-up
    // that takes 3 s, timeoutMs below comes out near 7000.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::llround(timeoutSeconds * 1000.0));
    const std::string timedOut = "no reply within " + Seconds(timeoutSeconds) + " s";

    // The host name is looked up here rather than by the HTTP library, whose own look-up would hold up the end of
    // the request (and the game's exit) until the system's resolver gave up, however long the timeout.
    CurlPtr<curl_slist> resolved;
    CurlPtr<CURLU> parsed(curl_url());
    if (parsed && curl_url_set(parsed.get(), CURLUPART_URL, request.url.c_str(), 0) == CURLUE_OK) {
        const std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
        // The default-port flag fills in 80 or 443 when the URL names no port, since the resolve
        // entry below needs one.
        const std::string port = UrlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
        if (!host.empty() && !port.empty() && !IsNumericHost(host)) {
            const NameResolver::Result found = NameResolver::Resolve(host, deadline, cancel, policy_.nameServer);
            if (found.gaveUp) {
                reply.error = cancel.load() ? "cancelled" : timedOut + " (the host name was not resolved)";
                return reply;
            }
            // A name this machine cannot resolve is left to the library, which may reach it through a proxy.
            if (found.error.empty()) {
                // Curl's form is host, port, then the addresses split by commas: host h on port 80
                // with addresses A and B gives "h:80:A,B". LookUp has already put IPv6 addresses
                // in brackets.
                std::string entry = host + ":" + port + ":";
                for (size_t i = 0; i < found.addresses.size(); ++i) entry += (i ? "," : "") + found.addresses[i];
                resolved.reset(curl_slist_append(nullptr, entry.c_str()));
            }
        }
    }
    // Kept at 1 or more because curl takes a timeout of 0 as no limit, and a look-up that used up
    // the time would leave 0 or less.
    const long timeoutMs = std::max(1L,
                                    static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          deadline - std::chrono::steady_clock::now())
                                                          .count()));
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals cannot deliver timeouts on a worker thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Curl keeps the pointer rather than a copy, so the list must live until curl_easy_perform
    // returns. The same holds for headers and for the request body.
    if (resolved) curl_easy_setopt(h, CURLOPT_RESOLVE, resolved.get());
    // Should the library look a name up itself (a proxy's), ending the request never waits for that look-up.
    curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    // A proxy from the environment would send loopback-only traffic elsewhere.
    if (policy_.loopbackOnly) curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // CUSTOMREQUEST changes only the method word; these options are what make curl send a body.
    // The size is passed separately so that a body holding zero bytes goes out whole.
    if (request.method != "GET" && request.method != "HEAD") {
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    if (!request.user.empty() || !request.password.empty()) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(h, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, request.password.c_str());
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // Curl calls the progress function only while NOPROGRESS is off, and CheckCancel is how a
    // cancel reaches a running transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    // Tested first, because a refusal in AppendBody comes back as a plain write error and would
    // otherwise be reported in curl's words.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "the reply is larger than " + std::to_string(request.maxReplyBytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        reply.error = timedOut;
    } else if (result != CURLE_OK) {
        reply.error = curl_easy_strerror(result);
    } else {
        reply.body = std::move(transfer.body);
    }
    return reply;
}

}  // namespace leapling
