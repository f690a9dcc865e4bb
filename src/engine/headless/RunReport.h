#pragma once

#include <string>
#include <vector>

namespace leapling {

class Component;
class Engine;

// The headless runner's JSON report: scene, frame, timeScale, hub (every registered field of the game's hub
// component, or null), objects (per tracked name: null when no such object exists, else its state and every
// registered field of every component), prefs (the whole store) and events.
std::string WriteRunReport(Engine& engine, const Component* hub, const std::vector<std::string>& tracked);

}  // namespace leapling
