#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

// Plays an animation state machine on its object: each layer is in one state whose clip animates properties of
// the object and its children and calls methods by name at marked times. Parameters (bools and triggers) set
// by game code choose the transitions. Switching the object or the animator back on starts every layer again
// from its default state.
class Animator final : public Component {
public:
    // Designer fields.
    std::string controller;     // the animator file's name: NAME.json in the scene's folder or assets/animators
    bool unscaledTime = false;  // play on real time, so menus animate while the game is paused

    static void Reflect(TypeBuilder<Animator>& type);

    void OnEnable() override;
    void OnDisable() override;

    // Replaces the state machine (by name; empty removes it) and starts it from its default states.
    void SetController(const std::string& controllerName);
    void SetController(std::shared_ptr<const AnimatorController> replacement);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Unknown parameter names are ignored, as for every by-name look-up in the game.
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    void SetTrigger(std::string_view parameter);
    void ResetTrigger(std::string_view parameter);

    // The state a layer is in; empty without a controller.
    const std::string& CurrentStateName(int layer = 0) const;
    // How many lengths of its clip the layer's state has played (1.0 = once through).
    float NormalizedTime(int layer = 0) const;

    // Plays `seconds` of animation; the engine calls it for every active animator once a frame.
    void Advance(float seconds);

private:
    friend class AnimationSystem;

    struct Binding {
        const AnimationTrack* track = nullptr;
        Ref<SceneObject> object;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
    };
    struct LayerState {
        int state = 0;
        float time = 0.0f;
        bool entered = true;  // events at time 0 of the state are still to fire
    };

    void Restart();
    void Bind();
    void Enter(size_t layer, int state);
    bool FireEvents(const AnimationClip& clip, float from, float to);
    bool ConditionsHold(const AnimatorTransition& transition, const LayerState& layer) const;
    void Apply(const AnimationClip& clip, float time);
    bool StillPlaying(const AnimatorController* playing) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<uint8_t> parameters_;  // bools and triggers, a byte each: read by every transition every frame
    std::vector<LayerState> layers_;
    std::vector<std::vector<Binding>> bindings_;  // per clip
    std::string state_;                           // the first layer's state, for reports
    AnimatedValue blend_;                         // a track's value between two keys, while it is applied
    uint64_t listing_ = 0;                        // the AnimationSystem's entry for it; 0 when not listed
};

}  // namespace leapling
