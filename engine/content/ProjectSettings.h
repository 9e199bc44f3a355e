// Project settings: layer names, tags, the layer collision matrix, the physics step and gravity,
// read from one JSON file beside the resources (Src/ProjectSettings.json).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace es {

struct ProjectSettings {
    std::string layers[32];        // "" for unnamed layers
    std::vector<std::string> tags; // besides "Untagged"
    uint32_t collisionMask[32];    // bit j of [i]: layers i and j collide
    float fixedDeltaTime = 0.02f;  // seconds per physics step
    Vec3 gravity{0, -9.81f, 0};
    std::string rawJson; // the whole file, for modules with settings of their own

    ProjectSettings();
    bool LayersCollide(int a, int b) const;

    static const ProjectSettings& Current();
    // Loads and makes current; throws ContentError for a bad file.
    static void Load(const std::string& file);
    static void Set(const ProjectSettings& settings);
};

} // namespace es
