/*
 * Signs a device in to the game server and turns what comes back into a result or a printable
 * error. AuthenticateDevice checks the settings, sends one request through the HTTP worker, and
 * hands the reply to ReadReply, which takes the player's id and name from the session token's
 * claims. The token is stored only after a reply passes every check, and signingIn_ holds off a
 * second request until the first is answered. Text from outside goes through Quote before it
 * enters a report, and the server's own messages through ScrubbedMessage before that.
 */
#include "shell/GameServerClient.h"

#include "engine/content/Base64.h"
#include "engine/content/ContentError.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpWorker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace leapling {
namespace {

using Json = nlohmann::json;

constexpr const char* kDevicePath = "/v2/account/authenticate/device";
constexpr size_t kMaxIdLength = 128;
constexpr size_t kMaxMessageLength = 200;
// A damaged override's report: its path and what is wrong.
constexpr size_t kMaxProblemLength = 1000;

// True for an empty string too, so a caller that needs content has to test for it separately.
bool IsPrintable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Outside text fit for one log line: control and non-ASCII bytes written as \xNN (so CR and LF cannot start a line
// of their own), cut short.
std::string Quote(const std::string& text, size_t limit = kMaxMessageLength) {
    std::string quoted;
    for (const char c : text) {
        // The limit counts bytes written, not read: 50 line feeds fill 200. It is tested before
        // each character, so an escape begun at 199 ends at 203. Text that fits exactly gets no
        // ellipsis.
        if (quoted.size() >= limit) return quoted + "…";
        // The backslash is escaped too, as \x5C; otherwise a literal \x0A in the text would look
        // the same as an escaped line feed.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            quoted += c;
        } else {
            char escaped[8];
            // Without the cast, a negative char would be widened to an int with leading F digits
            // and overrun the two-digit form.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            quoted += escaped;
        }
    }
    return quoted;
}

constexpr const char* kRemoved = "[removed]";

bool IsTokenCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("+/=_-.", c); }

// Only the text is lowered, so `word` must be lower case already. A letter or digit just before
// `at` rules the match out: the end of "monkey" is not the word "key".
bool StartsWithWord(const std::string& text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    }
    return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
}

// Where a value that follows `at` ends: the next quote, comma, ampersand, semicolon, line break or brace, and the
// next space too unless the value may hold one ("Authorization: Basic …").
size_t ValueEnd(const std::string& text, size_t at, bool spaced) {
    const size_t end = text.find_first_of(spaced ? "\r\n\"',&;}" : " \t\r\n\"',&;}", at);
    return end == std::string::npos ? text.size() : end;
}

// A run of token characters long enough and mixed enough to be a key or a token rather than a word or a path.
bool LooksLikeSecret(std::string_view run) {
    const auto digits = std::count_if(run.begin(), run.end(), [](unsigned char c) { return std::isdigit(c); });
    const auto letters = std::count_if(run.begin(), run.end(), [](unsigned char c) { return std::isalpha(c); });
    // "authentication-failed" has 21 characters but no digits, so it stays readable; a long number
    // without letters stays as well.
    return run.size() >= 20 && digits >= 4 && letters >= 4;
}

// A missing member and one of another type both come back as "", so callers need a single test.
std::string StringMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The claims of a signed web token: the middle of its three dot-separated parts, base64url JSON. The signature
// is the server's business; the client only reads who it is.
Json TokenClaims(const std::string& token) {
    const size_t first = token.find('.');
    const size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    // Covers one dot as well as none. For "aa.bbb.cc" the dots are at 2 and 6, so the part decoded
    // below starts at 3 and is 3 long.
    if (second == std::string::npos) return nullptr;
    const auto bytes = DecodeBase64(std::string_view(token).substr(first + 1, second - first - 1));
    if (!bytes) return nullptr;
    // With exceptions off, bad JSON gives a discarded value; that is not an object either, so the
    // caller sees null for every kind of unreadable token.
    Json claims = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    return claims.is_object() ? claims : Json(nullptr);
}

}  // namespace

GameServerClient::GameServerClient(HttpWorker& http, BackendSettings settings)
    : http_(http), settings_(std::move(settings)) {
    while (!settings_.endpoint.empty() && settings_.endpoint.back() == '/') settings_.endpoint.pop_back();
}

