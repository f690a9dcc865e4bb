// Every animator, prefab and scene under assets/ loads through the engine's own loaders, and every picture,
// animator and sound that content names exists (pictures down to the frame).

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/SceneManager.h"
#include "engine/content/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "player/PlayerMovement.h"
#include "shell/GameTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace leapling {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The engine's loaders and the raw file reads below both start from this root, so they look at the
// same files.
const fs::path kAssets = LEAPLING_SOURCE_ASSETS;

// Log lines are dropped, since the tests judge by exceptions and by what the world holds. The
// game's types are registered before the engine is handed out, so they are known by the time a
// test loads content. Nothing is loaded yet, which lets a caller add types of its own first, as
// AnimatedObject does.
std::unique_ptr<Engine> MakeAssetsEngine() {
    EngineSetup setup;
    setup.assetsRoot = kAssets;
    setup.project = ProjectSettings::Load(kAssets / "project.json");
    setup.logSink = [](const std::string&) {};
    auto engine = std::make_unique<Engine>(std::move(setup));
    RegisterGameTypes(engine->GetTypes());
    return engine;
}

// Files with the extension below assets/<folder>, and the names content gives them (no extension, '/'). None
// is a failure: a loop over an empty folder would check nothing.
std::map<std::string, fs::path> Files(const std::string& folder, const std::string& extension) {
    std::map<std::string, fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files[entry.path().lexically_relative(kAssets / folder).replace_extension().generic_string()] =
                entry.path();
    }
    // A fatal assertion is not possible in a function that returns a value, so an empty folder is
    // recorded as a failure and the empty map is still returned.
    EXPECT_FALSE(files.empty()) << "no " << extension << " files below " << (kAssets / folder);
    return files;
}

// Malformed text throws, and so does a file that cannot be opened, because an empty stream is not
// valid JSON.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// The names a content file gives pictures, animators and sounds: prefab fields and overrides called `sprite`,
// `controller` or `clip` (also as "Component.sprite"), Tiled properties of those names, and the keys of
// animation tracks of a sprite.
struct References {
    std::set<std::string> sprites, animators, sounds;
};

// The dot is required before the kind: "SpriteRenderer.sprite" names a sprite, while "mysprite"
// does not.
bool NamesKind(const std::string& key, const std::string& kind) {
    return key == kind || (key.size() > kind.size() && key.ends_with("." + kind));
}

// Walks the whole document recursively and adds to the sets, so a name used many times is checked
// once. `parentKey` is the key under which the node was found; it tells whether the node's members
// are fields or overrides, where a key such as "sprite" has its special meaning.
void Collect(const Json& node, References& found, const std::string& parentKey = "") {
    const auto add = [&](const std::string& key, const Json& value) {
        // Fields of these names may hold something other than text, and an empty string means that
        // nothing is named, so neither counts as a reference.
        if (!value.is_string() || value.get<std::string>().empty()) return;
        if (NamesKind(key, "sprite")) found.sprites.insert(value.get<std::string>());
        if (NamesKind(key, "controller")) found.animators.insert(value.get<std::string>());
        if (NamesKind(key, "clip")) found.sounds.insert(value.get<std::string>());
    };
    if (node.is_object()) {
        if (node.contains("name") && node["name"].is_string() && node.contains("value"))
            add(node["name"].get<std::string>(), node["value"]);  // a Tiled property
        // The kind of a track stands in its "property" and the names stand in its keys, so each
        // key's value is added under the property's name. A track of another property, such as a
        // position, passes through `add` without effect.
        if (node.contains("property") && node["property"].is_string() && node.contains("keys")) {
            for (const Json& key : node["keys"])
                if (key.contains("value")) add(node["property"].get<std::string>(), key["value"]);
        }
        for (const auto& [key, value] : node.items()) {
            // Only direct members of "fields" or "overrides" are taken by key. With {"fields":
            // {"sprite": "hero"}} the inner object is visited with the parent key "fields", and
            // "hero" is added.
            if (parentKey == "fields" || parentKey == "overrides") add(key, value);
            Collect(value, found, key);
        }
    } else if (node.is_array()) {
        // Items of an array get no parent key, so objects in a list start afresh and are
        // recognised by their own shape or by a "fields" further down.
        for (const Json& item : node) Collect(item, found);
    }
}

