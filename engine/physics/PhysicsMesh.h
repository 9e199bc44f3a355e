// PhysicsMesh: triangles for a MeshCollider (positions and indices, three per triangle). Loads from
// the same `.mesh.json` files as the renderer's meshes ("positions" and "indices" are read, the rest
// ignored), so content can name a mesh for both without the physics needing a graphics context.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace es {

struct PhysicsMesh : public Asset {
    static constexpr const char* EXTENSION = ".mesh.json";
    static std::shared_ptr<PhysicsMesh> LoadAsset(const std::string& file, const std::string& resourcePath);

    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

} // namespace es
