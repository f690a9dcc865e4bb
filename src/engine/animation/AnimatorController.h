#pragma once

#include "engine/reflect/TypeInfo.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class TypeRegistry;

// One keyframe of a track: a time in seconds from the start of the clip and the value there.
struct AnimationKey {
    float time = 0.0f;
    AnimatedValue value;
};

// Animates one property of the animator's object or of a child: "active", "localPosition", "localScale",
// "localEulerAngles", or a designer field "Component.field" of a type an animation can write.
struct AnimationTrack {
    enum class Target { Active, LocalPosition, LocalScale, LocalEulerAngles, Field };
    std::string path;  // child path from the animator's object; empty for the object itself
    std::string property;
    Target target = Target::Field;
    std::string componentType;  // for Field
    std::string fieldName;      // for Field
    bool step = false;          // hold each key's value until the next (always so for bool and int values)
    std::vector<AnimationKey> keys;

    // The value at `time`: a key's own value where it is held, else the blend written into `blend`.
    const AnimatedValue& Sample(float time, AnimatedValue& blend) const;
};

// A method called by name on the animator's object when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    MethodArg argument;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorParameter {
    enum class Kind { Bool, Trigger };
    std::string name;
    Kind kind = Kind::Bool;
    bool initial = false;
};

struct AnimatorCondition {
    int parameter = 0;
    bool expected = true;  // a trigger condition always expects the trigger set
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // The transition may fire only once the state has played this many lengths of its clip.
    std::optional<float> exitTime;
    // A transition from any state skips the state it leads to unless this is set.
    bool toSelf = false;
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // -1: a state with nothing to play
    float speed = 1.0f;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones are checked first, then in file order
};

// An animation state machine read from an animator file (JSON): parameters, layers of states with
// transitions, and the clips the states play.
class AnimatorController {
public:
    std::string name;
    std::filesystem::path file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimationClip> clips;

    int FindParameter(std::string_view parameterName) const;

    // Throws ContentError naming the file, the clip or state, and the key.
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file, const TypeRegistry& types);
    static std::shared_ptr<const AnimatorController> Parse(const std::string& text, const std::filesystem::path& file,
                                                           const TypeRegistry& types);
};

}  // namespace leapling