// Empty when the picture exists, else what is missing.
std::string CheckSprite(const std::string& text) {
    try {
        const Sprite sprite(text);
        const fs::path png = kAssets / "sprites" / (sprite.Sheet() + ".png");
        if (!fs::is_regular_file(png)) return "no picture " + png.string();
        // Without a frame the whole picture is meant, so the sheet's JSON is neither needed nor
        // read.
        if (!sprite.HasFrame()) return "";
        const SpriteSheet sheet = SpriteSheet::Load(kAssets / "sprites" / (sprite.Sheet() + ".json"));
        // A frame is given by number or by name; a negative index means that the name has to be
        // looked up.
        const bool found = sprite.FrameIndex() >= 0 ? sheet.FindFrame(sprite.FrameIndex()) != nullptr
                                                    : sheet.FindFrame(sprite.FrameName()) != nullptr;
        return found ? "" : "no frame '" + text + "' in its sheet";
    } catch (const std::exception& error) {
        // Text that does not parse as a sprite, or a sheet that does not load, becomes a message
        // too, so one bad reference does not end the loop over the others.
        return error.what();
    }
}

// Uses only non-fatal expectations, so one run lists each missing reference of the file together
// with the file that names it.
void ExpectReferencesExist(Engine& engine, const fs::path& file, const References& found) {
    for (const std::string& sprite : found.sprites) {
        EXPECT_EQ(CheckSprite(sprite), "") << file << " names the picture " << sprite;
    }
    for (const std::string& animator : found.animators) {
        EXPECT_NO_THROW(engine.GetContent().FindContentFile(animator, "animators", "animator"))
            << file << " names the animator " << animator;
    }
    for (const std::string& sound : found.sounds) {
        EXPECT_NO_THROW(engine.GetAudio().GetClip(sound)) << file << " names the sound " << sound;
    }
}

TEST(AssetContentTest, EveryAnimatorLoadsAndItsPicturesExist) {
    auto engine = MakeAssetsEngine();
    const auto animators = Files("animators", ".json");
    ASSERT_FALSE(animators.empty());
    for (const auto& [name, file] : animators) {
        // The file is read twice: here by the engine's loader, which checks that it is well formed
        // for the game, and below as plain JSON, which gives the names to look up.
        EXPECT_NO_THROW(AnimatorController::Load(file, engine->GetTypes())) << name;
        References found;
        Collect(ReadJson(file), found);
        ExpectReferencesExist(*engine, file, found);
    }
}

TEST(AssetContentTest, EveryPrefabBuildsAndWhatItNamesExists) {
    auto engine = MakeAssetsEngine();
    for (const auto& [name, file] : Files("prefabs", ".json")) {
        try {
            engine->GetContent().GetPrefab(name);
        } catch (const ContentError& error) {
            // A prefab that fails to build still has its references checked below, since those
            // come from the raw file and not from the built prefab.
            ADD_FAILURE() << error.what();
        }
        References found;
        Collect(ReadJson(file), found);
        ExpectReferencesExist(*engine, file, found);
    }
}

// An animation that scales, moves or turns an object carrying a collider rebuilds its shapes every step (ending
// and beginning its overlaps), and a scale near 0 leaves no shape at all: every state of every animator is played
// on its prefab, and in every scene (which may give a prefab another animator), with the physics stepping, and no
// collider may complain.
class AnimatedColliderCheck {
public:
    AnimatedColliderCheck() {
        EngineSetup setup;
        setup.assetsRoot = kAssets;
        setup.project = ProjectSettings::Load(kAssets / "project.json");
        // The sink keeps a pointer to this object, so the object must stay at one address as long
        // as the engine lives. Complaints are recognised by the wording of the log line: if the
        // engine's message changes, this text has to change with it, or the check finds nothing.
        setup.logSink = [this](const std::string& line) {
            if (line.find("Collider2D on") != std::string::npos) complaints_.push_back(line);
        };
        engine_ = std::make_unique<Engine>(std::move(setup));
        RegisterGameTypes(engine_->GetTypes());
    }

    Engine& GetEngine() { return *engine_; }

