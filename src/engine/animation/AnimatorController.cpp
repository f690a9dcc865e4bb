/*
 * Turns the JSON of an animator file into an AnimatorController and works out the value of a track
 * at a given time. Load hands the text to Parse, which uses one ControllerReader for the whole
 * file; its Clip calls Track for each track, and Track calls Value for each key. Parameters and
 * clips are read before layers, because states and conditions are stored as indices into those
 * lists. A name that cannot be found or a malformed value ends the load through Fail, so no
 * half-built controller is returned. Sample is the part used during playback, and it relies on the
 * keys being sorted and present as Track leaves them.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"
#include "engine/math/Interpolation.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace leapling {
namespace {

using Json = nlohmann::json;

// Keyframe values hold no references, so nothing is ever resolved through this.
class NoReferences final : public FieldContext {
public:
    // The codec reports its troubles as FieldError, so this does too; ControllerReader::Value then
    // adds the place in the file.
    SceneObject* ResolveObject(const Json&) override { throw FieldError("animations cannot hold object references"); }
    std::string TypeName(std::type_index type) const override { return type.name(); }
};

// The order matters: Track casts FieldInfo's animatedKind number straight to this enum, so a kind
// inserted or moved here must match the numbering used there.
enum class Kind { Float, Int, Bool, Color, Vector2, Vector3, Sprite };

// One animated value of type T, read by the same codec as designer fields.
template <typename T>
AnimatedValue Read(const Json& value, FieldContext& context) {
    // Value-initialised, so the codec never starts from an indeterminate number. T has to be one
    // of the types AnimatedValue can hold, as the result is converted to it on return.
    T read{};
    codec::Read(value, read, context);
    return read;
}

// Reads a controller's parts; values and their errors come from the JSON reader.
class ControllerReader : public JsonReader {
public:
    // Keeps a reference to the registry, not a copy, so the registry must outlive the reader.
    // Parse meets this by creating the reader on its own stack.
    ControllerReader(std::string file, const TypeRegistry& types) : JsonReader(std::move(file)), types_(types) {}

    // The kind comes from the property being animated, not from the look of the JSON, so all keys
    // of one track end up holding the same type. Sample depends on that when it blends two of
    // them.
    AnimatedValue Value(const Json& value, Kind kind, const std::string& where) const {
        NoReferences context;
        try {
            switch (kind) {
                case Kind::Float:
                    return Read<float>(value, context);
                case Kind::Int:
                    return Read<int>(value, context);
                case Kind::Bool:
                    return Read<bool>(value, context);
                case Kind::Color:
                    return Read<Color>(value, context);
                case Kind::Vector2:
                    return Read<Vector2>(value, context);
                case Kind::Vector3:
                    return Read<Vector3>(value, context);
                case Kind::Sprite:
                    return Read<Sprite>(value, context);
            }
        } catch (const FieldError& error) {
            Fail(where, error.what());
        }
        // Each named kind returns inside the switch and Fail does not come back, so this is
        // reached only by a number outside Kind.
        return 0.0f;
    }

    // Settles what the property is first, since the kind decides how every key's value is read and
    // whether the track can blend at all.
    AnimationTrack Track(const Json& node, const std::string& where) const {
        RequireKeys(node, where, {"path", "property", "interpolation", "keys"});
        AnimationTrack track;
        track.path = String(node, "path", where);
        track.property = RequireString(node, "property", where);
        // Right for the three transform properties below; "active" and component fields replace
        // it.
        Kind kind = Kind::Vector3;
        const FieldInfo* field = nullptr;
        if (track.property == "active") {
            track.target = AnimationTrack::Target::Active;
            kind = Kind::Bool;
        } else if (track.property == "localPosition") {
            track.target = AnimationTrack::Target::LocalPosition;
        } else if (track.property == "localScale") {
            track.target = AnimationTrack::Target::LocalScale;
        } else if (track.property == "localEulerAngles") {
            track.target = AnimationTrack::Target::LocalEulerAngles;
        } else {
            // Target stays at its default, Field. The call also fills in the track's componentType
            // and fieldName.
            field = &TrackedField(track, where);
            // TrackedField has already refused negative numbers, which mark a field no animation
            // can write.
            kind = static_cast<Kind>(field->animatedKind);
        }
        const std::string interpolation = String(node, "interpolation", where);
        if (!interpolation.empty() && interpolation != "linear" && interpolation != "step") {
            Fail(where, "\"interpolation\" is \"linear\" or \"step\"");
        }
        // Bool, int and sprite values have nothing between two keys, so they are held even when
        // the file asks for "linear". Floats, colours and vectors blend unless it says "step".
        track.step = interpolation == "step" || kind == Kind::Bool || kind == Kind::Int || kind == Kind::Sprite;
        for (const Json& key : Array(node, "keys", where)) {
            RequireKeys(key, where, {"time", "value"});
            if (!key.contains("value")) Fail(where, "a key has no \"value\"");
            AnimatedValue value = Value(key["value"], kind, where);
            // Only component fields can carry a range; for "active" and the transform properties
            // field is null. Checking each key at load means a value out of range is reported with
            // its clip and property instead of turning up in play.
            if (field != nullptr && field->range) {
                try {
                    codec::CheckAnimatedRange(value, *field->range);
                } catch (const FieldError& error) {
                    Fail(where, track.property, error.what());
                }
            }
            track.keys.push_back({static_cast<float>(Number(key, "time", where, 0.0)), std::move(value)});
        }
        // Sample takes keys.front() without looking, so an empty track must not get past this
        // point.
        if (track.keys.empty()) Fail(where, "a track needs at least one key");
        // Sample's binary search needs ascending times. The sort is stable so that keys sharing a
        // time keep their file order, which lets a track jump: with 5 and then 9 both at 1 s, the
        // value blends towards 5 before that moment and is 9 from it on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        return track;
    }

    // Splits "Component.field" at the first dot, stores both halves in the track and looks the
    // field up. The reference returned points into the registry's own type information.
    const FieldInfo& TrackedField(AnimationTrack& track, const std::string& where) const {
        const size_t dot = track.property.find('.');
        if (dot == std::string::npos) {
            Fail(where,
                 "property \"" + track.property +
                     "\" is not active, localPosition, localScale, localEulerAngles or Component.field");
        }
        track.componentType = track.property.substr(0, dot);
        track.fieldName = track.property.substr(dot + 1);
        const TypeInfo* type = types_.Find(track.componentType);
        if (type == nullptr) Fail(where, "unknown component type " + track.componentType);
        const FieldInfo* field = type->FindField(track.fieldName);
        // A field that exists but is not a designer field gets the same message as a missing one.
        if (field == nullptr || !field->designer) Fail(where, track.componentType + " has no field " + track.fieldName);
        if (field->animatedKind < 0) Fail(where, track.property + " is not a number, bool, colour, vector or sprite");
        return *field;
    }

    // The JSON type alone decides the argument's type, as the method's signature is not consulted
    // here. Null gives an empty argument, the same as leaving the key out.
    MethodArg Argument(const Json& value, const std::string& where) const {
        if (value.is_null()) return {};
        if (value.is_boolean()) return value.get<bool>();
        // Must come before the general number test, which is true of integers too: 3 becomes an
        // int, while 3.0 becomes a float.
        if (value.is_number_integer()) return value.get<int>();
        if (value.is_number()) return value.get<float>();
        if (value.is_string()) return value.get<std::string>();
        Fail(where, "an event argument is a bool, number or string, not " + DescribeJson(value));
    }

    AnimationClip Clip(const Json& node, const std::string& where) const {
        RequireKeys(node, where, {"name", "length", "loop", "tracks", "events"});
        AnimationClip clip;
        clip.name = RequireString(node, "name", where);
        clip.length = static_cast<float>(Number(node, "length", where, 0.0f));
        // Zero is allowed and is also what a missing "length" gives; the length is not worked out
        // from the last key.
        if (clip.length < 0.0f) Fail(where, "\"length\" cannot be negative");
        clip.loop = Bool(node, "loop", where, false);
        // From here on errors name the clip, which could not be done before its name was read.
        const std::string inClip = "clip '" + clip.name + "'";
        for (const Json& track : Array(node, "tracks", inClip)) clip.tracks.push_back(Track(track, inClip));
        for (const Json& event : Array(node, "events", inClip)) {
            RequireKeys(event, inClip, {"time", "method", "argument"});
            clip.events.push_back({static_cast<float>(Number(event, "time", inClip, 0.0)),
                                   RequireString(event, "method", inClip),
                                   event.contains("argument") ? Argument(event["argument"], inClip) : MethodArg{}});
        }
        // Events at the same time keep their file order, so a designer can rely on which is listed
        // first.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return clip;
    }

private:
    const TypeRegistry& types_;
};

// Returns the first match or -1. Parse also uses it to find duplicates, calling it before the new
// item is added, since afterwards the item would find itself.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Finds the first key later than `time` and works with it and the one before. The result refers
// either to a key or to `blend`, so it is good only while the track lives and until `blend` is
// written again.
const AnimatedValue& AnimationTrack::Sample(float time, AnimatedValue& blend) const {
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
    // Before the first key the track already has that key's value; past the last key it keeps the
    // last one.
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end() || step) return std::prev(after)->value;
    const AnimationKey& a = *std::prev(after);
    const AnimationKey& b = *after;
    // With keys at 1 s and 3 s, time 1.5 gives f = 0.5 / 2 = 0.25, so a float going from 2 to 10
    // is 4. Exactly on a key f is 0 and that key's value comes out.
    const float f = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0f;
    std::visit(
        [&](const auto& from) {
            using T = std::decay_t<decltype(from)>;
            // Throws if the two keys hold different types, which Track rules out by reading all of
            // them as one kind.
            const T& to = std::get<T>(b.value);
            if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, Vector3> || std::is_same_v<T, float>) {
                blend = Lerp(from, to, f);
            } else if constexpr (std::is_same_v<T, Vector2>) {
                blend = Vector2{Lerp(from.x, to.x, f), Lerp(from.y, to.y, f)};
            } else {
                // Tracks built by Track hold such types as steps and return earlier, but visit
                // needs a branch that compiles for every type AnimatedValue can hold.
                blend = from;
            }
        },
        a.value);
    return blend;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    return IndexByName(parameters, parameterName);
}

// Only adds the file reading to Parse, which can therefore be given text from elsewhere with
// `file` serving for the name and the messages.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file,
                                                                   const TypeRegistry& types) {
    return Parse(ReadTextFile(file), file, types);
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text,
                                                                    const std::filesystem::path& file,
                                                                    const TypeRegistry& types) {
    const Json root = ParseJsonText(text, file.generic_string());
    const ControllerReader reader(file.generic_string(), types);
    reader.RequireKeys(root, "", {"parameters", "layers", "clips"});

    auto controller = std::make_shared<AnimatorController>();
    // The file name without its folder and extension: "slime.json" gives "slime".
    controller->name = file.stem().string();
    controller->file = file;
    for (const Json& node : reader.Array(root, "parameters", "parameters")) {
        reader.RequireKeys(node, "parameters", {"name", "type", "default"});
        AnimatorParameter parameter;
        parameter.name = reader.RequireString(node, "name", "parameters");
        const std::string type = reader.RequireString(node, "type", "parameter '" + parameter.name + "'");
        if (type != "bool" && type != "trigger")
            reader.Fail("parameter '" + parameter.name + "'", "type is bool or trigger");
        parameter.kind = type == "bool" ? AnimatorParameter::Kind::Bool : AnimatorParameter::Kind::Trigger;
        parameter.initial = reader.Bool(node, "default", "parameter '" + parameter.name + "'", false);
        // Names must be unique because conditions and FindParameter reach a parameter by name, and
        // a second one could never be found.
        if (controller->FindParameter(parameter.name) >= 0) reader.Fail("parameters", "two named " + parameter.name);
        controller->parameters.push_back(std::move(parameter));
    }
    for (const Json& node : reader.Array(root, "clips", "clips")) {
        AnimationClip clip = reader.Clip(node, "clips");
        if (IndexByName(controller->clips, clip.name) >= 0) reader.Fail("clips", "two clips named " + clip.name);
        controller->clips.push_back(std::move(clip));
    }
    for (const Json& node : reader.Array(root, "layers", "layers")) {
        reader.RequireKeys(node, "layers", {"name", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        layer.name = reader.String(node, "name", "layers");
        const std::string where = "layer '" + layer.name + "'";
        for (const Json& stateNode : reader.Array(node, "states", where)) {
            reader.RequireKeys(stateNode, where, {"name", "clip", "speed"});
            AnimatorState state;
            state.name = reader.RequireString(stateNode, "name", where);
            const std::string clip = reader.String(stateNode, "clip", where);
            // No clip name is a valid state with nothing to play and gives -1. A name that matches
            // no clip gives -1 as well, so the next line tells the two apart by the text.
            state.clip = clip.empty() ? -1 : IndexByName(controller->clips, clip);
            if (!clip.empty() && state.clip < 0) reader.Fail("state '" + state.name + "'", "no clip named " + clip);
            state.speed = static_cast<float>(reader.Number(stateNode, "speed", where, 1.0f));
            if (IndexByName(layer.states, state.name) >= 0) reader.Fail(where, "two states named " + state.name);
            layer.states.push_back(std::move(state));
        }
        if (layer.states.empty()) reader.Fail(where, "a layer needs at least one state");
        const std::string defaultState = reader.String(node, "defaultState", where);
        // Without a "defaultState" the first state in the file is used, which is why a layer with
        // no states is refused just above.
        layer.defaultState = defaultState.empty() ? 0 : IndexByName(layer.states, defaultState);
        if (layer.defaultState < 0) reader.Fail(where, "no state named " + defaultState + " for defaultState");

        std::vector<AnimatorTransition> fromAny;
        std::vector<AnimatorTransition> fromStates;
        for (const Json& transitionNode : reader.Array(node, "transitions", where)) {
            reader.RequireKeys(transitionNode, where, {"from", "to", "conditions", "exitTime", "toSelf"});
            AnimatorTransition transition;
            const std::string from = reader.RequireString(transitionNode, "from", where);
            const std::string to = reader.RequireString(transitionNode, "to", where);
            const std::string label = where + " transition " + from + " -> " + to;
            // kAnyState and "not found" are both -1, so the check below has to look at the text
            // again. "Any" as a source always means any state, even if a state has that name; as a
            // target it is looked up like other names.
            transition.from = from == "Any" ? AnimatorTransition::kAnyState : IndexByName(layer.states, from);
            transition.to = IndexByName(layer.states, to);
            if (transition.from == -1 && from != "Any") reader.Fail(label, "no state named " + from);
            if (transition.to < 0) reader.Fail(label, "no state named " + to);
            // Set only when the key is present: an empty exitTime means the transition does not
            // wait, and no number could stand for that as clearly.
            if (transitionNode.contains("exitTime"))
                transition.exitTime = reader.Number(transitionNode, "exitTime", label, 0);
            transition.toSelf = reader.Bool(transitionNode, "toSelf", label, false);
            for (const Json& conditionNode : reader.Array(transitionNode, "conditions", label)) {
                reader.RequireKeys(conditionNode, label, {"parameter", "value"});
                AnimatorCondition condition;
                const std::string parameter = reader.RequireString(conditionNode, "parameter", label);
                // Stored as an index, so playback needs no search by name. It stays right because
                // the parameter list is complete before the first layer is read.
                condition.parameter = controller->FindParameter(parameter);
                if (condition.parameter < 0) reader.Fail(label, "no parameter named " + parameter);
                const bool isTrigger = controller->parameters[static_cast<size_t>(condition.parameter)].kind ==
                    AnimatorParameter::Kind::Trigger;
                if (isTrigger && conditionNode.contains("value"))
                    reader.Fail(label, "a trigger condition takes no value");
                condition.expected = reader.Bool(conditionNode, "value", label, true);
                transition.conditions.push_back(condition);
            }
            (transition.from == AnimatorTransition::kAnyState ? fromAny : fromStates).push_back(std::move(transition));
        }
        // Any-state transitions go first and each group keeps its file order. Idle -> Run, Any ->
        // Hit, Run -> Idle in the file become Any -> Hit, Idle -> Run, Run -> Idle, so Hit is
        // considered before the others.
        layer.transitions = std::move(fromAny);
        layer.transitions.insert(layer.transitions.end(), fromStates.begin(), fromStates.end());
        controller->layers.push_back(std::move(layer));
    }
    if (controller->layers.empty()) reader.Fail("layers", "a controller needs at least one layer");
    return controller;
}

}  // namespace leapling
