// Every kind of file the game reads, missing, cut short or overwritten with noise, under the real executable:
// one clear message naming the file each time. A picture, a font, a sound or a track the game can do without:
// the scene loads and plays. A tileset, an animator or a prefab it cannot: the load stops with exit code 1.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace leapling {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

enum class Damage { Missing, Truncated, Garbage };

// A copy of assets/ the cases damage one file of at a time, with a scene that uses every kind: the jump course
// (tilesets, the jump orb's prefab, animator and picture, the hub's sounds), a track player and a text label.
class BadAssetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("leapling-bad-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(LEAPLING_SOURCE_ASSETS, root_ / "assets", fs::copy_options::recursive);
        WriteBytes(root_ / "assets/prefabs/TrackPlayer.json",
                   R"({"name": "TrackPlayer", "components": [{"type": "AudioSource", "fields": {"clip": "Area1"}}]})");
        WriteBytes(root_ / "assets/prefabs/Label.json", R"({"name": "Label",
            "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
            "children": [{"name": "Text", "components": [{"type": "RectTransform", "fields": {"size": [600, 100]}},
                                                        {"type": "Text", "fields": {"text": "Leapling"}}]}]})");
        Json scene = Json::parse(ReadBytes(root_ / "assets/scenes/JumpCourse.tmj"));
        for (Json& layer : scene["layers"]) {
            if (layer["type"] != "objectgroup") continue;
            for (const auto& [id, type] : {std::pair{900, "TrackPlayer"}, std::pair{901, "Label"}}) {
                layer["objects"].push_back({{"id", id},
                                            {"name", type},
                                            {"type", type},
                                            {"x", 0},
                                            {"y", 0},
                                            {"point", true},
                                            {"rotation", 0},
                                            {"visible", true}});
            }
            break;
        }
        WriteBytes(root_ / "assets/scenes/Check.tmj", scene.dump(1));
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // Runs the game headless on the check scene from the copy's folder, drawing every frame offscreen so
    // pictures and fonts are read; returns the exit code and keeps stderr.
    int Run() {
        const fs::path errors = root_ / "stderr.txt";
        const std::string command = "cd " + root_.string() + " && " + LEAPLING_EXECUTABLE +
            " --headless --scene Check --frames 20 --size 320x180 --screenshot " + (root_ / "shot.png").string() +
            " >/dev/null 2>" + errors.string();
        const int status = std::system(command.c_str());
        errors_ = ReadBytes(errors);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Lines of stderr that name the file.
    int LinesNaming(const std::string& file) const {
        int count = 0;
        std::istringstream lines(errors_);
        for (std::string line; std::getline(lines, line);) count += line.find(file) != std::string::npos ? 1 : 0;
        return count;
    }

    static inline fs::path root_;
    std::string errors_;
};

TEST_F(BadAssetTest, EachDamagedFileIsNamedOnceAndOnlyWhatTheGameNeedsStopsTheLoad) {
    const struct {
        const char* kind;
        const char* file;  // under assets/
        bool needed;
    } kinds[] = {
        {"picture", "sprites/elements/orb.png", false},
        {"font", "fonts/DejaVuSans.ttf", false},
        {"sound", "sounds/Jump.wav", false},
        {"track", "music/Area1.ogg", false},
        {"tileset", "sprites/tiles/grassland.tsj", true},
        {"animator", "animators/elements/JumpOrb.json", true},
        {"prefab", "prefabs/elements/JumpOrb.json", true},
    };
    ASSERT_EQ(Run(), 0) << "the undamaged copy does not play:\n" << errors_;
    std::mt19937 noise(7);
    for (const auto& kind : kinds) {
        const fs::path file = root_ / "assets" / kind.file;
        const std::string original = ReadBytes(file);
        ASSERT_FALSE(original.empty()) << file;
        for (const Damage damage : {Damage::Missing, Damage::Truncated, Damage::Garbage}) {
            const char* how = damage == Damage::Missing ? "missing"
                : damage == Damage::Truncated           ? "truncated"
                                                        : "garbage";
            SCOPED_TRACE(std::string(kind.kind) + " " + how);
            if (damage == Damage::Missing) {
                fs::remove(file);
            } else if (damage == Damage::Truncated) {
                WriteBytes(file, original.substr(0, original.size() / 2));
            } else {
                std::string bytes(original.size(), '\0');
                for (char& byte : bytes) byte = static_cast<char>(noise() & 0xff);
                WriteBytes(file, bytes);
            }
            const int exitCode = Run();
            // Messages name the file by its path in the copy, or by its name where content names it so.
            const std::string named = fs::path(kind.file).stem().string();
            EXPECT_EQ(exitCode, kind.needed ? 1 : 0) << errors_;
            EXPECT_GE(LinesNaming(named), 1) << errors_;
            EXPECT_LE(LinesNaming(named), 1) << "said more than once:\n" << errors_;
            WriteBytes(file, original);
        }
    }
}

}  // namespace
}  // namespace leapling
