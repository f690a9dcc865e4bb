// The `leapling` executable: the game in a window, or with --headless the runner that tests, replays and
// content checks use.

#include "engine/content/ContentError.h"
#include "engine/content/ContentSearch.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TiledProject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameHooks.h"
#include "engine/headless/HeadlessOptions.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "shell/GameTypes.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The content folder: the installed copy beside the executable, else a checkout's (see ContentSearch).
std::filesystem::path FindAssets() {
    leapling::ContentSearch search;
    search.executableFolder = leapling::ExecutableFolder();
    search.installedContent = LEAPLING_INSTALLED_CONTENT;
#ifdef LEAPLING_SOURCE_ASSETS
    // This assignment is compiled in just when the build defines the macro; otherwise sourceAssets
    // keeps its default and the search has the other two places to go by.
    search.sourceAssets = LEAPLING_SOURCE_ASSETS;
#endif
    return search.Find();
}

// A whole number from 0 to `most`.
bool ParseCount(const std::string& text, int most, std::optional<int>& count) {
    int value = 0;
    // from_chars skips no spaces and takes no plus sign, and it reports overflow as an error. The
    // check of end refuses trailing text: with a limit of 1000, "60" gives 60, while "60x", "",
    // "-1" and "1001" fail. On failure count stays as it was.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) return false;
    count = value;
    return true;
}

int RunWindow(const std::vector<std::string>& args) {
    leapling::SdlAppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--scene" && hasValue) {
            options.scene = args[++i];
        } else if (args[i] == "--prefs" && hasValue) {
            options.prefsFile = args[++i];
        } else if (args[i] == "--record" && hasValue) {
            options.recordFile = args[++i];
        } else if (args[i] == "--stats") {
            options.stats = true;
        } else if ((args[i] == "--fps" && hasValue && ParseCount(args[i + 1], 1000, options.frameRate)) ||
                   (args[i] == "--quality" && hasValue && ParseCount(args[i + 1], 99, options.quality))) {
            ++i;  // past the count just read
        } else {
            std::cerr << "usage: leapling [--scene NAME|FILE.tmj] [--prefs FILE] [--record FILE] [--stats] [--fps N] "
                         "[--quality N]\n"
                      << "       leapling --tiled-project FILE\n"
                      << "       leapling --check SCENE|FILE.tmj\n"
                      << "       " << leapling::HeadlessOptions::Usage() << '\n';
            return 2;
        }
    }
    options.assetsRoot = FindAssets();
    return leapling::RunSdlApp(options, leapling::MakeGameHooks());
}

// A quiet engine on the shipped content with the game's types, for the commands that read content and stop.
std::unique_ptr<leapling::Engine> MakeContentEngine(const std::filesystem::path& assets,
                                                    const leapling::GameHooks& game) {
    leapling::EngineSetup setup;
    setup.assetsRoot = assets;
    setup.project = leapling::ProjectSettings::Load(assets / "project.json");
    setup.logSink = [](const std::string&) {};
    auto engine = std::make_unique<leapling::Engine>(std::move(setup));
    game.registerTypes(engine->GetTypes());
    return engine;
}

// --tiled-project FILE: the Tiled project of the game's types and prefabs (assets/Leapling.tiled-project).
int WriteTiledProject(const std::string& file) {
    const std::filesystem::path assets = FindAssets();
    const std::unique_ptr<leapling::Engine> engine = MakeContentEngine(assets, leapling::MakeGameHooks());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << leapling::TiledProject::Write(engine->GetTypes(), assets / "prefabs", engine->GetProject().bootstrapPrefabs);
    if (!out.flush()) throw leapling::ContentError(file, "", "", "cannot write the Tiled project");
    return 0;
}

// --check SCENE|FILE.tmj: loads the scene as the game would and lists what a designer should hear of, one line per
// problem; exit 0 when it is sound, 1 when something was found or it does not load.
int CheckScene(const std::string& scene) {
    const leapling::GameHooks game = leapling::MakeGameHooks();
    const std::unique_ptr<leapling::Engine> owned = MakeContentEngine(FindAssets(), game);
    leapling::Engine& engine = *owned;
    engine.GetScenes().LoadNow(scene);
    const std::string name = engine.GetScenes().ActiveSceneName();
    const std::vector<std::string> problems = game.checkScene(engine);
    for (const std::string& problem : problems) std::cout << name << ": " << problem << '\n';
    if (problems.empty()) std::cout << name << ": no problems found\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "--tiled-project") return WriteTiledProject(args[1]);
        if (!args.empty() && args[0] == "--check") {
            if (args.size() != 2 || args[1].empty() || args[1].starts_with("--")) {
                std::cerr << "usage: leapling --check SCENE|FILE.tmj\n";
                return 2;
            }
            return CheckScene(args[1]);
        }
        if (std::find(args.begin(), args.end(), "--headless") == args.end()) return RunWindow(args);
        const leapling::HeadlessOptions options = leapling::HeadlessOptions::Parse(args);
        const auto offscreen = [](leapling::PixelSize size) {
            return leapling::SdlRenderDevice::CreateOffscreen(size);
        };
        return leapling::RunHeadless(options, leapling::MakeGameHooks(), FindAssets(), offscreen);
    } catch (const leapling::UsageError& error) {
        std::cerr << "leapling: " << error.what() << '\n' << leapling::HeadlessOptions::Usage() << '\n';
        return 2;
    } catch (const leapling::ContentError& error) {
        std::cerr << "leapling: " << error.what() << '\n';
        return 1;
    }
}
