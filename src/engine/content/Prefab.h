#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace leapling {

// A template of an object hierarchy read from a prefab file (JSON): the object's name, tag, layer, transform,
// components with their field values, and children, which may themselves be prefab instances.
class Prefab {
public:
    Prefab(std::string name, std::filesystem::path path, nlohmann::json root);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Path() const { return path_; }
    // The path as content errors name it, kept so that instances do not spell it out again.
    const std::string& File() const { return file_; }
    const nlohmann::json& Root() const { return *root_; }

private:
    std::string name_;
    std::filesystem::path path_;
    std::string file_;
    std::unique_ptr<nlohmann::json> root_;
};

}  // namespace leapling
