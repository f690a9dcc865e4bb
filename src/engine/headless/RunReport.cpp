/*
 * Turns an engine's current state into indented JSON text. WriteRunReport fills the top-level keys
 * and passes each tracked object to DescribeObject, which runs its components through Fields,
 * while Event converts the logged events. Field values are written by the functions registered
 * with a component's type, so this code knows no concrete component.
 */
#include "engine/headless/RunReport.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

namespace leapling {
namespace {

using Json = nlohmann::json;

Json Fields(const Component& component) {
    Json fields = Json::object();
    for (const FieldInfo& field : component.Type().fields) field.write(component, fields[field.name]);
    return fields;
}

Json Vector(const Vector3& value) {
    Json out;
    codec::Write(out, value);
    return out;
}

Json DescribeObject(SceneObject& object) {
    Json components = Json::object();
    for (const auto& component : object.Components()) {
        // A destroyed component can still be in the list; the report leaves it out.
        if (component->IsDestroyed()) continue;
        Json fields = Fields(*component);
        // Set after the fields, so a registered field that is also called "enabled" gives way to
        // the component's own flag.
        fields["enabled"] = component->IsEnabled();
        std::string key = component->Type().name;
        // JSON keys must differ, so three components of type X become "X", "X (2)" and "X (3)", in
        // list order.
        for (int n = 2; components.contains(key); ++n) key = component->Type().name + " (" + std::to_string(n) + ")";
        components[key] = std::move(fields);
    }
    const Transform& transform = object.GetTransform();
    return Json{{"name", object.Name()},
                {"tag", object.Tag()},
                {"layer", object.Layer()},
                {"active", object.IsActiveInHierarchy()},
                {"activeSelf", object.IsActiveSelf()},
                {"position", Vector(transform.Position())},
                {"rotation", Vector(transform.EulerAngles())},
                {"scale", Vector(transform.LossyScale())},
                {"components", std::move(components)}};
}

Json Event(const GameEvent& event) {
    Json out{{"frame", event.frame}, {"type", event.type}, {"name", event.name}};
    // An absent position or value leaves its key out rather than writing null.
    if (event.position) out["position"] = Vector(*event.position);
    if (event.value) out["value"] = *event.value;
    return out;
}

}  // namespace

std::string WriteRunReport(Engine& engine, const Component* hub, const std::vector<std::string>& tracked) {
    Json report;
    report["scene"] = engine.GetScenes().ActiveSceneName();
    report["frame"] = engine.GetTime().FrameCount();
    codec::Write(report["timeScale"], engine.GetTime().TimeScale());
    report["hub"] = hub != nullptr ? Fields(*hub) : Json(nullptr);
    // The default nlohmann object is a std::map, so this reference stays valid while other keys
    // are added.
    Json& objects = report["objects"] = Json::object();
    for (const std::string& name : tracked) {
        SceneObject* object = engine.GetWorld().FindObject(name, true);
        objects[name] = object != nullptr ? DescribeObject(*object) : Json(nullptr);
    }
    // Parsed so the prefs nest as JSON instead of one escaped string; malformed text makes parse
    // throw.
    report["prefs"] = Json::parse(engine.GetPrefs().ToJsonText());
    Json& events = report["events"] = Json::array();
    for (const GameEvent& event : engine.GetEvents().Events()) events.push_back(Event(event));
    return report.dump(2) + "\n";
}

}  // namespace leapling
