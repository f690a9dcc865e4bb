#pragma once

// Only for the .cpp files that parse content: pulls in the full JSON library.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace leapling {

// Reads and parses a JSON file; a missing, unreadable or malformed file is a ContentError naming it.
nlohmann::json ReadJsonFile(const std::filesystem::path& path);
nlohmann::json ParseJsonText(const std::string& text, const std::string& fileLabel);
std::string ReadTextFile(const std::filesystem::path& path);
// A short description of a JSON value for error messages: `string "abc"`, `number 3`, `an array`.
std::string DescribeJson(const nlohmann::json& value);
// A number for error messages: whole numbers in full (1000000), others as the shortest text that reads back the
// same (0.05, 1e+30).
std::string NumberText(double value);

}  // namespace leapling
