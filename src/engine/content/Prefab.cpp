/*
 * Takes over a parsed prefab document and holds it by pointer; the destructor is defined here,
 * where the JSON type is complete.
 */
#include "engine/content/Prefab.h"

#include <nlohmann/json.hpp>

namespace leapling {

Prefab::Prefab(std::string name, std::filesystem::path path, nlohmann::json root)
    : name_(std::move(name)),
      path_(std::move(path)),
      file_(path_.generic_string()),
      root_(std::make_unique<nlohmann::json>(std::move(root))) {}

Prefab::~Prefab() = default;

}  // namespace leapling
