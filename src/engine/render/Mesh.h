// Primitive meshes for world objects: box, cylinder, sphere, cone, plane and quad, built
// once on the CPU as flat triangle lists with normals. MeshRenderer names a shape; the GL
// renderer uploads each shape once, and ray casts or bounds checks may read the same data.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Sizes follow the usual game-engine primitives: Box 1×1×1, Sphere of diameter 1, Cylinder
// of diameter 1 and height 2, Cone of base diameter 1 and height 1 (base at y = 0),
// Plane 10×10 facing up, Quad 1×1 facing −z; all centred on the pivot except the cone.
enum class PrimitiveShape { Box = 0, Cylinder, Sphere, Cone, Plane, Quad, Count };

// Names of the shapes in enumeration order, as object templates spell them.
const std::vector<std::string_view>& PrimitiveShapeNames();

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct Mesh {
    std::vector<MeshVertex> vertices;  // three per triangle; Cross(b - a, c - a) points outward
    Vec3 boundsMin;
    Vec3 boundsMax;
};

// The shared mesh of a shape (built on first use, never freed).
const Mesh& PrimitiveMesh(PrimitiveShape shape);

}  // namespace engine
