// Generated meshes, centred on the origin, sized as the content expects:
//   Box        1 × 1 × 1 (or `size`)
//   Sphere     diameter 1
//   Capsule    along y, radius 0.5, height 2 (end to end)
//   Cylinder   along y, radius 0.5, height 2, flat caps
//   Cone       apex up, base radius 0.5 at y = -0.5, apex at y = 0.5
//   Plane      10 × 10 in x/z facing +y, 10 × 10 cells
//   Quad       1 × 1 in x/y facing -z (towards a camera looking along +z)
//   RoundedBox `size` with edges rounded by `radius`
// The closed shapes are watertight (vertices split only for normals and uvs) and wound outwards.
#pragma once

#include "engine/render/Mesh.h"

namespace es::Primitives {

MeshPtr Box(Vec3 size = Vec3(1));
MeshPtr Sphere(int segments = 24, int rings = 16);
MeshPtr Capsule(int segments = 24, int ringsPerCap = 8);
MeshPtr Cylinder(int segments = 24);
MeshPtr Cone(int segments = 24);
MeshPtr Plane(int cells = 10);
MeshPtr Quad();
MeshPtr RoundedBox(Vec3 size = Vec3(1), float radius = 0.1f, int segments = 4);

// By name ("Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad", "RoundedBox"), shared
// and cached; nullptr for an unknown name.
MeshPtr Named(const std::string& name);
// The coarse stand-in of a named primitive for casting shadows (fewer segments; a plain box for
// the rounded one); nullptr when the primitive is already as simple or the name is unknown.
MeshPtr ShadowStandIn(const std::string& name);

} // namespace es::Primitives
