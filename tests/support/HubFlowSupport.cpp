/*
 * Steps an engine through scene changes and key presses, and reads what the hub shows. The helpers
 * advance in whole frames of 1/60 s, so waits and timeouts are counted in frames and do not depend
 * on the machine's speed.
 */
#include "support/HubFlowSupport.h"

#include "engine/animation/Animator.h"
#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "map/LEVELS_INFO.h"
#include "map/SceneNames.h"
#include "shell/UserInterface.h"

#include <cmath>

namespace leapling::test {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

// A scene that brings in the hub must have been loaded, since the instance is dereferenced
// unchecked.
UserInterface& Hub() { return *UserInterface::instance; }

void StartAssetScene(Engine& engine, const std::string& name) {
    engine.GetScenes().LoadNow(name);
    engine.RunFrame(kFrame);
}

void RunSeconds(Engine& engine, double seconds) {
    // Rounds to the nearest frame, so a quotient a hair under 30 for 0.5 s still gives 30.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
}

int RunUntilScene(Engine& engine, const std::string& name, double maxSeconds) {
    const int limit = static_cast<int>(std::lround(maxSeconds / kFrame));
    // The name is checked before each frame: a scene already active returns 0, and 10 s allows 601
    // checks. The extra start-up frame is not in the count.
    for (int frames = 0; frames <= limit; ++frames) {
        if (engine.GetScenes().ActiveSceneName() == name) {
            engine.RunFrame(kFrame);  // the scene's objects start and set it up
            return frames;
        }
        engine.RunFrame(kFrame);
    }
    return -1;
}

void PressKey(Engine& engine, const char* keyName) {
    // The name must be one InputNames knows.
    const auto key = *InputNames::KeyFromName(keyName);
    engine.GetInput().Feed(InputEvent::Key(key, true));
    // Keeps press and release in separate frames, so the key is seen held for one.
    engine.RunFrame(kFrame);
    engine.GetInput().Feed(InputEvent::Key(key, false));
    engine.RunFrame(kFrame);
}

// An unset reference counts as not shown.
bool Shown(const Ref<SceneObject>& object) { return object && object->IsActiveSelf(); }

bool GroupShown(const Ref<Text>& label) { return label->GetTransform().Parent()->Owner().IsActiveSelf(); }

float TransitionCover() { return Hub().transitionAnimator->GetObject().GetComponent<Image>()->color.a; }

std::vector<std::string> CatalogueLevels(bool withBossStage) {
    std::vector<std::string> levels;
    for (const LevelInfo& row : LEVELS_INFO::levelList()) {
        // The boss stage is a gameplay row too, so it has to be left out by name.
        if (row.gameplayLevel && (withBossStage || row.name != SceneNames::BossStage)) levels.push_back(row.name);
    }
    return levels;
}

}  // namespace leapling::test
