#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace leapling {

class TypeRegistry;

// The Tiled project level designers open the scenes with: one custom class per prefab under `prefabFolder`
// (named like the class a map gives an object: "elements/Coin"), whose members are the designer fields of the
// prefab's components, with the prefab's values as defaults. Members are named as the scene loader reads
// properties: "Component.field", "Child/Component.field" for a child's; a vector field is one float member per axis
// ("BoxCollider2D.size[0]"), a colour is a colour, a reference an object. List and record fields are left out: their
// length is the map's choice.
class TiledProject {
public:
    // The project file's text, the same for the same registry and prefabs. `bootstrapPrefabs` (which every scene
    // gets by itself, no map places them) have no class.
    static std::string Write(const TypeRegistry& types, const std::filesystem::path& prefabFolder,
                             const std::vector<std::string>& bootstrapPrefabs);
};

}  // namespace leapling
