#pragma once

#include "engine/input/InputSettings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

// One render quality level, from least to most demanding.
struct QualityPreset {
    std::string name;
    // Resolution of the 2D light map relative to the scene's.
    float lightMapScale = 1.0f;
    // Resolution the scene (not the interface) is drawn at relative to the screen, stretched over it without
    // filtering: 0.5 draws a quarter of the pixels, and pixel art shown at two screen pixels or more per picture pixel
    // keeps its look.
    float renderScale = 1.0f;
};

// The online game server the game may sign in to. An empty endpoint means none: nothing is sent.
struct BackendSettings {
    std::string endpoint;  // "https://host:port", no path
    std::string serverKey;
    double timeoutSeconds = 10.0;

    // These settings with the keys of a file shaped like project.json's "backend" object applied over them; a
    // ContentError names the file when it cannot be read or holds something else.
    BackendSettings WithOverride(const std::filesystem::path& file) const;
};

// assets/project.json: what every scene of the project shares.
struct ProjectSettings {
    static constexpr int kLayerCount = 32;

    std::string name = "Leapling";
    std::string startScene;
    float pixelsPerUnit = 16.0f;
    int referenceWidth = 1920;
    int referenceHeight = 1080;
    std::array<std::string, kLayerCount> layers{"Default"};
    std::vector<std::string> tags{"Untagged"};
    // Prefabs made in every scene before the scene's own objects (the interface, the sound and music players).
    std::vector<std::string> bootstrapPrefabs;
    std::vector<QualityPreset> qualityPresets;
    // Named axes and buttons and what feeds them.
    InputSettings input;
    BackendSettings backend;
    // Layer pairs whose colliders pass through each other: bit b of ignoredLayerCollisions[a] (and of [b] bit a).
    // Every pair collides unless "layerCollisions": {"ignore": [["Player", "Water"], ...]} lists it.
    std::array<uint32_t, kLayerCount> ignoredLayerCollisions{};

    // -1 when no layer has that name.
    int LayerIndex(std::string_view layerName) const;
    bool HasTag(std::string_view tag) const;
    bool LayersCollide(int layerA, int layerB) const;
    void SetLayersCollide(int layerA, int layerB, bool collide);

    static ProjectSettings Load(const std::filesystem::path& path);
};

}  // namespace leapling
