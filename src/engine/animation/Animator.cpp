/*
 * Moves each layer's clock, fires the events it passed, takes at most one transition per layer and
 * writes the sampled clip values into the scene. Enabling the animator or replacing its controller
 * goes through Restart, which rebuilds parameters, bindings and layer states together, because all
 * three are indexed in step with the controller's lists. Events and applied values can run game
 * code that switches the animator off or swaps the controller, so Advance asks StillPlaying before
 * it goes on with a layer.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"

#include <cmath>
#include <utility>

namespace leapling {
namespace {

// More whole loops than this in one frame only repeat the same events; a stall is not worth firing them all.
constexpr int kMaxLoopsPerFrame = 4;

}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("controller", &Animator::controller)
        .Field("unscaledTime", &Animator::unscaledTime)
        .State("state", &Animator::state_);
}

void Animator::OnEnable() {
    AnimationSystem& system = GetEngine().GetAnimation();
    // A controller that is already loaded is kept, so only the first enable needs the file. This
    // comes before Restart, which would otherwise find nothing to start.
    if (!controller_ && !controller.empty()) controller_ = system.GetController(controller);
    Restart();
    system.Add(*this);
}

void Animator::OnDisable() { GetEngine().GetAnimation().Remove(*this); }

void Animator::SetController(const std::string& controllerName) {
    controller = controllerName;
    SetController(controllerName.empty() ? nullptr : GetEngine().GetAnimation().GetController(controllerName));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> replacement) {
    controller_ = std::move(replacement);
    // A null replacement leaves the name as it is, and the next OnEnable loads that file again.
    // The overload by name has already emptied the name in that case.
    if (controller_) controller = controller_->name;
    Restart();
}

// Starts from nothing each time, so set bools and pending triggers fall back to their defaults.
// Bind has to run before Enter, because Enter applies the first pose through the bindings.
void Animator::Restart() {
    parameters_.clear();
    layers_.clear();
    bindings_.clear();
    state_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& parameter : controller_->parameters) parameters_.push_back(parameter.initial ? 1 : 0);
    layers_.resize(controller_->layers.size());
    Bind();
    for (size_t layer = 0; layer < layers_.size(); ++layer) Enter(layer, controller_->layers[layer].defaultState);
}

// Looks up the target of each track once, so that playback needs no search by path or name. The
// bindings point into the controller's tracks and are therefore valid for this controller only. An
// empty path means the animator's own object, and the first live component of the wanted type is
// taken.
void Animator::Bind() {
    bindings_.resize(controller_->clips.size());
    for (size_t clip = 0; clip < controller_->clips.size(); ++clip) {
        for (const AnimationTrack& track : controller_->clips[clip].tracks) {
            Transform* target = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
            Binding binding{&track, target != nullptr ? &target->Owner() : nullptr, nullptr, nullptr};
            if (target != nullptr && track.target == AnimationTrack::Target::Field) {
                for (const auto& candidate : target->Owner().Components()) {
                    if (!candidate->IsDestroyed() && candidate->Type().name == track.componentType) {
                        binding.component = candidate.get();
                        binding.field = candidate->Type().FindField(track.fieldName);
                        break;
                    }
                }
            }
            if (!binding.object || (track.target == AnimationTrack::Target::Field && !binding.component)) {
                GetEngine().Log("animator on '" + GetObject().Name() + "': clip '" + controller_->clips[clip].name +
                                "' animates " + (track.path.empty() ? std::string() : track.path + "/") +
                                track.property + ", which this object does not have");
                // A track without a target is logged and left out; the other tracks of the clip
                // still play.
                continue;
            }
            bindings_[clip].push_back(binding);
        }
    }
}

// Poses the object at time 0 straight away but leaves the events at time 0 to the next Advance,
// which sees `entered` still set. A clip index below 0 means the state animates nothing.
void Animator::Enter(size_t layer, int state) {
    layers_[layer] = {state, 0.0f, true};
    if (layer == 0) state_ = controller_->layers[0].states[static_cast<size_t>(state)].name;
    const int clip = controller_->layers[layer].states[static_cast<size_t>(state)].clip;
    if (clip >= 0) Apply(controller_->clips[static_cast<size_t>(clip)], 0.0f);
}

void Animator::SetBool(std::string_view parameter, bool value) {
    const int index = controller_ ? controller_->FindParameter(parameter) : -1;
    if (index >= 0 && controller_->parameters[static_cast<size_t>(index)].kind == AnimatorParameter::Kind::Bool) {
        parameters_[static_cast<size_t>(index)] = value ? 1 : 0;
    }
}

// Reads either kind of parameter, so a trigger that is set and not yet consumed gives true.
bool Animator::GetBool(std::string_view parameter) const {
    const int index = controller_ ? controller_->FindParameter(parameter) : -1;
    return index >= 0 && parameters_[static_cast<size_t>(index)] != 0;
}

// The trigger stays set over as many frames as it takes, until a transition that tests it is
// taken, ResetTrigger clears it or the animator restarts.
void Animator::SetTrigger(std::string_view parameter) {
    const int index = controller_ ? controller_->FindParameter(parameter) : -1;
    if (index >= 0 && controller_->parameters[static_cast<size_t>(index)].kind == AnimatorParameter::Kind::Trigger) {
        parameters_[static_cast<size_t>(index)] = 1;
    }
}

void Animator::ResetTrigger(std::string_view parameter) {
    const int index = controller_ ? controller_->FindParameter(parameter) : -1;
    if (index >= 0 && controller_->parameters[static_cast<size_t>(index)].kind == AnimatorParameter::Kind::Trigger) {
        parameters_[static_cast<size_t>(index)] = 0;
    }
}

const std::string& Animator::CurrentStateName(int layer) const {
    static const std::string none;
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return none;
    const LayerState& current = layers_[static_cast<size_t>(layer)];
    return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(current.state)].name;
}

float Animator::NormalizedTime(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0.0f;
    const LayerState& current = layers_[static_cast<size_t>(layer)];
    const int clip = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(current.state)].clip;
    // A state without a clip, or with one of length 0, counts as played once, so an exit time up
    // to 1 is met at once. Time is not wrapped: 5 seconds into a looping 2-second clip gives 2.5.
    if (clip < 0) return 1.0f;
    const float length = controller_->clips[static_cast<size_t>(clip)].length;
    return length > 0.0f ? current.time / length : 1.0f;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition, const LayerState& layer) const {
    // Without this an any-state transition whose bool stays set would enter its own target again
    // every frame and hold it at time 0.
    if (transition.from == AnimatorTransition::kAnyState && transition.to == layer.state && !transition.toSelf) {
        return false;
    }
    if (transition.from != AnimatorTransition::kAnyState && transition.from != layer.state) return false;
    for (const AnimatorCondition& condition : transition.conditions) {
        if ((parameters_[static_cast<size_t>(condition.parameter)] != 0) != condition.expected) return false;
    }
    return true;
}

// Compares addresses only and never reads through `playing`, since that controller may be gone
// once it has been replaced.
bool Animator::StillPlaying(const AnimatorController* playing) const {
    return IsActiveAndEnabled() && controller_.get() == playing;
}

// Calls the events passed while playback moved from `from` to `to` (seconds into the state, not wrapped; a
// negative `from` includes the events at the very start), each once per pass through the clip. Returns false
// when an event switched this animator off or replaced its controller, so the caller stops.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    // Most clips have no events; their passes need no counting.
    if (clip.events.empty()) return true;
    const AnimatorController* playing = controller_.get();
    auto fire = [&](float start, float end) {
        for (const AnimationEvent& event : clip.events) {
            // The window leaves out its start and includes its end, so an event exactly on a
            // frame's end time fires in that frame and not again in the next.
            if (event.time <= start || event.time > end) continue;
            GetObject().SendMessage(event.method, event.argument);
            if (!StillPlaying(playing)) return false;
        }
        return true;
    };
    const float length = clip.length;
    // Both ends are held at the clip's length: once playback has passed the end, the window is
    // empty and the last events do not repeat.
    if (!clip.loop || length <= 0.0f) return fire(std::min(from, length), std::min(to, length));
    const int firstLoop = from < 0.0f ? 0 : static_cast<int>(std::floor(from / length));
    // With length 1, moving from 0.8 to 2.3 covers loops 0 to 2 with the windows 0.8 to 1, the
    // whole clip, and the start up to 0.3.
    const int lastLoop = std::min(static_cast<int>(std::floor(to / length)), firstLoop + kMaxLoopsPerFrame);
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        const float offset = static_cast<float>(loop) * length;
        // Later loops begin with their time-0 events: that moment lies inside (from, to].
        const float start = loop == firstLoop ? from - offset : -1.0f;
        if (!fire(start, std::min(to - offset, length))) return false;
    }
    return true;
}

void Animator::Apply(const AnimationClip& clip, float time) {
    // Within the first pass the remainder is the time itself, exactly as fmod gives it.
    const bool wraps = clip.loop && clip.length > 0.0f;
    // At 5 seconds a looping 2-second clip is sampled at 1, while one that does not loop stays at
    // 2, its final pose.
    const float local =
        wraps ? (std::fabs(time) < clip.length ? time : std::fmod(time, clip.length)) : std::min(time, clip.length);
    // The index comes from the clip's address, so `clip` must be an element of the current
    // controller's list and not a copy.
    const size_t clipIndex = static_cast<size_t>(&clip - controller_->clips.data());
    for (const Binding& binding : bindings_[clipIndex]) {
        SceneObject* object = binding.object.Get();
        if (object == nullptr) continue;
        // The value may refer to blend_, which the next Sample overwrites, so it is used up within
        // this pass of the loop.
        const AnimatedValue& value = binding.track->Sample(local, blend_);
        Transform& transform = object->GetTransform();
        switch (binding.track->target) {
            case AnimationTrack::Target::Active:
                object->SetActive(std::get<bool>(value));
                break;
            case AnimationTrack::Target::LocalPosition:
                transform.SetLocalPosition(std::get<Vector3>(value));
                break;
            case AnimationTrack::Target::LocalScale:
                transform.SetLocalScale(std::get<Vector3>(value));
                break;
            case AnimationTrack::Target::LocalEulerAngles:
                transform.SetLocalEulerAngles(std::get<Vector3>(value));
                break;
            case AnimationTrack::Target::Field:
                // The component can have been destroyed since Bind while its object lives on; the
                // track is then skipped.
                if (Component* component = binding.component.Get()) binding.field->animate(*component, value);
                break;
        }
    }
}

void Animator::Advance(float seconds) {
    if (!controller_) return;
    const AnimatorController* playing = controller_.get();
    for (size_t index = 0; index < layers_.size(); ++index) {
        const AnimatorLayer& layer = playing->layers[index];
        LayerState& current = layers_[index];
        const AnimatorState& state = layer.states[static_cast<size_t>(current.state)];
        const float from = current.time;
        current.time += seconds * state.speed;
        if (state.clip >= 0) {
            const AnimationClip& clip = playing->clips[static_cast<size_t>(state.clip)];
            // A state's first pass includes the events at its very start.
            const bool entered = std::exchange(current.entered, false);
            if (!FireEvents(clip, entered ? -1.0f : from, current.time)) return;
        }
        // The first transition that holds wins, and the parser has put those from any state in
        // front.
        for (const AnimatorTransition& transition : layer.transitions) {
            if (!ConditionsHold(transition, current)) continue;
            if (transition.exitTime && NormalizedTime(static_cast<int>(index)) < *transition.exitTime) continue;
            for (const AnimatorCondition& condition : transition.conditions) {
                if (playing->parameters[static_cast<size_t>(condition.parameter)].kind ==
                    AnimatorParameter::Kind::Trigger) {
                    // The triggers are consumed before the new state is entered, and a later layer
                    // that tests the same trigger no longer sees it in this pass.
                    parameters_[static_cast<size_t>(condition.parameter)] = 0;
                }
            }
            Enter(index, transition.to);
            if (!StillPlaying(playing)) return;
            break;
        }
        const AnimatorState& now = layer.states[static_cast<size_t>(layers_[index].state)];
        // A state entered just now was already posed at time 0 by Enter, so `entered` keeps it
        // from being applied twice. In a state that went on playing, the event step above has
        // cleared the flag.
        if (now.clip >= 0 && !layers_[index].entered) {
            Apply(playing->clips[static_cast<size_t>(now.clip)], layers_[index].time);
            if (!StillPlaying(playing)) return;
        }
    }
}

}  // namespace leapling
