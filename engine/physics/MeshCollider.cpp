/*
 * Brings triangle lists into the physics module and offers them to the world as a collider shape.
 * LoadAsset checks every number and index before it returns a mesh, while SetTriangles copies its
 * arrays as given. Both setters end in ShapeChanged, and Describe hands out a raw pointer to the
 * mesh the collider holds.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/content/ContentError.h"
#include "engine/content/Reflect.h"

#include <fstream>
#include <sstream>

namespace es {

std::shared_ptr<PhysicsMesh> PhysicsMesh::LoadAsset(const std::string& file,
                                                    const std::string& resourcePath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(resourcePath, "", "a readable mesh file");
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, so it ends in a
    // ContentError naming the resource.
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ContentError(resourcePath, "", "a JSON object");
    auto mesh = std::make_shared<PhysicsMesh>();
    const Json* pos = j.contains("positions") ? &j["positions"] : nullptr;
    const Json* idx = j.contains("indices") ? &j["indices"] : nullptr;
    if (!pos || !pos->is_array() || pos->size() % 3 != 0)
        throw ContentError(resourcePath, "/positions", "an array of x, y, z numbers");
    if (!idx || !idx->is_array() || idx->size() % 3 != 0)
        throw ContentError(resourcePath, "/indices", "an array of indices, three per triangle");
    for (size_t i = 0; i < pos->size(); i += 3) {
        if (!(*pos)[i].is_number() || !(*pos)[i + 1].is_number() || !(*pos)[i + 2].is_number())
            throw ContentError(resourcePath, "/positions/" + std::to_string(i), "a number");
        mesh->positions.emplace_back((*pos)[i].get<float>(), (*pos)[i + 1].get<float>(),
                                     (*pos)[i + 2].get<float>());
    }
    for (size_t i = 0; i < idx->size(); ++i) {
        const Json& e = (*idx)[i];
        // Indices count positions, not numbers: nine numbers make three positions, so 2 passes and
        // 3 is refused. Negative and fractional values fail the unsigned test.
        if (!e.is_number_unsigned() || e.get<uint64_t>() >= mesh->positions.size())
            throw ContentError(resourcePath, "/indices/" + std::to_string(i),
                               "an index of one of the positions");
        mesh->indices.push_back(e.get<uint32_t>());
    }
    return mesh;
}

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
    r.Field("sharedMesh", &MeshCollider::_sharedMesh);
}

void MeshCollider::sharedMesh(std::shared_ptr<PhysicsMesh> mesh) {
    _sharedMesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetTriangles(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices) {
    auto m = std::make_shared<PhysicsMesh>();
    m->positions = positions;
    m->indices = indices;
    sharedMesh(std::move(m));
}

void MeshCollider::Describe(ShapeDesc& out) const {
    out.kind = ShapeDesc::Mesh;
    // Borrowed from `_sharedMesh`, and null when no mesh is set.
    out.mesh = _sharedMesh.get();
}

} // namespace es
