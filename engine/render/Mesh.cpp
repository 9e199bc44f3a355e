/*
 * Builds triangle meshes from JSON text, keeps them consistent on the CPU and copies them to GL
 * buffers when they are drawn. FromJson fills the vertex vectors and ends with Apply, which checks
 * them, fills in absent normals, computes the bounds and sets _dirty. Bind sees that flag and
 * uploads, so code that edits the vectors must call Apply before the next Bind for the change to
 * show. LoadAsset turns parse errors into ContentError, while Load reports them and returns a box.
 */
#include "engine/render/Mesh.h"
#include "engine/content/Resources.h"

#include "engine/content/ContentError.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"
#include "engine/render/Primitives.h"
#include "engine/render/ReportOnce.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace es {

using namespace gl;

Mesh::Mesh() {
    static uint32_t next = 0;
    _id = ++next;
}

Mesh::~Mesh() {
    Release();
}

// The names are deleted only while GL is loaded and still in the generation that made them; after
// a change of generation the same numbers could belong to other objects. They are zeroed either
// way, so the next Bind starts afresh.
void Mesh::Release() const {
    if (gl::IsLoaded() && _generation == gl::Generation()) {
        if (_vao) glDeleteVertexArrays(1, &_vao);
        if (_vbo) glDeleteBuffers(1, &_vbo);
        if (_ibo) glDeleteBuffers(1, &_ibo);
    }
    _vao = _vbo = _ibo = 0;
}

// The index range is checked before normals are computed, because RecalculateNormals reads
// positions through the indices without checks. Normals that are already there are kept: after
// moving vertices, clear them or call RecalculateNormals first to get new ones.
void Mesh::Apply() {
    ES_ASSERT(normals.empty() || normals.size() == positions.size(), "Mesh normals must match positions");
    ES_ASSERT(uvs.empty() || uvs.size() == positions.size(), "Mesh uvs must match positions");
    ES_ASSERT(colors.empty() || colors.size() == positions.size(), "Mesh colors must match positions");
    ES_ASSERT(indices.size() % 3 == 0, "Mesh indices must come in triangles");
    for (uint32_t i : indices)
        ES_ASSERT(i < positions.size(), "Mesh index out of range");
    if (normals.empty()) RecalculateNormals();
    if (positions.empty()) {
        _bounds = {};
    } else {
        Vec3 mn = positions[0], mx = positions[0];
        for (const Vec3& p : positions) {
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
        _bounds = Bounds::FromMinMax(mn, mx);
    }
    _dirty = true;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // The cross product's length is twice the triangle's area, so leaving it unscaled gives
        // the weighting: a right triangle with legs of 2 adds a vector of length 4, one with legs
        // of 1 a vector of length 1.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals)
        n = Normalized(n);
}

std::shared_ptr<Mesh> Mesh::FromJson(std::string_view text, const std::string& where) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error(where + ": not a JSON object");
    // Reads one flat array. An absent optional key gives an empty vector, and a length that is not
    // a multiple of group throws, so the loops below can step through whole groups.
    auto numbers = [&](const char* key, size_t group, bool required) {
        std::vector<float> v;
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) throw std::runtime_error(where + ": /" + key + " is missing");
            return v;
        }
        if (!it->is_array()) throw std::runtime_error(where + ": /" + key + " should be an array of numbers");
        for (size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_number())
                throw std::runtime_error(where + ": /" + key + "/" + std::to_string(i) +
                                         " should be a number");
            v.push_back((*it)[i].get<float>());
        }
        if (v.size() % group != 0)
            throw std::runtime_error(where + ": /" + key + " should hold groups of " + std::to_string(group));
        return v;
    };
    auto mesh = std::make_shared<Mesh>();
    mesh->name = where;
    std::vector<float> p = numbers("positions", 3, true);
    size_t count = p.size() / 3;
    for (size_t i = 0; i < count; ++i)
        mesh->positions.push_back({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
    // Zero entries pass, since an absent or empty optional array means defaults; otherwise the
    // count must match, so 4 uvs for 3 positions throw.
    auto sameCount = [&](const char* key, size_t n) {
        if (n != 0 && n != count)
            throw std::runtime_error(where + ": /" + std::string(key) + " has " + std::to_string(n) +
                                     " entries for " + std::to_string(count) + " positions");
    };
    std::vector<float> n = numbers("normals", 3, false);
    sameCount("normals", n.size() / 3);
    for (size_t i = 0; i < n.size() / 3; ++i)
        mesh->normals.push_back(Normalized({n[i * 3], n[i * 3 + 1], n[i * 3 + 2]}));
    std::vector<float> uv = numbers("uvs", 2, false);
    sameCount("uvs", uv.size() / 2);
    for (size_t i = 0; i < uv.size() / 2; ++i)
        mesh->uvs.push_back({uv[i * 2], uv[i * 2 + 1]});
    std::vector<float> c = numbers("colors", 4, false);
    sameCount("colors", c.size() / 4);
    for (size_t i = 0; i < c.size() / 4; ++i)
        mesh->colors.push_back({c[i * 4], c[i * 4 + 1], c[i * 4 + 2], c[i * 4 + 3]});
    std::vector<float> idx = numbers("indices", 3, true);
    for (size_t i = 0; i < idx.size(); ++i) {
        float f = idx[i];
        // The range is tested before the cast, as converting a float outside the range of uint32_t
        // is undefined. With 3 positions, 3 fails the range test and 1.5 fails the last one,
        // because it casts to 1.
        if (f < 0 || f >= float(count) || f != float(uint32_t(f)))
            throw std::runtime_error(where + ": /indices/" + std::to_string(i) +
                                     " is not a vertex index below " + std::to_string(count));
        mesh->indices.push_back(uint32_t(f));
    }
    mesh->Apply();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& file, const std::string&) {
    // Read outside the try, so an exception from ReadText passes through unchanged.
    std::string text = Resources::ReadText(file);
    try {
        return FromJson(text, file);
    } catch (const std::runtime_error& e) {
        throw ContentError(file, "", std::string("a mesh (") + e.what() + ")");
    }
}

std::shared_ptr<Mesh> Mesh::Load(const std::string& path) {
    std::string error;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        try {
            return FromJson(ss.str(), path);
        } catch (const std::exception& e) {
            error = e.what();
        }
    } else {
        error = path + ": cannot open";
    }
    ReportOnce("Mesh " + error + "; showing a box");
    // Box() builds a new mesh on each call, so renaming it leaves the shared one from
    // Primitives::Named alone.
    auto box = Primitives::Box();
    box->name = path;
    return box;
}

