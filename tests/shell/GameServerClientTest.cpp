#include "shell/GameServerClient.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace leapling {
namespace {

struct OverrideCase {
    const char* name;
    const char* text;     // the override file's text; none: the override is a folder
    const char* problem;  // empty: read without complaint
    double timeoutSeconds;
};

TEST(GameServerClientTest, TheOverrideFileIsCheckedAndNamedWhenWrong) {
    BackendSettings project{"https://game.example", "key", 10.0};
    const OverrideCase cases[] = {
        {"a fair timeout", R"({"timeoutSeconds": 2})", "", 2.0},
        {"an hour", R"({"timeoutSeconds": 3600})", "", 3600.0},
        // 1e300 s would overflow the conversion to milliseconds and become a 1 ms timeout.
        {"far too long", R"({"timeoutSeconds": 1e300})", "'timeoutSeconds': must be greater than 0 and at most 3600",
         10.0},
        {"past a 64-bit millisecond count", R"({"timeoutSeconds": 9.3e15})", "at most 3600", 10.0},
        {"just over an hour", R"({"timeoutSeconds": 3600.5})", "at most 3600", 10.0},
        {"zero", R"({"timeoutSeconds": 0})", "must be greater than 0", 10.0},
        {"negative", R"({"timeoutSeconds": -1})", "must be greater than 0", 10.0},
        {"a string", R"({"timeoutSeconds": "2"})", "'timeoutSeconds'", 10.0},
        {"a folder", nullptr, "is a folder, not a file", 10.0},
        // The reader's excerpt of where it stopped would show the key.
        {"malformed, by the key", R"({"serverKey": "hunter2-key, "timeoutSeconds": 2})", "malformed JSON", 10.0},
    };
    for (const OverrideCase& override : cases) {
        SCOPED_TRACE(override.name);
        test::TempFolder folder("server-settings");
        const std::filesystem::path file = folder / GameServerClient::kOverrideFile;
        if (override.text != nullptr) {
            std::ofstream(file) << override.text;
        } else {
            std::filesystem::create_directory(file);
        }
        std::string problem;
        const BackendSettings settings = GameServerClient::LoadSettings(project, folder.Path(), problem);
        EXPECT_EQ(settings.timeoutSeconds, override.timeoutSeconds);
        if (*override.problem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(override.problem), std::string::npos) << problem;
            EXPECT_NE(problem.find("backend.json"), std::string::npos) << problem;
            EXPECT_EQ(problem.find("file not found"), std::string::npos) << problem;
            EXPECT_EQ(problem.find("hunter2"), std::string::npos) << problem;
        }
    }
}

TEST(GameServerClientTest, AServersMessageLosesTheKeyAndWhatLooksLikeACredential) {
    const std::string key = "s3cret-server-key";
    const std::pair<const char*, const char*> cases[] = {
        {"Server key invalid", "Server key invalid"},
        {"Route /v2/account/authenticate/device not found", "Route /v2/account/authenticate/device not found"},
        {"bad key s3cret-server-key given", "bad key [removed] given"},
        {"keys s3cret-server-key and s3cret-server-key", "keys [removed] and [removed]"},
        {"Authorization: Basic czNjcmV0LXNlcnZlci1rZXk6, refused", "Authorization: [removed], refused"},
        {"got Bearer abc.def.ghi", "got Bearer [removed]"},
        {"session eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOiI0MiJ9.c2ln expired", "session [removed] expired"},
        {"password=hunter2&user=lea", "password=[removed]&user=lea"},
        {R"({"token": "abc"})", R"({"token": "[removed]"})"},
        {"from http://lea:PASSWORD@host/x", "from http://[removed]@host/x"},
        {"id 0123456789abcdef0123456789abcdef", "id [removed]"},
    };
    for (const auto& [message, scrubbed] : cases) {
        EXPECT_EQ(GameServerClient::ScrubbedMessage(message, key), scrubbed) << message;
    }
}

}  // namespace
}  // namespace leapling
