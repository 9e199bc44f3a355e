// A triangle mesh: vertices (position, normal, uv, colour) and 32-bit indices. Triangles are wound
// so that cross(b - a, c - a) points out of the surface (clockwise when seen from outside, on screen).
// The CPU data stays, so tests and physics can read it; the GPU copy is made on first draw.
//
// `.mesh.json` file format:
//   { "positions": [x,y,z, ...], "normals": [x,y,z, ...], "uvs": [u,v, ...],
//     "colors": [r,g,b,a, ...], "indices": [i0,i1,i2, ...] }
// positions and indices are required; normals are computed (smooth) when absent, uvs default to 0,
// colours to white.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace es {

class Mesh : public Asset {
public:
    static constexpr const char* EXTENSION = ".mesh.json";
    // Resources loader: throws ContentError for a bad file.
    static std::shared_ptr<Mesh> LoadAsset(const std::string& file, const std::string& resourcePath);

    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vec3> positions;
    std::vector<Vec3> normals; // one per position
    std::vector<Vec2> uvs;     // one per position, or empty
    std::vector<Color> colors; // one per position, or empty (white)
    std::vector<uint32_t> indices;

    // Call after changing the vectors: checks sizes, fills bounds and schedules a GPU upload.
    void Apply();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    const Bounds& bounds() const { return _bounds; }
    int TriangleCount() const { return int(indices.size() / 3); }
    // Unique per mesh, in creation order (the renderer groups draws by it).
    uint32_t Id() const { return _id; }

    // Parses the `.mesh.json` format; throws std::runtime_error naming `where` and what is wrong.
    static std::shared_ptr<Mesh> FromJson(std::string_view json, const std::string& where);
    // Loads a `.mesh.json` file; a missing or bad file is reported once per path and gives the
    // fallback (a unit box), so the mistake shows.
    static std::shared_ptr<Mesh> Load(const std::string& path);

    // For the renderer: binds the vertex array (uploading if needed); false without a GL context.
    bool Bind() const;

private:
    void Release() const;
    Bounds _bounds;
    uint32_t _id;
    mutable unsigned _vao = 0, _vbo = 0, _ibo = 0, _generation = 0;
    mutable size_t _vboBytes = 0, _iboBytes = 0; // the buffers' storage
    mutable bool _dirty = true;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace es