BackendSettings GameServerClient::LoadSettings(const BackendSettings& project, const std::filesystem::path& dataFolder,
                                               std::string& problem) {
    if (dataFolder.empty()) return project;
    const std::filesystem::path file = dataFolder / kOverrideFile;
    std::error_code error;
    // With the error code passed, a failed lookup returns false instead of throwing and counts as
    // no override.
    if (!std::filesystem::exists(file, error)) return project;
    try {
        return project.WithOverride(file);
    } catch (const ContentError& damaged) {
        // The file holds the server key: the JSON reader's excerpt of the text it stopped at is left out.
        std::string what = damaged.what();
        if (const size_t excerpt = what.find("; last read: '"); excerpt != std::string::npos) {
            // 14 is the length of the marker searched for above, so the search starts inside the
            // excerpt. "A; last read: 'x'; B" becomes "A; B"; with no closing quote found,
            // everything from the marker on is dropped.
            const size_t end = what.find("'; ", excerpt + 14);
            what = what.substr(0, excerpt) + (end == std::string::npos ? "" : what.substr(end + 1));
        }
        problem = Quote(what, kMaxProblemLength) + "; the project's game server settings are used";
        return project;
    }
}

void GameServerClient::AuthenticateDevice(const std::string& deviceId, bool create, const Lifetime& owner,
                                          Success onSuccess, Failure onFailure) {
    const std::string& endpoint = settings_.endpoint;
    if (endpoint.empty()) {
        onFailure({"no game server is configured",
                   std::string("set \"backend\": {\"endpoint\": …} in assets/project.json or in ") + kOverrideFile +
                       " beside the saved settings"});
        return;
    }
    if (endpoint.rfind("https://", 0) != 0 && endpoint.rfind("http://", 0) != 0) {
        onFailure({"the game server's endpoint must start with https:// or http://",
                   "endpoint: " + Quote(HttpClient::LoggableOrigin(endpoint))});
        return;
    }
    // This and the checks above call onFailure before returning and leave signingIn_ as it was.
    if (signingIn_) {
        onFailure({"a sign-in is already under way", ""});
        return;
    }
    signingIn_ = true;
    HttpRequest request;
    request.method = "POST";
    request.url = endpoint + kDevicePath + (create ? "?create=true" : "?create=false");
    request.headers = {"Content-Type: application/json", "Accept: application/json"};
    // Built as JSON rather than joined text, so quotes or backslashes in the id are escaped.
    request.body = Json{{"id", deviceId}}.dump();
    // The server key is the user name of basic authentication, with an empty password.
    request.user = settings_.serverKey;
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.maxReplyBytes = kMaxReplyBytes;
    // Only the scheme, host and port: the endpoint may carry a user name and password, a path or a query.
    const std::string where = "POST " + Quote(HttpClient::LoggableOrigin(endpoint));
    // The callback holds a plain `this`, so the client has to stay alive for as long as the
    // callback can still run.
    http_.Send(
        std::move(request), owner,
        [this, where, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const HttpReply& reply) {
            // Cleared before either callback runs, so that a callback may start another sign-in.
            signingIn_ = false;
            // A local, so a failed sign-in leaves the token of an earlier one in place.
            std::string token;
            auto outcome = ReadReply(reply, token, settings_.serverKey);
            if (auto* error = std::get_if<SignInError>(&outcome)) {
                error->details = where + (error->details.empty() ? "" : ": " + error->details);
                onFailure(*error);
                return;
            }
            // Stored before onSuccess, which can then already rely on IsSignedIn().
            token_ = std::move(token);
            onSuccess(std::get<SignInResult>(outcome));
        });
}

