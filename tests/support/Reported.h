#pragma once

// Reads a component's registered field (designer value or private state) as the headless report writes it, so
// tests look at private state by the name players of the report see.

#include <nlohmann/json.hpp>

#include <string>

namespace leapling {
class Component;
}

namespace leapling::test {

// The field's reported value; a test failure and null when the type registers no such field.
nlohmann::json Reported(const Component& component, const std::string& field);

}  // namespace leapling::test
