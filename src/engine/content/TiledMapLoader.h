#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace leapling {

class Engine;
class ObjectBuilder;
class SceneObject;
struct Tileset;

// Reads a Tiled JSON map (.tmj) into an ObjectBuilder: one object with a TileLayer per tile layer, and per map
// object an instance of the prefab its class names (a plain object when it has none), with its custom
// properties as field values. Tiled pixels become world units through the project's pixels per unit, with y
// pointing up and the map's bottom-left corner at the origin. The loader must outlive the builder's
// ApplyValues, which resolves object references through it.
class TiledMapLoader {
public:
    TiledMapLoader(Engine& engine, ObjectBuilder& builder) : engine_(engine), builder_(builder) {}

    void Load(const std::filesystem::path& file);
    // The same from text already read; `file` names it in messages and anchors its relative paths.
    void LoadText(const std::string& text, const std::filesystem::path& file);

    static std::shared_ptr<const Tileset> ReadTilesetFile(const std::filesystem::path& file);

private:
    Engine& engine_;
    ObjectBuilder& builder_;
    std::unordered_map<int, SceneObject*> objectIds_;
};

}  // namespace leapling
