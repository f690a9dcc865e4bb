#include "fuzz/FuzzTargets.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Prefab.h"
#include "engine/content/TiledMapLoader.h"

#include "support/TestEngine.h"

#include <functional>
#include <string>

namespace leapling::fuzz {
namespace {

// The inputs pose as files of the content fixtures, so the prefabs and tilesets they name are found there.
const std::filesystem::path kContent = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "content";

// Queues the content into the builder, builds it and runs a few frames so the new objects get their calls.
// A content error abandons the batch; the engine must still run afterwards.
void BuildAndRun(Engine& engine, ObjectBuilder& builder, const std::function<void()>& queue) {
    try {
        queue();
        builder.ApplyValues();
        builder.Build();
    } catch (const ContentError&) {
        builder.Abandon();
    }
    for (int frame = 0; frame < 2; ++frame) engine.RunFrame(1.0 / 60.0);
}

std::unique_ptr<Engine> MakeFuzzEngine() {
    auto engine = test::MakeEngine();
    engine->GetContent().SetSceneFolder(kContent);
    return engine;
}

}  // namespace

void LoadMapBytes(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto engine = MakeFuzzEngine();
    ObjectBuilder builder(*engine);
    TiledMapLoader map(*engine, builder);
    BuildAndRun(*engine, builder, [&] { map.LoadText(text, kContent / "Fuzzed.tmj"); });
}

void LoadPrefabBytes(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = kContent / "Fuzzed.json";
    auto engine = MakeFuzzEngine();
    ObjectBuilder builder(*engine);
    std::unique_ptr<Prefab> prefab;  // outlives ApplyValues, which reads the values in place
    BuildAndRun(*engine, builder, [&] {
        prefab = std::make_unique<Prefab>("Fuzzed", file, ParseJsonText(text, file.generic_string()));
        builder.AddPrefab(*prefab, nullptr);
    });
}

}  // namespace leapling::fuzz