std::string GameServerClient::ScrubbedMessage(std::string message, const std::string& serverKey) {
    // An empty key would be found at every position, and the loop would insert markers without
    // end.
    if (!serverKey.empty()) {
        for (size_t at = message.find(serverKey); at != std::string::npos; at = message.find(serverKey, at)) {
            message.replace(at, serverKey.size(), kRemoved);
            // Steps over the marker, so a key that happens to occur inside "[removed]" is not
            // replaced again and again.
            at += std::strlen(kRemoved);
        }
    }
    static constexpr std::string_view kNamedSecrets[] = {"basic ", "bearer ",      "password",  "passwd",
                                                         "secret", "token",        "serverkey", "server_key",
                                                         "key",    "authorization"};
    std::string scrubbed;
    size_t at = 0;
    // Each pass moves `at` forward: past a credential, past a run of token characters, or by one
    // character.
    while (at < message.size()) {
        // "://user:password@" in a URL.
        if (message.compare(at, 3, "://") == 0) {
            const size_t end = message.find_first_of("@/ \t\"'", at + 3);
            if (end != std::string::npos && message[end] == '@') {
                scrubbed += std::string("://") + kRemoved + "@";
                at = end + 1;
                continue;
            }
        }
        // A named secret and its value: "Bearer abc", "password=abc", "\"token\": \"abc\"".
        const auto named = std::find_if(std::begin(kNamedSecrets), std::end(kNamedSecrets),
                                        [&](std::string_view word) { return StartsWithWord(message, at, word); });
        if (named != std::end(kNamedSecrets)) {
            size_t value = at + named->size();
            // "passwords", "tokenId": the name may go on; "Bearer " is followed by its value.
            if (named->back() != ' ') {
                while (value < message.size() && std::isalnum(static_cast<unsigned char>(message[value]))) ++value;
            }
            const size_t wordEnd = value;
            while (value < message.size() && std::strchr(" \"':=", message[value]) != nullptr) ++value;
            // "password=abc" has its '=' at 8 and its value at 9, so it becomes
            // "password=[removed]". In "password expired" no ':' or '=' lies between the two
            // words, and the text is kept.
            const bool separated = named->back() == ' ' || message.find_first_of(":=", wordEnd) < value;
            if (separated && value < message.size()) {
                scrubbed.append(message, at, value - at);
                scrubbed += kRemoved;
                at = ValueEnd(message, value, *named == "authorization");
                continue;
            }
        }
        // Comes after the named secrets because '=' is a token character: the run would take
        // "password=abc" whole and, at 12 characters, copy it unchanged.
        if (IsTokenCharacter(message[at])) {
            size_t end = at;
            while (end < message.size() && IsTokenCharacter(message[end])) ++end;
            const std::string_view run = std::string_view(message).substr(at, end - at);
            if (LooksLikeSecret(run)) {
                scrubbed += kRemoved;
            } else {
                scrubbed += run;
            }
            at = end;
            continue;
        }
        scrubbed += message[at++];
    }
    return scrubbed;
}

// The checks run from the transport inward: connection, status, JSON, token, claims, player id.
// The first that fails decides the error.
std::variant<SignInResult, SignInError> GameServerClient::ReadReply(const HttpReply& reply, std::string& token,
                                                                    const std::string& serverKey) {
    if (!reply.Completed()) return SignInError{"the game server could not be reached", reply.error};
    // Parsed before the status is looked at, since a refusal may carry a message. A refusal that
    // is not JSON is still reported by its status.
    const Json body = Json::parse(reply.body, nullptr, false);
    if (reply.status < 200 || reply.status > 299) {
        const std::string message = body.is_object() ? StringMember(body, "message") : std::string();
        // Scrubbed before it is quoted: a key cut short or escaped by Quote would no longer match
        // the server key.
        return SignInError{"the game server refused the sign-in (HTTP " + std::to_string(reply.status) + ")",
                           message.empty() ? "" : "the server says: " + Quote(ScrubbedMessage(message, serverKey))};
    }
    if (body.is_discarded()) return SignInError{"the game server's reply is not JSON", ""};
    if (!body.is_object()) return SignInError{"the game server's reply is not a JSON object", ""};
    const std::string sessionToken = StringMember(body, "token");
    if (sessionToken.empty()) return SignInError{"the game server's reply has no session token", ""};
    const Json claims = TokenClaims(sessionToken);
    if (claims.is_null()) return SignInError{"the game server's session token cannot be read", ""};
    SignInResult result;
    result.playerId = StringMember(claims, "uid");
    result.username = StringMember(claims, "usn");
    // The id must be 1 to 128 printable ASCII characters. The name may be empty.
    if (result.playerId.empty() || result.playerId.size() > kMaxIdLength || !IsPrintable(result.playerId)) {
        return SignInError{"the game server's session token carries no usable player id", ""};
    }
    const auto created = body.find("created");
    // The type is tested before get, which throws on a value that is not a boolean; a missing or
    // odd member counts as false.
    result.created = created != body.end() && created->is_boolean() && created->get<bool>();
    // Written only here, so `token` is untouched on every error path.
    token = sessionToken;
    return result;
}

}  // namespace leapling