    // Tries each state of each layer in turn and reports complaints under the state that caused
    // them. Lines logged while the prefab or scene was being set up are still in the list at that
    // point and appear under the first state played.
    void PlayEveryState(const std::vector<Animator*>& animators, const std::string& where) {
        for (Animator* animator : animators) {
            if (animator->Controller() == nullptr) continue;
            // A copy, because PlayHeld replaces the animator's controller. Each state is then
            // derived from the original and not from the version changed for the state before it.
            const AnimatorController original = *animator->Controller();
            for (size_t layer = 0; layer < original.layers.size(); ++layer) {
                for (size_t state = 0; state < original.layers[layer].states.size(); ++state) {
                    PlayHeld(*animator, original, layer, state);
                    EXPECT_TRUE(complaints_.empty())
                        << where << ", " << original.name << " state " << original.layers[layer].states[state].name
                        << ": " << ::testing::PrintToString(complaints_);
                    // Emptied after each state, or one complaint would be reported again for each
                    // state that follows.
                    complaints_.clear();
                }
            }
        }
    }

private:
    // The state alone, held: its clip plays from its very first pose and loops or stays at its end, with a
    // physics step after every few milliseconds of animation, as a window at any frame rate may step.
    void PlayHeld(Animator& animator, const AnimatorController& original, size_t layer, size_t state) {
        // Works on its own copy of the controller. Making the state the layer's default starts the
        // animator in it, and without the layer's transitions it cannot leave. The other layers
        // keep their transitions.
        auto held = std::make_shared<AnimatorController>(original);
        held->layers[layer].defaultState = static_cast<int>(state);
        held->layers[layer].transitions.clear();
        animator.SetController(held);
        const int clip = held->layers[layer].states[state].clip;
        // A state without a clip has a negative index and counts as length 0, which still gives it
        // a couple of physics steps.
        const float length = clip >= 0 ? held->clips[static_cast<size_t>(clip)].length : 0.0f;
        constexpr float kSample = 1.0f / 240.0f;
        // The first pass advances by 0, so the opening pose itself gets a physics step. The extra
        // sample at the end carries the clip to its last pose or round its loop. A clip of half a
        // second takes about 122 steps, and long ones stop after 10 seconds.
        for (float time = 0.0f; time <= std::min(length, 10.0f) + kSample; time += kSample) {
            animator.Advance(time == 0.0f ? 0.0f : kSample);
            engine_->GetPhysics().Step();
        }
    }

    std::unique_ptr<Engine> engine_;
    std::vector<std::string> complaints_;
};

