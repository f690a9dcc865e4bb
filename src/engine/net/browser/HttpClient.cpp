// In a browser the requests go through the page's fetch (see browser/HttpWorker.cpp), so of the client only its
// URL rules are here, read without libcurl: the loopback test the policy uses and the part of a URL that may be
// logged.

#include "engine/net/HttpClient.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace leapling {
namespace {

// The pieces of a URL the two public methods need; user info, path, query and fragment are dropped
// while parsing. Only the scheme is lower-cased, the host keeps its spelling.
struct UrlParts {
    std::string scheme;
    std::string host;  // an IPv6 address with its brackets
    std::string port;  // empty when the URL gives none
};

std::string Lower(std::string text) {
    // Taken as unsigned char because std::tolower is undefined for negative values, which a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// scheme://[user[:password]@]host[:port][/path][?query][#fragment]
std::optional<UrlParts> ParseUrl(std::string_view url) {
    const size_t separator = url.find("://");
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    UrlParts parts;
    parts.scheme = Lower(std::string(url.substr(0, separator)));
    if (!std::all_of(parts.scheme.begin(), parts.scheme.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; })) {
        return std::nullopt;
    }
    std::string_view authority = url.substr(separator + 3);
    // Cut before looking for '@', so that one in a path or query is not taken for the end of the
    // user info.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The last '@' counts: "me:p@ss@localhost:80" leaves "localhost:80".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    size_t hostEnd = authority.size();
    // The colons inside a bracketed IPv6 address must not be read as the start of a port.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        hostEnd = close + 1;
    } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        hostEnd = colon;
    }
    parts.host = std::string(authority.substr(0, hostEnd));
    std::string_view rest = authority.substr(hostEnd);
    if (!rest.empty()) {
        // Only reached after a bracketed host, as in "[::1]x"; otherwise the rest starts at the
        // colon found above.
        if (rest.front() != ':') return std::nullopt;
        parts.port = std::string(rest.substr(1));
        if (!std::all_of(parts.port.begin(), parts.port.end(), [](unsigned char c) { return std::isdigit(c); })) {
            return std::nullopt;
        }
    }
    if (parts.host.empty()) return std::nullopt;
    return parts;
}

bool IsLoopbackHost(const std::string& name) {
    const std::string host = Lower(name);
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        // inet_pton takes the address without its brackets.
        return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

}  // namespace

bool HttpClient::IsLoopbackUrl(std::string_view url) {
    const std::optional<UrlParts> parts = ParseUrl(url);
    // A URL that does not parse counts as not loopback.
    return parts && IsLoopbackHost(parts->host);
}

std::string HttpClient::LoggableOrigin(std::string_view url) {
    const std::optional<UrlParts> parts = ParseUrl(url);
    if (!parts) return "(not a URL)";
    return parts->scheme + "://" + parts->host + (parts->port.empty() ? "" : ":" + parts->port);
}

}  // namespace leapling
