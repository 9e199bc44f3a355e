/*
 * Generates the built-in meshes and caches them by name. Boxes, planes and quads go through
 * AddGrid, which lays a grid of points on each face and turns its triangles towards a given
 * normal; round shapes go through Revolve, which spins a profile about y and relies on the
 * profile's order for the winding. Both append to the mesh, and Finish then names it and runs
 * Apply. Named and ShadowStandIn hand out shared meshes under a lock, while the shape functions
 * build a new one on each call.
 */
#include "engine/render/Primitives.h"

#include <map>
#include <mutex>

namespace es::Primitives {

namespace {

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// A grid on one face: corner + s·u + t·v for s, t in the given coordinate lists; `at` maps a grid
// point to its final position and normal. Triangles are wound so they face along the normals.
template <class F>
void AddGrid(Mesh& m, const std::vector<float>& su, const std::vector<float>& sv, Vec3 faceNormal, F&& at) {
    // Indices are offset by the vertices already there, so several faces can share one mesh: the
    // second face of a box starts at 4.
    uint32_t base = uint32_t(m.positions.size());
    size_t cols = su.size();
    for (size_t j = 0; j < sv.size(); ++j) {
        for (size_t i = 0; i < cols; ++i) {
            Vec3 p, n;
            at(su[i], sv[j], p, n);
            // Maps the coordinates to 0..1, so each list needs at least two values, with first and
            // last different.
            Vec2 uv((su[i] - su.front()) / (su.back() - su.front()),
                    (sv[j] - sv.front()) / (sv.back() - sv.front()));
            AddVertex(m, p, n, uv);
        }
    }
    for (size_t j = 0; j + 1 < sv.size(); ++j) {
        for (size_t i = 0; i + 1 < cols; ++i) {
            uint32_t a = base + uint32_t(j * cols + i), b = a + 1, c = a + uint32_t(cols) + 1,
                     d = a + uint32_t(cols);
            // Quad a b c d runs counter-clockwise in (s, t); the face basis decides which way it faces.
            Vec3 cr = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            // Both halves are summed, so if one has collapsed to no area the other still decides
            // the side.
            Vec3 cr2 = glm::cross(m.positions[c] - m.positions[a], m.positions[d] - m.positions[a]);
            bool flip = glm::dot(cr + cr2, faceNormal) < 0;
            if (flip)
                m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
            else
                m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
}

// The six faces of a box: normal, and two in-face axes.
struct Face {
    Vec3 n, u, v;
};
constexpr Face FACES[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// A surface of revolution about y. Each strip is a list of profile points (radius, y) with the
// profile normal (radial, y); strips share their end points but not their normals (hard edges).
struct ProfilePoint {
    float r, y, nr, ny;
};

// Profiles must start at the bottom of the axis and run outwards, up and back in, since nothing
// here flips a triangle that faces inwards. v is the distance along the whole profile divided by
// its length: for the cylinder, 0.5 + 2 + 0.5 = 3, so the side runs from 1/6 to 5/6.
void Revolve(Mesh& m, const std::vector<std::vector<ProfilePoint>>& strips, int segments) {
    float vTotal = 0;
    for (auto& s : strips)
        for (size_t k = 1; k < s.size(); ++k)
            vTotal += std::hypot(s[k].r - s[k - 1].r, s[k].y - s[k - 1].y);
    float vAcc = 0;
    for (auto& s : strips) {
        uint32_t base = uint32_t(m.positions.size());
        // One extra column closes the seam: it repeats the first position but has u = 1 instead of
        // 0.
        size_t cols = size_t(segments) + 1;
        std::vector<float> vs(s.size(), 0);
        for (size_t k = 0; k < s.size(); ++k) {
            if (k > 0) vAcc += std::hypot(s[k].r - s[k - 1].r, s[k].y - s[k - 1].y);
            vs[k] = vTotal > 0 ? vAcc / vTotal : 0;
        }
        for (size_t k = 0; k < s.size(); ++k) {
            for (size_t i = 0; i < cols; ++i) {
                // The modulo gives the last column angle 0 exactly, so the seam's positions match
                // without rounding differences.
                float th = 2 * PI * float(i % size_t(segments)) / float(segments);
                float c = std::cos(th), sn = std::sin(th);
                AddVertex(m, {s[k].r * c, s[k].y, s[k].r * sn},
                          Normalized({s[k].nr * c, s[k].ny, s[k].nr * sn}),
                          {float(i) / float(segments), vs[k]});
            }
        }
        for (size_t k = 0; k + 1 < s.size(); ++k) {
            for (size_t i = 0; i < size_t(segments); ++i) {
                uint32_t a = base + uint32_t(k * cols + i), c = a + 1;       // ring k, slices i, i+1
                uint32_t b = base + uint32_t((k + 1) * cols + i), d = b + 1; // ring k+1
                // Poles (radius 0) would make one triangle of the quad degenerate: leave it out.
                if (s[k].r > 0) m.indices.insert(m.indices.end(), {a, b, c});
                if (s[k + 1].r > 0) m.indices.insert(m.indices.end(), {b, d, c});
            }
        }
    }
}

MeshPtr Finish(MeshPtr m, const char* name) {
    m->name = name;
    m->Apply();
    return m;
}

} // namespace

MeshPtr Box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    for (const Face& f : FACES) {
        AddGrid(*m, {-1, 1}, {-1, 1}, f.n, [&](float s, float t, Vec3& p, Vec3& n) {
            p = (f.n + f.u * s + f.v * t) * h;
            n = f.n;
        });
    }
    return Finish(m, "Box");
}

MeshPtr RoundedBox(Vec3 size, float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    Vec3 half = size * 0.5f;
    // A radius above half the shortest side would make inner negative: for size 1, 0.7 becomes 0.5
    // and inner 0.
    float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(segments, 1);
    Vec3 inner = half - Vec3(r);
    // Grid coordinates along each face axis, in -1..1 of the half size, with the rounded bands
    // subdivided and the flat middle as one cell.
    auto coords = [&](float h, float in) {
        // For h = 0.5, in = 0.4 and 4 segments this gives -1, -0.95, -0.9, -0.85, -0.8, 0.8, 0.85,
        // 0.9, 0.95, 1. When in is 0 the bands meet at 0, so that point is added once; when r is 0
        // they have no width and only the two ends remain.
        std::vector<float> c;
        for (int i = 0; i <= segments; ++i)
            c.push_back((-h + (h - in) * float(i) / float(segments)) / h);
        if (in > 0) c.push_back(in / h);
        for (int i = 1; i <= segments; ++i)
            c.push_back((in + (h - in) * float(i) / float(segments)) / h);
        if (r == 0) c = {-1, 1};
        return c;
    };
    for (const Face& f : FACES) {
        Vec3 au = glm::abs(f.u), av = glm::abs(f.v);
        float hu = glm::dot(au, half), hv = glm::dot(av, half);
        float iu = glm::dot(au, inner), iv = glm::dot(av, inner);
        AddGrid(*m, coords(hu, iu), coords(hv, iv), f.n, [&](float s, float t, Vec3& p, Vec3& n) {
            Vec3 onBox = (f.n + f.u * s + f.v * t) * half;
            // q is the nearest point of the inner box, and the surface lies r away from it. For
            // size 1 and radius 0.1 the corner (0.5, 0.5, 0.5) has q = (0.4, 0.4, 0.4) and moves
            // in to about 0.458 on each axis; in the flat middle only the face's axis differs, so
            // the point stays.
            Vec3 q = glm::clamp(onBox, -inner, inner);
            n = r > 0 ? Normalized(onBox - q) : f.n;
            if (glm::dot(n, n) == 0) n = f.n;
            p = r > 0 ? q + n * r : onBox;
        });
    }
    return Finish(m, "RoundedBox");
}

MeshPtr Sphere(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<ProfilePoint> s;
    for (int k = 0; k <= rings; ++k) {
        float phi = -PI / 2 + PI * float(k) / float(rings);
        // The pole radius is set to exactly 0, because cos of a rounded PI / 2 need not be, and
        // Revolve leaves out pole triangles by testing r > 0.
        float r = k == 0 || k == rings ? 0.0f : 0.5f * std::cos(phi);
        s.push_back({r, 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    Revolve(*m, {s}, segments);
    return Finish(m, "Sphere");
}

MeshPtr Capsule(int segments, int ringsPerCap) {
    auto m = std::make_shared<Mesh>();
    std::vector<ProfilePoint> s;
    for (int k = 0; k <= ringsPerCap; ++k) {
        float phi = -PI / 2 + PI / 2 * float(k) / float(ringsPerCap);
        float r = k == 0 ? 0.0f : 0.5f * std::cos(phi);
        s.push_back({r, -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    // This half starts with radius 0.5 at y = 0.5, where the first ended at y = -0.5; the quads
    // between these two rings form the straight side.
    for (int k = 0; k <= ringsPerCap; ++k) {
        float phi = PI / 2 * float(k) / float(ringsPerCap);
        float r = k == ringsPerCap ? 0.0f : 0.5f * std::cos(phi);
        s.push_back({r, 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    Revolve(*m, {s}, segments);
    return Finish(m, "Capsule");
}

MeshPtr Cylinder(int segments) {
    auto m = std::make_shared<Mesh>();
    Revolve(*m,
            {{{0, -1, 0, -1}, {0.5f, -1, 0, -1}},
             {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}},
             {{0.5f, 1, 0, 1}, {0, 1, 0, 1}}},
            segments);
    return Finish(m, "Cylinder");
}

MeshPtr Cone(int segments) {
    auto m = std::make_shared<Mesh>();
    // Side normal of a cone of height 1 and radius 0.5: along (height, radius).
    Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
    // The slope runs along (-0.5, 1), which is perpendicular to (1, 0.5). The apex is a ring of
    // points at radius 0, each with the normal of its own direction.
    Revolve(*m, {{{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}}, {{0.5f, -0.5f, n.x, n.y}, {0, 0.5f, n.x, n.y}}},
            segments);
    return Finish(m, "Cone");
}

MeshPtr Plane(int cells) {
    auto m = std::make_shared<Mesh>();
    std::vector<float> c;
    for (int i = 0; i <= cells; ++i)
        c.push_back(-1 + 2 * float(i) / float(cells));
    // s runs along x and t along z, and cross(x, z) points down, so AddGrid flips these triangles
    // to face up.
    AddGrid(*m, c, c, V3::up, [](float s, float t, Vec3& p, Vec3& n) {
        p = {5 * s, 0, 5 * t};
        n = V3::up;
    });
    return Finish(m, "Plane");
}

MeshPtr Quad() {
    auto m = std::make_shared<Mesh>();
    AddGrid(*m, {-1, 1}, {-1, 1}, V3::back, [](float s, float t, Vec3& p, Vec3& n) {
        p = {0.5f * s, 0.5f * t, 0};
        n = V3::back;
    });
    return Finish(m, "Quad");
}

// The mesh returned is the cached one, so editing it changes it for every user of that name.
// "Cube" builds the same box under its own entry.
MeshPtr Named(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, MeshPtr> cache;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    MeshPtr m;
    if (name == "Box" || name == "Cube")
        m = Box();
    else if (name == "Sphere")
        m = Sphere();
    else if (name == "Capsule")
        m = Capsule();
    else if (name == "Cylinder")
        m = Cylinder();
    else if (name == "Cone")
        m = Cone();
    else if (name == "Plane")
        m = Plane();
    else if (name == "Quad")
        m = Quad();
    else if (name == "RoundedBox")
        m = RoundedBox();
    if (m) cache[name] = m;
    return m;
}

MeshPtr ShadowStandIn(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, MeshPtr> cache;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    MeshPtr m;
    if (name == "Sphere")
        m = Sphere(10, 6);
    else if (name == "Capsule")
        m = Capsule(10, 3);
    else if (name == "Cylinder")
        m = Cylinder(10);
    else if (name == "Cone")
        m = Cone(10);
    else if (name == "RoundedBox")
        m = Box();
    cache[name] = m;
    return m;
}

} // namespace es::Primitives
