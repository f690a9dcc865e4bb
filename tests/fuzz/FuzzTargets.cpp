#include "fuzz/FuzzTargets.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Prefab.h"
#include "engine/content/TiledMapLoader.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/save/PreferenceStore.h"

#include "support/TestEngine.h"

#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>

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

// A folder of this process's own for inputs that must be files, gone again with the input.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("leapling-fuzz-" + std::to_string(::getpid()));
    ScratchFolder() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A map with one 4 x 2 tile layer using the tileset Fuzzed.tsj next to it, tiles 1 to 4 flipped every way.
constexpr const char* kTilesetMap = R"({"type": "map", "orientation": "orthogonal", "renderorder": "right-down",
  "width": 4, "height": 2, "tilewidth": 16, "tileheight": 16, "infinite": false,
  "tilesets": [{"firstgid": 1, "source": "Fuzzed.tsj"}],
  "layers": [{"id": 1, "name": "Ground", "type": "tilelayer", "width": 4, "height": 2, "x": 0, "y": 0,
              "data": [1, 2, 3, 4, 2147483649, 1073741826, 536870915, 0],
              "properties": [{"name": "collides", "type": "bool", "value": true}]}]})";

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

void LoadTilesetBytes(const uint8_t* data, size_t size) {
    const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    WriteFile(folder / "Fuzzed.tsj", std::string(reinterpret_cast<const char*>(data), size));
    auto engine = MakeFuzzEngine();
    ObjectBuilder builder(*engine);
    TiledMapLoader map(*engine, builder);
    BuildAndRun(*engine, builder, [&] { map.LoadText(kTilesetMap, folder / "Fuzzed.tmj"); });
    engine->GetPhysics().Raycast({-1.0f, 1.0f}, {1.0f, 0.0f}, 10.0f);
}

void LoadAnimatorBytes(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto engine = MakeFuzzEngine();
    std::shared_ptr<const AnimatorController> controller;
    try {
        controller = AnimatorController::Parse(text, kContent / "Fuzzed.json", engine->GetTypes());
    } catch (const ContentError&) {
        return;
    }
    // The object of the animator fixtures: a Probe for animated fields and events, a child "Body".
    SceneObject& object = engine->GetWorld().CreateObject("Hero");
    object.AddComponent<test::Probe>();
    engine->GetWorld().CreateObject("Body", &object.GetTransform());
    Animator& animator = object.AddComponent<Animator>();
    animator.SetController(controller);
    for (int frame = 0; frame < 120; ++frame) {
        // Every parameter flips now and then, so the transitions get their turns.
        for (size_t i = 0; i < controller->parameters.size(); ++i) {
            const AnimatorParameter& parameter = controller->parameters[i];
            if ((frame + static_cast<int>(i)) % 7 != 0) continue;
            if (parameter.kind == AnimatorParameter::Kind::Trigger) {
                animator.SetTrigger(parameter.name);
            } else {
                animator.SetBool(parameter.name, !animator.GetBool(parameter.name));
            }
        }
        engine->RunFrame(frame % 13 == 0 ? 0.3 : 1.0 / 60.0);
    }
}

void LoadInputScriptBytes(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<InputScript> script;
    try {
        script = InputScript::Parse(text, "Fuzzed.txt");
    } catch (const ContentError&) {
        return;
    }
    auto engine = MakeFuzzEngine();
    constexpr int64_t kFrames = 300;
    for (int64_t frame = 0; frame < std::min<int64_t>(script->Length() + 1, kFrames); ++frame) {
        script->Feed(frame, engine->GetInput());
        engine->RunFrame(script->FrameTime(frame).value_or(1.0 / script->Fps().value_or(60.0)));
    }
}

void LoadSavedStateBytes(const uint8_t* data, size_t size) {
    const ScratchFolder scratch;
    const std::filesystem::path file = scratch.path / "prefs.json";
    WriteFile(file, std::string(reinterpret_cast<const char*>(data), size));
    std::string loaded;
    {
        PreferenceStore store(file, [](const std::string&) {});
        // A write replaces the file with the store as read (plus the key): read back, it is the same store.
        store.SetInt("FuzzWrite", 1);
        loaded = store.ToJsonText();
    }
    PreferenceStore again(file, [](const std::string&) {});
    if (again.ToJsonText() != loaded) {
        throw std::logic_error("the saved state changed on its way through the file: " + loaded + " became " +
                               again.ToJsonText());
    }
}

}  // namespace leapling::fuzz