namespace {
// The interleaved vertices of an upload, kept between uploads: meshes rebuilt every frame (particles)
// then take nothing from the heap. Uploads happen on the thread that owns the GL context.
std::vector<float>& InterleavedScratch() {
    static std::vector<float> scratch;
    return scratch;
}

// Fills the bound buffer: into its storage when that is big enough, so a mesh rebuilt every frame
// keeps its storage instead of the driver making new storage each time. A mesh that outgrows its
// storage (an effect with more particles than before) gets twice as much, so growing is rare.
void Upload(GLenum target, size_t bytes, const void* data, size_t& storage) {
    // The first upload allocates exactly what it needs, which suits meshes that do not change.
    // Later ones grow: with 480 bytes of storage, 528 bytes allocate max(528, 960) = 960, and a
    // following 900 fit without allocating.
    if (storage == 0) {
        glBufferData(target, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
        storage = bytes;
        return;
    }
    if (bytes > storage) {
        storage = std::max(bytes, storage * 2);
        glBufferData(target, GLsizeiptr(storage), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}
} // namespace

bool Mesh::Bind() const {
    if (!gl::IsLoaded()) return false;
    // Names from an earlier generation are dropped without deleting, and the block below makes new
    // ones, resets the storage sizes and forces a full upload from the CPU vectors.
    if (_vao && _generation != gl::Generation()) _vao = _vbo = _ibo = 0;
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        _generation = gl::Generation();
        _vboBytes = _iboBytes = 0;
        _dirty = true;
    }
    // The vertex array must be bound first: it records the index buffer and attribute layout set
    // below, so an unchanged mesh needs only this call.
    glBindVertexArray(_vao);
    if (_dirty) {
        // Interleaved: position 3, normal 3, uv 2, colour 4 floats.
        constexpr size_t STRIDE = 12;
        std::vector<float>& v = InterleavedScratch();
        v.resize(positions.size() * STRIDE);
        for (size_t i = 0; i < positions.size(); ++i) {
            float* d = &v[i * STRIDE];
            // Absent entries get defaults, so a mesh that has not been through Apply still has
            // full vertices.
            Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
            Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0);
            Color c = i < colors.size() ? colors[i] : Color::White();
            float src[STRIDE] = {positions[i].x,
                                 positions[i].y,
                                 positions[i].z,
                                 n.x,
                                 n.y,
                                 n.z,
                                 uv.x,
                                 uv.y,
                                 c.r,
                                 c.g,
                                 c.b,
                                 c.a};
            std::copy_n(src, STRIDE, d);
        }
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        Upload(GL_ARRAY_BUFFER, v.size() * sizeof(float), v.data(), _vboBytes);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        Upload(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), _iboBytes);
        const GLsizei stride = GLsizei(STRIDE * sizeof(float));
        const GLint sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            // Offsets count floats: 0, 3, 6 and 8, or 0, 12, 24 and 32 bytes in a 48-byte vertex.
            // The pointer refers to the buffer bound to GL_ARRAY_BUFFER at this moment.
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += size_t(sizes[a]);
        }
        _dirty = false;
    }
    return true;
}

} // namespace es