// The check is the suite's slowest, so each prefab and each scene is a test of its own that ctest -j can spread.
std::vector<std::string> Names(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            names.push_back(entry.path().lexically_relative(kAssets / folder).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest accepts only letters, digits and underscores here, so "effects/Puff" becomes
// "effects_Puff". Two files whose names differ only in replaced characters would end up with the
// same test name, which it rejects.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

// Two empty classes rather than one, because each suite is instantiated with its own list: prefabs
// here, scenes below.
class PrefabAnimationTest : public ::testing::TestWithParam<std::string> {};
class SceneAnimationTest : public ::testing::TestWithParam<std::string> {};

// Playing the states leaves a changed controller on each animator, so the engine is used for this
// one prefab and then thrown away.
TEST_P(PrefabAnimationTest, NoAnimationReshapesAColliderOfThePrefab) {
    AnimatedColliderCheck check;
    Engine& engine = check.GetEngine();
    SceneObject& root = *engine.Instantiate(engine.GetContent().GetPrefab(GetParam()), Vector3{}, Quaternion());
    check.PlayEveryState(root.GetComponentsInChildren<Animator>(true), GetParam());
}

TEST_P(SceneAnimationTest, NoAnimationReshapesAColliderOfTheScene) {
    AnimatedColliderCheck check;
    // Animators are collected from the loaded world and not from the prefab files, so a controller
    // that the scene sets in place of the prefab's is the one played.
    check.GetEngine().GetScenes().LoadNow(GetParam());
    check.PlayEveryState(check.GetEngine().GetWorld().FindObjectsOfType<Animator>(true), GetParam());
}

INSTANTIATE_TEST_SUITE_P(AssetContent, PrefabAnimationTest, ::testing::ValuesIn(Names("prefabs", ".json")), TestName);
INSTANTIATE_TEST_SUITE_P(AssetContent, SceneAnimationTest, ::testing::ValuesIn(Names("scenes", ".tmj")), TestName);

TEST(AssetContentTest, EverySceneLoadsWithItsTilesetPicturesAndWhatItNames) {
    for (const auto& [name, file] : Files("scenes", ".tmj")) {
        auto engine = MakeAssetsEngine();
        try {
            engine->GetScenes().LoadNow(name);
            // One frame is run as well, so content that is asked for only when the scene starts
            // running is covered too.
            engine->RunFrame(1.0 / 60.0);
        } catch (const ContentError& error) {
            ADD_FAILURE() << error.what();
        }
        const Json map = ReadJson(file);
        for (const Json& entry : map["tilesets"]) {
            fs::path image;
            // Paths are relative to the file that contains them. A tileset of its own is found
            // from the map's folder and its image from the tileset's folder, while the image of an
            // embedded tileset is found from the map's folder.
            if (entry.contains("source")) {
                const fs::path tileset = file.parent_path() / entry["source"].get<std::string>();
                // Fatal, because the next line reads the file and would throw if it were missing.
                // It also ends the test, so scenes after this one are not looked at in that run.
                ASSERT_TRUE(fs::is_regular_file(tileset)) << name << " names the tileset " << tileset;
                image = tileset.parent_path() / ReadJson(tileset)["image"].get<std::string>();
            } else {
                image = file.parent_path() / entry["image"].get<std::string>();
            }
            EXPECT_TRUE(fs::is_regular_file(image)) << name << " draws tiles from " << image;
        }
        References found;
        Collect(map, found);
        ExpectReferencesExist(*engine, file, found);
    }
}

// Effects are spawned and forgotten: each one has to play out and remove itself, root and all.
TEST(AssetContentTest, EveryEffectRemovesItselfOnceItHasPlayed) {
    for (const auto& [name, file] : Files("prefabs/effects", ".json")) {
        auto engine = MakeAssetsEngine();
        // Files was asked for "prefabs/effects", so its names lack the folder that the content
        // library expects.
        const Prefab& prefab = engine->GetContent().GetPrefab("effects/" + name);
        // The name is copied while the object certainly exists, as a reference into it would not
        // outlive the effect. It is taken from the object itself because the root need not be
        // called like its file.
        const std::string rootName = engine->Instantiate(prefab, Vector3{}, Quaternion())->Name();
        engine->RunFrame(1.0 / 60.0);
        // Checked after one frame so that the final check means something: an effect that never
        // appeared would also be absent after 5 seconds.
        EXPECT_NE(engine->GetWorld().FindObject(rootName), nullptr) << name << " is gone at once";
        for (int frame = 0; frame < 5 * 60; ++frame) engine->RunFrame(1.0 / 60.0);
        EXPECT_EQ(engine->GetWorld().FindObject(rootName), nullptr) << name << " is still there after 5 seconds";
    }
}

// Stands in for the game's components that answer animation events: it notes each call (with its argument).
class EventListener : public Component {
public:
    std::vector<std::string> calls;

    // Animation events find their method by these registered strings. An event that should show up
    // in `calls` needs an entry here as well as a method below.
    static void Reflect(TypeBuilder<EventListener>& type) {
        type.Method("PlayStepSound", &EventListener::PlayStepSound)
            .Method("LoadNextScene", &EventListener::LoadNextScene)
            .Method("RestartScene", &EventListener::RestartScene)
            .Method("Deactivate", &EventListener::Deactivate)
            .Method("StartRespawn", &EventListener::StartRespawn)
            .Method("ApplyJump", &EventListener::ApplyJump)
            .Method("CallAudio", &EventListener::CallAudio)
            .Method("CallCameraShake", &EventListener::CallCameraShake);
    }
    void PlayStepSound() { calls.push_back("PlayStepSound"); }
    void LoadNextScene() { calls.push_back("LoadNextScene"); }
    void RestartScene() { calls.push_back("RestartScene"); }
    void Deactivate() { calls.push_back("Deactivate"); }
    void StartRespawn() { calls.push_back("StartRespawn"); }
    void ApplyJump() { calls.push_back("ApplyJump"); }
    // The argument follows after a space, so an event with the argument "WallRumble" is noted as
    // "CallAudio WallRumble" and can be compared like the plain ones.
    void CallAudio(std::string name) { calls.push_back("CallAudio " + name); }
    void CallCameraShake(std::string name) { calls.push_back("CallCameraShake " + name); }
};

// An animator of assets/animators on an object that answers its events; `Step` runs frames at 60 per second.
struct AnimatedObject {
    // Declared first and so destroyed last: the three pointers below refer to things that live in
    // this engine's world.
    std::unique_ptr<Engine> engine = MakeAssetsEngine();
    SceneObject* object = nullptr;
    Animator* animator = nullptr;
    EventListener* listener = nullptr;

    explicit AnimatedObject(const std::string& controller) {
        engine->GetTypes().Register<EventListener>("EventListener");
        object = &engine->GetWorld().CreateObject("Animated");
        object->AddComponent<SpriteRenderer>();
        listener = &object->AddComponent<EventListener>();
        animator = &object->AddComponent<Animator>();
        // The controller is set last, when the renderer its sprite tracks act on and the listener
        // its events call are already on the object.
        animator->SetController(controller);
    }
    void Step(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame. The cast alone would drop a frame whenever
        // the product came out just below a whole number. 0.4 seconds give 24 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) engine->RunFrame(1.0 / 60.0);
    }
};

// What the player controller feels in one frame, and so sets on the hero's animators.
struct HeroFrame {
    bool walking = false, grounded = true, onWall = false;
    float verticalSpeed = 0;
    bool jumped = false;  // a jump or wall jump this frame fires "JumpStart" itself
};

// The hero's animator driven frame by frame by the player controller's own update, a jump's frame setting
// "JumpStart" as the jump does. Returns the states it went through, repeats left out.
std::vector<std::string> PlayHero(const std::string& controller, const std::vector<std::pair<int, HeroFrame>>& script) {
    AnimatedObject hero(controller);
    Animator& animator = *hero.animator;
    std::vector<std::string> states{animator.CurrentStateName()};
    for (const auto& [frames, feel] : script) {
        for (int i = 0; i < frames; ++i) {
            // Only the first frame of an entry fires the trigger, so a longer entry would still be
            // one jump.
            if (feel.jumped && i == 0) animator.SetTrigger("JumpStart");
            PlayerMovement::UpdateAnimator(animator, feel.walking, feel.grounded, feel.onWall, feel.verticalSpeed);
            hero.engine->RunFrame(1.0 / 60.0);
            // The state is read once per frame, after the frame has run, and compared with the
            // last one noted. Coming back to an earlier state is therefore listed again.
            if (animator.CurrentStateName() != states.back()) states.push_back(animator.CurrentStateName());
        }
    }
    return states;
}

TEST(AssetContentTest, HeroAnimatorsFollowRunsJumpsFallsAndWallSlides) {
    const HeroFrame idle, run{.walking = true};
    // The ground is still felt in the frame of the jump, so the start of a jump has to win over
    // being grounded. The wall jump below fires the same trigger in mid-air.
    const HeroFrame takeOff{.grounded = true, .verticalSpeed = 6, .jumped = true};
    const HeroFrame rising{.grounded = false, .verticalSpeed = 5}, falling{.grounded = false, .verticalSpeed = -5};
    const HeroFrame onWall{.grounded = false, .onWall = true, .verticalSpeed = -1};
    const HeroFrame wallJump{.grounded = false, .verticalSpeed = 6, .jumped = true};
    for (int skin = 0; skin < 4; ++skin) {
        const std::string controller = "player/Skin" + std::to_string(skin);
        // The start of a jump is the one state here whose name carries the skin's number; the
        // others are called the same for all four skins.
        const std::string jumpStart = "Skin" + std::to_string(skin) + "_JumpStart";
        // The jump, for example, lasts 20 + 1 + 40 + 40 + 20 = 121 frames and must pass through
        // five states. After the ledge the hero is expected to land in "Idle" before running
        // again, even though he is walking the whole time.
        const struct {
            const char* what;
            std::vector<std::pair<int, HeroFrame>> script;
            std::vector<std::string> states;
        } cases[] = {
            {"a jump",
             {{20, idle}, {1, takeOff}, {40, rising}, {40, falling}, {20, idle}},
             {"Idle", jumpStart, "Rising", "Falling", "Idle"}},
            {"running off a ledge",
             {{20, run}, {30, {.walking = true, .grounded = false, .verticalSpeed = -4}}, {20, run}},
             {"Idle", "Run", "Falling", "Idle", "Run"}},
            {"a wall jump",
             {{20, falling}, {30, onWall}, {1, wallJump}, {30, rising}, {30, falling}, {10, idle}},
             {"Idle", "Falling", "WallSlide", jumpStart, "Rising", "Falling", "Idle"}},
        };
        for (const auto& c : cases) EXPECT_EQ(PlayHero(controller, c.script), c.states) << controller << ": " << c.what;
    }
}

// The events the game's code waits for come when it needs them: a fade's end, a crumbled block, a take-off.
TEST(AssetContentTest, AnimationEventsComeAtTheirMoments) {
    using Calls = std::vector<std::string>;
    {
        AnimatedObject fade("ui/Transition");
        fade.animator->SetTrigger("FadeIn");
        fade.Step(1);
        // Fading in must not call anything, or uncovering a scene would at once ask for the next
        // one.
        EXPECT_EQ(fade.listener->calls, Calls{});
        fade.animator->SetTrigger("FadeOut");
        // The two steps bracket the event: not yet after 24 frames, but there after 36.
        fade.Step(0.4);
        EXPECT_EQ(fade.listener->calls, Calls{}) << "the screen is not covered yet";
        fade.Step(0.2);
        EXPECT_EQ(fade.listener->calls, Calls{"LoadNextScene"});
        fade.animator->SetTrigger("DeathFadeOut");
        fade.Step(1);
        // The listener is never cleared, so the earlier call stays at the front. The parentheses
        // keep the comma between the braces from splitting the macro's arguments.
        EXPECT_EQ(fade.listener->calls, (Calls{"LoadNextScene", "RestartScene"}));
    }
    {
        AnimatedObject menu("ui/PauseMenu");
        // The menu gets half a second before it is told to close, and the exact comparison below
        // also shows that opening it calls nothing.
        menu.Step(0.5);
        menu.animator->SetTrigger("Close");
        menu.Step(0.5);
        EXPECT_EQ(menu.listener->calls, Calls{"Deactivate"});
    }
    {
        AnimatedObject block("elements/CrackingBlock");
        block.Step(0.5);
        block.animator->SetTrigger("Crack");
        block.Step(1);
        EXPECT_EQ(block.listener->calls, Calls{"StartRespawn"});
        // A cracked block has to stay gone by itself until "Build" is set; it does not come back
        // when its clip ends.
        EXPECT_EQ(block.animator->CurrentStateName(), "Gone");
        block.animator->SetTrigger("Build");
        block.Step(1);
        EXPECT_EQ(block.animator->CurrentStateName(), "Whole");
    }
    {
        AnimatedObject boss("enemies/Boss");
        boss.animator->SetTrigger("Jump");
        boss.Step(0.4);
        // The jump's force is asked for by the animation and not at the trigger, so the event has
        // to arrive within these 24 frames.
        EXPECT_EQ(boss.listener->calls, Calls{"ApplyJump"});
        boss.animator->SetBool("Grounded", false);
        boss.Step(0.5);
        EXPECT_EQ(boss.animator->CurrentStateName(), "Airborne");
        boss.animator->SetBool("Grounded", true);
        boss.Step(0.5);
        EXPECT_EQ(boss.animator->CurrentStateName(), "Idle");
        // Still a single entry: going through the air and landing must not ask for a second jump.
        EXPECT_EQ(boss.listener->calls, Calls{"ApplyJump"});
    }
    {
        AnimatedObject wall("enemies/BossWall");
        // No trigger is set, so the events must come from the state the animator starts in. Their
        // order and number count: one sound, then two shakes within a second.
        wall.Step(1);
        EXPECT_EQ(
            wall.listener->calls,
            (Calls{"CallAudio WallRumble", "CallCameraShake CameraShakeBoss1", "CallCameraShake CameraShakeBoss1"}));
    }
    {
        AnimatedObject hero("player/Skin0");
        hero.animator->SetBool("Walking", true);
        hero.Step(1.2);  // two turns of the run: a step at each footfall
        // Only the number is compared: two footfalls in each of the two turns.
        EXPECT_EQ(hero.listener->calls.size(), 4u);
    }
}

// The names the game's code sets, fires and answers: renaming one in an animator breaks the game silently.
TEST(AssetContentTest, AnimatorsCarryTheNamesTheGameUses) {
    // An empty list asks for nothing beyond the animator loading. The jump state is listed for the
    // first skin alone; the hero test above goes through that state for all four.
    const struct {
        const char* animator;
        std::vector<std::string> parameters, states, events;
    } contracts[] = {
        {"player/Skin0",
         {"Walking", "Grounded", "WallJump", "Falling", "JumpStart"},
         {"Skin0_JumpStart"},
         {"PlayStepSound"}},
        {"player/Skin1", {"Walking", "Grounded", "WallJump", "Falling", "JumpStart"}, {}, {"PlayStepSound"}},
        {"player/Skin2", {"Walking", "Grounded", "WallJump", "Falling", "JumpStart"}, {}, {"PlayStepSound"}},
        {"player/Skin3", {"Walking", "Grounded", "WallJump", "Falling", "JumpStart"}, {}, {"PlayStepSound"}},
        {"player/Preview0", {"Animate"}, {}, {}},
        {"player/Preview1", {"Animate"}, {}, {}},
        {"player/Preview2", {"Animate"}, {}, {}},
        {"player/Preview3", {"Animate"}, {}, {}},
        {"ui/Transition", {"FadeIn", "FadeOut", "DeathFadeOut"}, {}, {"LoadNextScene", "RestartScene"}},
        {"ui/PauseMenu", {"Close"}, {}, {"Deactivate"}},
        {"camera/CameraShake", {"JumpOrb", "DeathShake", "CameraShakeBoss1"}, {}, {}},
        {"music/MusicSource", {"FadeIn", "FadeOut"}, {}, {}},
        {"elements/Jumper", {"Jump"}, {}, {}},
        {"elements/CrackingBlock", {"Crack", "Build"}, {}, {"StartRespawn"}},
        {"elements/Turret", {"Shoot"}, {}, {}},
        {"elements/Goal", {"Fly"}, {}, {}},
        {"enemies/Walker", {"Smash"}, {}, {}},
        {"enemies/TurretWalker", {"Smash"}, {}, {}},
        {"enemies/Chaser", {"Smash"}, {}, {}},
        {"enemies/Ghost", {"Smash"}, {}, {}},
        {"enemies/Boss", {"Grounded", "Jump"}, {}, {"ApplyJump"}},
        {"enemies/BossWall", {}, {}, {"CallCameraShake", "CallAudio"}},
    };
    auto engine = MakeAssetsEngine();
    for (const auto& contract : contracts) {
        const auto controller = AnimatorController::Load(
            engine->GetContent().FindContentFile(contract.animator, "animators", "animator"), engine->GetTypes());
        // A negative index means that there is no such parameter. Only the name is checked here,
        // not whether it is a trigger or a bool.
        for (const std::string& parameter : contract.parameters)
            EXPECT_GE(controller->FindParameter(parameter), 0) << contract.animator << " lacks " << parameter;
        for (const std::string& state : contract.states) {
            // States are looked for in the first layer alone, so one moved to another layer counts
            // as lacking.
            const auto& states = controller->layers.front().states;
            EXPECT_TRUE(std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.name == state; }))
                << contract.animator << " lacks the state " << state;
        }
        for (const std::string& event : contract.events) {
            // One clip carrying the event is enough. That the clip is also played, and when, is
            // what the test of the events' moments checks for some of these animators.
            EXPECT_TRUE(std::any_of(controller->clips.begin(), controller->clips.end(),
                                    [&](const AnimationClip& clip) {
                                        return std::any_of(clip.events.begin(), clip.events.end(),
                                                           [&](const AnimationEvent& e) { return e.method == event; });
                                    }))
                << contract.animator << " never calls " << event;
        }
    }
}

}  // namespace
}  // namespace leapling
