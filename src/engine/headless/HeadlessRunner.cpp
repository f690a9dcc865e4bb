#include "engine/headless/HeadlessRunner.h"

#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/LogRelay.h"
#include "engine/SceneManager.h"
#include "engine/headless/RunReport.h"

#include <fstream>
#include <iostream>

namespace leapling {

int RunHeadless(const HeadlessOptions& options, const GameHooks& game, const std::filesystem::path& assetsRoot) {
    try {
        LogRelay relay;
        EngineSetup setup;
        setup.assetsRoot = assetsRoot;
        setup.project = ProjectSettings::Load(assetsRoot / "project.json");
        if (!options.prefsFile.empty()) {
            setup.prefs = std::make_unique<PreferenceStore>(options.prefsFile, [&relay](const std::string& line) {
                relay(line);
            });
        }
        setup.device = options.device;
        setup.seed = options.seed;
        setup.recordEvents = true;
        Engine engine(std::move(setup));
        relay.Attach(engine);
        if (game.registerTypes) game.registerTypes(engine.GetTypes());

        engine.GetScenes().LoadNow(options.scene);
        const double frameTime = 1.0 / options.fps;
        for (int64_t frame = 0; frame < options.frames && !engine.QuitRequested(); ++frame) {
            engine.RunFrame(frameTime);
        }

        if (!options.reportFile.empty()) {
            std::ofstream out(options.reportFile, std::ios::binary | std::ios::trunc);
            out << WriteRunReport(engine, game.hub ? game.hub() : nullptr, options.tracked);
            if (!out.flush()) throw ContentError(options.reportFile, "", "", "cannot write the report");
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "leapling: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace leapling
