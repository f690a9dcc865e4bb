/*
 * Makes one blocking HTTP exchange per call of Perform. The URL is first held against the policy,
 * then a fresh curl handle is set up, and while it runs curl calls back into AppendBody, which
 * collects the reply up to its limit, and CheckCancel, which watches the caller's flag. Both
 * callbacks share a Transfer on Perform's stack. The outcome is turned into a reply that carries
 * either a body or an error text.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace leapling {
namespace {

// Each kind of libcurl object has its own release function; the overload is chosen by the
// pointer's type, so one deleter serves every CurlPtr.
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

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body never grows past the limit: with 60000 bytes held and a
    // limit of 65536, a chunk of 8000 is refused whole.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // curl stops with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// A result other than 0 makes curl abort the transfer. curl also calls this while no data arrives,
// so a silent server does not delay a cancel for the whole timeout.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    // A URL writes an IPv6 address in brackets, which inet_pton does not accept, so they are taken
    // off first.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        const std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

}  // namespace

// Paired with the cleanup in the destructor; libcurl counts these calls, so several clients can
// exist side by side.
HttpClient::HttpClient(HttpPolicy policy) : policy_(policy) { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() { curl_global_cleanup(); }

bool HttpClient::IsLoopbackUrl(std::string_view url) {
    CurlPtr<CURLU> parsed(curl_url());
    // A URL that cannot be parsed, or has no scheme, counts as not loopback, so Perform refuses it
    // under a loopback-only policy.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return false;
    char* rawHost = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &rawHost, 0) != CURLUE_OK) return false;
    const CurlPtr<char> host(rawHost);
    return IsLoopbackHost(host.get());
}

HttpReply HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>& cancel) const {
    HttpReply reply;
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
        // On failure the old list is untouched and still owned by headers. On success the result
        // is the head of the whole list, so the old pointer is released rather than freed before
        // the new one is taken over.
        curl_slist* grown = curl_slist_append(headers.get(), header.c_str());
        if (grown == nullptr) {
            reply.error = "out of memory for the request's headers";
            return reply;
        }
        headers.release();
        headers.reset(grown);
    }
    const auto timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0);
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals cannot deliver timeouts on a worker thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // curl reads 0 as "no limit" here, so a timeout that rounds down to 0 ms, such as 0.0004 s, is
    // raised to 1 ms.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(timeoutMs, 1L));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::max(timeoutMs, 1L));
    // Lets curl fail early when the server announces too large a body; AppendBody holds the limit
    // for the bytes that actually arrive.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    // A proxy from the environment would send loopback-only traffic elsewhere.
    if (policy_.loopbackOnly) curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method != "GET" && request.method != "HEAD") {
        // curl keeps this pointer without copying the text, so the request must outlive the
        // transfer. The explicit size lets the body contain zero bytes.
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
    // Progress reporting is off by default, and CheckCancel would not be called without this.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(h);
    // Read even after a failure; it stays 0 when no response came.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    // Comes before the general error case because a stop by AppendBody reaches this point as a
    // plain write error, whose text would hide the cause.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "the reply is larger than " + std::to_string(request.maxReplyBytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", request.timeoutSeconds);
        reply.error = std::string("no reply within ") + seconds + " s";
    } else if (result != CURLE_OK) {
        reply.error = curl_easy_strerror(result);
    } else {
        // Only a complete exchange hands over its body, whatever the status: a 404 arrives here
        // with an empty error.
        reply.body = std::move(transfer.body);
    }
    return reply;
}

}  // namespace leapling
