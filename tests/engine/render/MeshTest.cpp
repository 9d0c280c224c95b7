// Primitive meshes: every shape's triangles, at every level of detail, face outward (the
// renderer culls back faces), normals are unit length and agree with the winding, the
// sizes are the documented ones, and corners are shared (indexed) rather than repeated.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Checks the shared primitive meshes against a table that pairs a shape with the corners of its
// expected bounding box. The parameterised test runs once per table row, walks the levels of
// detail and tests the index list before it follows the indices into the vertices. Its outward
// check needs a solid with an inside, so the flat shapes get a separate test of their normals. The
// remaining tests cover out-of-range arguments and how a size in pixels selects a level.
struct ShapeCase {
    PrimitiveShape shape;
    Vec3 min, max;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, FacesOutwardWithUnitNormalsAndDocumentedSize) {
    const ShapeCase& c = GetParam();
    for (int lod = 0; lod < MESH_LOD_COUNT; ++lod) {
        SCOPED_TRACE("level of detail " + std::to_string(lod));
        const Mesh& mesh = PrimitiveMesh(c.shape, lod);
        // An empty index list would pass the multiple-of-three check and skip the triangle loop,
        // so it is ruled out first.
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Shared corners: fewer corners than triangle corners.
        EXPECT_LT(mesh.vertices.size(), mesh.indices.size());
        // This has to stop the test on a bad index, because the triangle loop below reads the
        // vertices without a bounds check.
        for (std::uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        const Vec3 centre = (c.min + c.max) * 0.5f;
        // In a flat shape the centre lies in the same plane as the triangles, so the outward dot
        // product would be zero and the strict comparison below would fail.
        const bool flat = c.min.y == c.max.y || c.min.z == c.max.z;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex* corner[3] = {&mesh.vertices[mesh.indices[i]], &mesh.vertices[mesh.indices[i + 1]],
                                           &mesh.vertices[mesh.indices[i + 2]]};
            const Vec3 a = corner[0]->position, b = corner[1]->position, d = corner[2]->position;
            // The winding gives the direction of this vector and its length is twice the
            // triangle's area, so a near-zero length means the corners coincide or lie in a line.
            const Vec3 face = Cross(b - a, d - a);
            ASSERT_GT(face.Length(), 1e-6f) << "degenerate triangle " << i / 3;
            const Vec3 centroid = (a + b + d) / 3.0f;
            if (!flat) {
                EXPECT_GT(Dot(face, centroid - centre), 0.0f) << "triangle " << i / 3 << " faces inward";
            }
            for (int k = 0; k < 3; ++k) {
                const Vec3 n = corner[k]->normal;
                EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
                // The normal only has to lie within 90° of the face, which leaves room for smooth
                // normals on corners shared between tilted faces.
                EXPECT_GT(Dot(n, face), 0.0f) << "normal against the winding at triangle " << i / 3;
            }
        }
        // Every level reaches the documented size along x and y; along z the finer levels
        // do too, the coarsest round ones (six segments) reach cos 30° of it and stay within.
        const float zReach = lod == MESH_LOD_COUNT - 1 && c.shape != PrimitiveShape::Box ? 0.86f : 1.0f;
        // For the coarsest sphere z must reach between 0.43 and 0.5, give or take 1e-4; six
        // segments give 0.5 × cos 30° ≈ 0.433.
        for (const auto& [got, want] : {std::pair{mesh.boundsMin, c.min}, std::pair{mesh.boundsMax, c.max}}) {
            EXPECT_NEAR(got.x, want.x, 1e-4f);
            EXPECT_NEAR(got.y, want.y, 1e-4f);
            EXPECT_LE(std::abs(got.z), std::abs(want.z) + 1e-4f);
            EXPECT_GE(std::abs(got.z), std::abs(want.z) * zReach - 1e-4f);
        }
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
                             // The enum value indexes the name list, so both must keep the same
                             // order; gtest also needs the resulting names to be unique.
                             return std::string(PrimitiveShapeNames()[static_cast<std::size_t>(info.param.shape)]);
                         });

TEST(PrimitiveMesh, FlatShapesFaceTheirDocumentedSide) {
    for (const auto& v : PrimitiveMesh(PrimitiveShape::Plane).vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
    for (const auto& v : PrimitiveMesh(PrimitiveShape::Quad).vertices) EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
}

TEST(PrimitiveMesh, OutOfRangeShapeFallsBackToBox) {
    // Addresses are compared, so the fallback must return the very same stored mesh and not an
    // equal copy.
    EXPECT_EQ(&PrimitiveMesh(static_cast<PrimitiveShape>(99)), &PrimitiveMesh(PrimitiveShape::Box));
    EXPECT_EQ(&PrimitiveMesh(PrimitiveShape::Sphere, 99), &PrimitiveMesh(PrimitiveShape::Sphere, MESH_LOD_COUNT - 1));
}

TEST(PrimitiveMesh, SmallerOnScreenMeansFewerCorners) {
    for (PrimitiveShape shape : {PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Cone}) {
        SCOPED_TRACE(std::string(PrimitiveShapeNames()[static_cast<std::size_t>(shape)]));
        EXPECT_EQ(LodForPixels(shape, 500.0f), 0);
        EXPECT_EQ(LodForPixels(shape, 2.0f), MESH_LOD_COUNT - 1);
        for (int lod = 1; lod < MESH_LOD_COUNT; ++lod)
            EXPECT_LT(PrimitiveMesh(shape, lod).indices.size(), PrimitiveMesh(shape, lod - 1).indices.size())
                << "level " << lod << " has fewer triangles than the one before";
        int previous = 0;
        std::size_t corners = PrimitiveMesh(shape, 0).vertices.size();
        // Sizes shrink by a fifth per step, 400, 320, 256 and so on down to about 1.2. The level
        // may stay or rise but must not drop back, and no exact switching size is fixed here.
        for (float px = 400.0f; px > 1.0f; px *= 0.8f) {
            const int lod = LodForPixels(shape, px);
            EXPECT_GE(lod, previous) << px << " px";
            EXPECT_LE(PrimitiveMesh(shape, lod).vertices.size(), corners) << px << " px";
            previous = lod;
            corners = PrimitiveMesh(shape, lod).vertices.size();
        }
    }
    // Boxes and planes have nothing to save.
    EXPECT_EQ(LodForPixels(PrimitiveShape::Box, 1.0f), 0);
    EXPECT_EQ(LodForPixels(PrimitiveShape::Plane, 1.0f), 0);
}

}  // namespace
}  // namespace engine
