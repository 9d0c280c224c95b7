// Primitive meshes: every shape's triangles face outward (the renderer culls back faces),
// normals are unit length and agree with the winding, and the sizes are the documented ones.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

struct ShapeCase {
    PrimitiveShape shape;
    Vec3 min, max;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, FacesOutwardWithUnitNormalsAndDocumentedSize) {
    const ShapeCase& c = GetParam();
    const Mesh& mesh = PrimitiveMesh(c.shape);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.vertices.size() % 3, 0u);
    const Vec3 centre = (c.min + c.max) * 0.5f;
    const bool flat = c.min.y == c.max.y || c.min.z == c.max.z;
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
        const Vec3 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position, d = mesh.vertices[i + 2].position;
        const Vec3 face = Cross(b - a, d - a);
        ASSERT_GT(face.Length(), 1e-6f) << "degenerate triangle " << i / 3;
        const Vec3 centroid = (a + b + d) / 3.0f;
        if (!flat) {
            EXPECT_GT(Dot(face, centroid - centre), 0.0f) << "triangle " << i / 3 << " faces inward";
        }
        for (int k = 0; k < 3; ++k) {
            const Vec3 n = mesh.vertices[i + k].normal;
            EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
            EXPECT_GT(Dot(n, face), 0.0f) << "normal against the winding at triangle " << i / 3;
        }
    }
    for (const auto& [got, want] : {std::pair{mesh.boundsMin, c.min}, std::pair{mesh.boundsMax, c.max}}) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(ShapeCase{PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeCase{PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{PrimitiveShape::Cone, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
                                           ShapeCase{PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}},
                                           ShapeCase{PrimitiveShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(PrimitiveShapeNames()[static_cast<std::size_t>(info.param.shape)]);
                         });

TEST(PrimitiveMesh, FlatShapesFaceTheirDocumentedSide) {
    for (const auto& v : PrimitiveMesh(PrimitiveShape::Plane).vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
    for (const auto& v : PrimitiveMesh(PrimitiveShape::Quad).vertices) EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
}

TEST(PrimitiveMesh, OutOfRangeShapeFallsBackToBox) {
    EXPECT_EQ(&PrimitiveMesh(static_cast<PrimitiveShape>(99)), &PrimitiveMesh(PrimitiveShape::Box));
}

}  // namespace
}  // namespace engine
