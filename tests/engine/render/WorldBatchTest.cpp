// The world batcher: meshes that stay put settle into static chunks after SETTLE_FRAMES game
// frames and leave them the moment they change or go (the chunk is rebuilt without them);
// moving meshes are grouped by shape and level for instancing, or streamed in world space in
// ranges that fit 16-bit indices; merged corners are where the per-mesh draw would put them;
// neighbours share chunks, and what is wholly outside the view is left out; chunk corners are
// lit once, as the light is, and a changed light relights them; under an orthographic view
// they leave out the triangles turned away from it (and the corners only those used); corners
// alike in place and colour are shared; a new level of detail rebuilds a chunk without
// unsettling its meshes; swaying vines stay settled, their corners carrying how far they sway
// (none at the foot) and their own vine's phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/Renderer.h"
#include "engine/render/WorldBatch.h"

namespace engine {
namespace {

// A view that sees a cube of ±1000 world units around the origin.
const Mat4 SEES_ALL = Mat4::TRS(Vec3{}, Quat{}, Vec3{1e-3f, 1e-3f, 1e-3f});

MeshDraw At(std::uint64_t id, Vec3 position, PrimitiveShape shape = PrimitiveShape::Box) {
    MeshDraw d;
    d.id = id;
    d.shape = shape;
    d.model = Mat4::TRS(position, Quat{}, Vec3{1, 1, 1});
    d.color = Color{0.5f, 0.25f, 1.0f};
    return d;
}

std::set<std::uint64_t> Settled(const WorldBatcher& b) {
    std::set<std::uint64_t> ids;
    for (const WorldChunk& c : b.Chunks()) ids.insert(c.members.begin(), c.members.end());
    return ids;
}

// Every corner of the chunk is used by one of its triangles, and no two are alike.
void ExpectCornersUsedAndShared(const WorldChunk& c) {
    const std::set<std::uint16_t> used(c.indices.begin(), c.indices.end());
    EXPECT_EQ(used.size(), c.vertices.size()) << "corners no triangle uses";
    for (std::size_t i = 0; i < c.vertices.size(); ++i)
        for (std::size_t j = i + 1; j < c.vertices.size(); ++j)
            EXPECT_FALSE(c.vertices[i].position == c.vertices[j].position &&
                         std::equal(c.vertices[i].color, c.vertices[i].color + 4, c.vertices[j].color))
                << "corners " << i << " and " << j << " are alike";
}

std::size_t ChunkCorners(const WorldBatcher& b) {
    std::size_t n = 0;
    for (const WorldChunk& c : b.Chunks()) n += c.vertices.size();
    return n;
}

TEST(WorldBatcher, MeshesThatStayPutSettleAndLeaveWhenTheyMoveOrGo) {
    WorldBatcher b;
    std::vector<MeshDraw> meshes{At(1, {0, 0, 0}), At(2, {2, 0, 0}), At(3, {4, 0, 0})};
    std::int64_t frame = 0;
    for (; frame < WorldBatcher::SETTLE_FRAMES; ++frame) {
        b.Plan(meshes, WorldBatcher::Moving::Instances, frame, SEES_ALL);
        ASSERT_EQ(b.MovingMeshes(), 3) << "frame " << frame;
    }
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, SEES_ALL);
    EXPECT_EQ(b.SettledMeshes(), 3);
    EXPECT_TRUE(b.Runs().empty());
    EXPECT_EQ(Settled(b), (std::set<std::uint64_t>{1, 2, 3}));
    // Each box brings the same corners (fewer than its mesh has: the face turned away from
    // the view goes, and corners alike in place and colour are shared).
    const std::size_t boxCorners = ChunkCorners(b) / 3;
    EXPECT_EQ(ChunkCorners(b), 3 * boxCorners);
    EXPECT_GT(boxCorners, 0u);
    EXPECT_LT(boxCorners, PrimitiveMesh(PrimitiveShape::Box).vertices.size());

    // Unchanged frames do not rebuild anything.
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, SEES_ALL);
    EXPECT_EQ(b.RebuiltChunks(), 0);

    // Mesh 2 moves: it is drawn as moving and its chunk holds the other two only.
    meshes[1].model = Mat4::TRS({2, 1, 0}, Quat{}, Vec3{1, 1, 1});
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, SEES_ALL);
    EXPECT_EQ(b.SettledMeshes(), 2);
    EXPECT_EQ(b.MovingMeshes(), 1);
    EXPECT_EQ(b.RebuiltChunks(), 1);
    EXPECT_EQ(Settled(b), (std::set<std::uint64_t>{1, 3}));
    EXPECT_EQ(ChunkCorners(b), 2 * boxCorners);
    ASSERT_EQ(b.Instances().size(), 1u);
    EXPECT_FLOAT_EQ(b.Instances()[0].row[1][3], 1.0f);

    // A colour change counts as a change too, and a mesh no longer drawn leaves at once.
    meshes[0].color = Color{1, 0, 0};
    meshes.pop_back();
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, SEES_ALL);
    EXPECT_TRUE(Settled(b).empty());
    EXPECT_EQ(ChunkCorners(b), 0u);
    EXPECT_EQ(b.MovingMeshes(), 2);
}

TEST(WorldBatcher, ANewLevelOfDetailRebuildsTheChunkAndKeepsItsMeshesSettled) {
    // Enough of the coarsest spheres on one patch of ground to fill a chunk; at the finest
    // level they no longer fit one, so they spread over more, each within 16-bit indices.
    WorldBatcher b;
    const int coarsest = MESH_LOD_COUNT - 1;
    const std::size_t perChunk =
        WorldBatcher::MAX_CHUNK_VERTICES / PrimitiveMesh(PrimitiveShape::Sphere, coarsest).vertices.size();
    std::vector<MeshDraw> meshes;
    for (std::size_t i = 0; i < perChunk; ++i) {
        MeshDraw d = At(i + 1, {0.01f * static_cast<float>(i % 700), 0, 0.01f * static_cast<float>(i / 700)},
                        PrimitiveShape::Sphere);
        d.lod = coarsest;
        meshes.push_back(d);
    }
    std::int64_t frame = 0;
    for (; frame <= WorldBatcher::SETTLE_FRAMES; ++frame)
        b.Plan(meshes, WorldBatcher::Moving::Instances, frame, SEES_ALL);
    ASSERT_EQ(b.SettledMeshes(), static_cast<int>(perChunk));
    ASSERT_EQ(b.Chunks().size(), 1u);
    const std::size_t coarseIndices = b.Chunks()[0].indices.size();

    for (MeshDraw& d : meshes) d.lod = 0;
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, SEES_ALL);
    EXPECT_EQ(b.SettledMeshes(), static_cast<int>(perChunk)) << "a level change is not a move";
    EXPECT_EQ(b.MovingMeshes(), 0);
    EXPECT_GT(b.RebuiltChunks(), 1);
    std::size_t indices = 0;
    for (const WorldChunk& c : b.Chunks()) {
        EXPECT_LE(c.vertices.size(), WorldBatcher::MAX_CHUNK_VERTICES);
        EXPECT_LE(c.corners, WorldBatcher::MAX_CHUNK_VERTICES);
        for (std::uint16_t i : c.indices) ASSERT_LT(i, c.vertices.size());
        indices += c.indices.size();
    }
    EXPECT_GT(indices, 3 * coarseIndices) << "every sphere at the finest level";

    // Back to the coarsest: still settled, and the same triangles as before.
    for (MeshDraw& d : meshes) d.lod = coarsest;
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, SEES_ALL);
    EXPECT_EQ(b.SettledMeshes(), static_cast<int>(perChunk));
    indices = 0;
    for (const WorldChunk& c : b.Chunks()) indices += c.indices.size();
    EXPECT_EQ(indices, coarseIndices);
}

TEST(WorldBatcher, MovingMeshesGroupByShapeOrStreamInRangesOf16BitIndices) {
    WorldBatcher b;
    std::vector<MeshDraw> meshes;
    for (int i = 0; i < 300; ++i)
        meshes.push_back(At(0, {static_cast<float>(i), 0, 0},
                            i % 2 ? PrimitiveShape::Sphere : PrimitiveShape::Cylinder));  // id 0: never settles
    b.Plan(meshes, WorldBatcher::Moving::Instances, 1000, SEES_ALL);
    ASSERT_EQ(b.Runs().size(), 2u);
    EXPECT_EQ(b.Runs()[0].shape, PrimitiveShape::Cylinder);
    EXPECT_EQ(b.Runs()[0].count + b.Runs()[1].count, 300u);
    EXPECT_EQ(b.Runs()[1].first, b.Runs()[0].count);
    // Frame order is kept within a group.
    EXPECT_FLOAT_EQ(b.Instances()[1].row[0][3], 2.0f);

    b.Plan(meshes, WorldBatcher::Moving::Stream, 1001, SEES_ALL);
    EXPECT_TRUE(b.Runs().empty());
    ASSERT_GT(b.StreamRanges().size(), 1u) << "300 meshes exceed one range";
    std::size_t indices = 0;
    for (const StreamRange& r : b.StreamRanges()) {
        EXPECT_LE(r.vertexCount, WorldBatcher::MAX_CHUNK_VERTICES);
        for (std::uint32_t i = 0; i < r.indexCount; ++i) ASSERT_LT(b.StreamIndices()[r.firstIndex + i], r.vertexCount);
        indices += r.indexCount;
    }
    const std::size_t perPair =
        PrimitiveMesh(PrimitiveShape::Sphere).indices.size() + PrimitiveMesh(PrimitiveShape::Cylinder).indices.size();
    EXPECT_EQ(indices, 150 * perPair);
}

TEST(WorldBatcher, NeighboursShareChunksAndWhatIsOutOfViewIsLeftOut) {
    WorldBatcher b;
    // Two meshes side by side, one far away (outside the view), one moving far away.
    std::vector<MeshDraw> meshes{At(1, {0, 0, 0}), At(2, {1, 0, 1}), At(3, {5000, 0, 0})};
    for (std::int64_t frame = 0; frame <= WorldBatcher::SETTLE_FRAMES; ++frame)
        b.Plan(meshes, WorldBatcher::Moving::Instances, frame, SEES_ALL);
    int visible = 0, used = 0;
    for (const WorldChunk& c : b.Chunks()) {
        if (c.members.empty()) continue;
        ++used;
        if (c.visible) {
            ++visible;
            EXPECT_EQ(c.members, (std::vector<std::uint64_t>{1, 2})) << "neighbours share a chunk";
        }
    }
    EXPECT_EQ(used, 2);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(b.CulledMeshes(), 1);

    meshes.push_back(At(0, {0, 0, -5000}));
    meshes.push_back(At(0, {0, 0, 999}));  // its box reaches into the view
    b.Plan(meshes, WorldBatcher::Moving::Instances, 100, SEES_ALL);
    EXPECT_EQ(b.CulledMeshes(), 2);
    ASSERT_EQ(b.Instances().size(), 1u);
    EXPECT_FLOAT_EQ(b.Instances()[0].row[2][3], 999.0f);
}

TEST(WorldBatcher, ChunkCornersAreLitOnceAndRelitWhenTheLightChanges) {
    WorldBatcher b;
    // A lit box and an unlit one beside it, under a light from straight above.
    std::vector<MeshDraw> meshes{At(1, {0, 0, 0}), At(2, {2, 0, 0})};
    meshes[1].unlit = true;
    WorldLight light{{0, -1, 0}, Color{0.8f, 0.8f, 0.8f}, Color{0.2f, 0.2f, 0.2f}};
    // Seen in perspective, so the chunk keeps every face (and corner) of both boxes.
    Mat4 view = SEES_ALL;
    view.at(3, 2) = 1e-4f;
    std::int64_t frame = 0;
    for (; frame <= WorldBatcher::SETTLE_FRAMES; ++frame) {
        b.SetLight(light);
        b.Plan(meshes, WorldBatcher::Moving::Instances, frame, view);
    }
    ASSERT_EQ(b.SettledMeshes(), 2);
    ASSERT_EQ(b.Chunks().size(), 1u);
    const Mesh& box = PrimitiveMesh(PrimitiveShape::Box);
    // Colour (0.5, 0.25, 1): ambient plus the light where a face looks up, ambient alone on
    // the sides and below; the unlit box (the one at x = 2) keeps its colour on every face.
    const auto expectLit = [&](std::uint8_t topRed, std::uint8_t sideRed, const char* when) {
        const WorldChunk& c = b.Chunks()[0];
        ASSERT_EQ(c.indices.size(), 2 * box.indices.size()) << when;
        ExpectCornersUsedAndShared(c);
        for (std::size_t t = 0; t < c.indices.size(); t += 3) {
            const LitVertex* corner[3] = {&c.vertices[c.indices[t]], &c.vertices[c.indices[t + 1]],
                                          &c.vertices[c.indices[t + 2]]};
            const bool top = Cross(corner[1]->position - corner[0]->position, corner[2]->position - corner[0]->position)
                                 .Normalized()
                                 .y > 0.99f;
            for (const LitVertex* v : corner) {
                if (v->position.x > 1.0f) {
                    EXPECT_EQ(v->color[0], 128) << when << ", unlit triangle " << t / 3;
                    EXPECT_EQ(v->color[2], 255) << when << ", unlit triangle " << t / 3;
                } else {
                    EXPECT_EQ(v->color[0], top ? topRed : sideRed) << when << ", triangle " << t / 3;
                }
            }
        }
    };
    expectLit(128, 26, "first light");

    // The same light again rebuilds nothing; a dimmer one relights the chunk.
    b.SetLight(light);
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, view);
    EXPECT_EQ(b.RebuiltChunks(), 0);
    light.color = Color{0.4f, 0.4f, 0.4f};
    light.ambient = Color{0.1f, 0.1f, 0.1f};
    b.SetLight(light);
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, view);
    EXPECT_EQ(b.RebuiltChunks(), 1);
    EXPECT_EQ(b.SettledMeshes(), 2) << "a new light does not unsettle anything";
    expectLit(64, 13, "dimmer light");
}

TEST(WorldBatcher, ChunksLeaveOutTrianglesTurnedAwayFromAnOrthographicView) {
    // A box seen along z: of its twelve triangles, the two of the face turned away go (the
    // sides are edge-on and stay); zooming keeps the trim, turning the view trims again, and
    // a perspective view (where facing depends on the place) keeps every triangle.
    const std::vector<MeshDraw> meshes{At(1, {0, 0, 0})};
    const std::size_t all = PrimitiveMesh(PrimitiveShape::Box).indices.size();
    const Mat4 turned = SEES_ALL * Mat4::TRS(Vec3{}, Quat::Euler({0, 90, 0}), Vec3{1, 1, 1});
    const Mat4 zoomed = Mat4::TRS(Vec3{}, Quat{}, Vec3{2, 3, 1}) * SEES_ALL;
    Mat4 perspective = SEES_ALL;
    perspective.at(3, 2) = 1e-4f;
    WorldBatcher b;
    std::int64_t frame = 0;
    for (; frame <= WorldBatcher::SETTLE_FRAMES; ++frame)
        b.Plan(meshes, WorldBatcher::Moving::Instances, frame, SEES_ALL);
    ASSERT_EQ(b.Chunks().size(), 1u);
    const auto dropped = [&] {
        std::vector<Vec3> normals;  // of the box's triangles the chunk has no triangle at
        const WorldChunk& c = b.Chunks()[0];
        const Mesh& box = PrimitiveMesh(PrimitiveShape::Box);
        for (std::size_t t = 0; t < box.indices.size(); t += 3) {
            bool kept = false;
            for (std::size_t k = 0; k < c.indices.size() && !kept; k += 3) {
                kept = true;
                for (std::size_t j = 0; j < 3; ++j)
                    kept = kept && c.vertices[c.indices[k + j]].position == box.vertices[box.indices[t + j]].position;
            }
            if (!kept) normals.push_back(box.vertices[box.indices[t]].normal);
        }
        return normals;
    };
    EXPECT_EQ(b.Chunks()[0].indices.size(), all - 6);
    EXPECT_EQ(dropped().size(), 2u);
    for (const Vec3& n : dropped()) EXPECT_NEAR(std::abs(n.z), 1.0f, 1e-5f) << "a face square to the view goes";
    ExpectCornersUsedAndShared(b.Chunks()[0]);

    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, zoomed);
    EXPECT_EQ(b.RebuiltChunks(), 0) << "zooming does not turn any face";
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, turned);
    EXPECT_EQ(b.RebuiltChunks(), 1);
    EXPECT_EQ(b.Chunks()[0].indices.size(), all - 6);
    for (const Vec3& n : dropped()) EXPECT_NEAR(std::abs(n.x), 1.0f, 1e-5f) << "the turned view drops another face";
    b.Plan(meshes, WorldBatcher::Moving::Instances, frame++, perspective);
    EXPECT_EQ(b.RebuiltChunks(), 1);
    EXPECT_EQ(b.Chunks()[0].indices.size(), all);
}

TEST(WorldBatcher, MergedCornersAreWhereTheModelPutsThem) {
    // Stretched and turned: positions follow the model, normals stay square to the faces.
    const Mat4 model = Mat4::TRS({1, 2, 3}, Quat::Euler({0, 90, 0}), Vec3{2, 1, 1});
    const Mesh& box = PrimitiveMesh(PrimitiveShape::Box);
    std::vector<WorldVertex> vertices;
    std::vector<std::uint16_t> indices;
    AppendWorldMesh(vertices, indices, 0, box, model, Color{1, 0.5f, 0, 1}, true);
    ASSERT_EQ(vertices.size(), box.vertices.size());
    EXPECT_EQ(indices, box.indices);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3 want = model.MultiplyPoint(box.vertices[i].position);
        EXPECT_NEAR((vertices[i].position - want).Length(), 0.0f, 1e-5f);
        EXPECT_NEAR(vertices[i].normal.Length(), 1.0f, 1e-5f);
    }
    // Under the uneven scale the normals stay square to the stretched faces and outward.
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const WorldVertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        EXPECT_NEAR(Dot(a.normal, (b.position - a.position).Normalized()), 0.0f, 1e-5f);
        EXPECT_NEAR(Dot(a.normal, (c.position - a.position).Normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Dot(a.normal, a.position - Vec3{1, 2, 3}), 0.0f);
    }
    EXPECT_EQ(vertices[0].color[0], 255);
    EXPECT_EQ(vertices[0].color[1], 128);
    EXPECT_EQ(vertices[0].unlit, 1.0f);
    const MeshInstance inst = MakeInstance(model, Color{}, false);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(inst.row[r][c], model.at(r, c));
}

TEST(WorldBatcher, SwayingVinesStaySettledWithTheirSwayInTheirCorners) {
    WorldBatcher b;
    // Two vines a unit apart (boxes standing from the ground to SWAY_HEIGHT) and a post.
    auto vine = [](std::uint64_t id, float x) {
        MeshDraw d = At(id, {x, 0.5f * SWAY_HEIGHT, 0});
        d.model = Mat4::TRS({x, 0.5f * SWAY_HEIGHT, 0}, Quat{}, Vec3{0.2f, SWAY_HEIGHT, 0.2f});
        d.sway = {1.0f, {x, 0, 0}};
        return d;
    };
    const std::vector<MeshDraw> meshes{vine(1, 0), vine(2, 1), At(3, {2, 0.5f, 0})};
    std::int64_t frame = 0;
    for (; frame <= WorldBatcher::SETTLE_FRAMES; ++frame)
        b.Plan(meshes, WorldBatcher::Moving::Instances, frame, SEES_ALL);
    ASSERT_EQ(b.SettledMeshes(), 3);
    const WorldChunk* chunk = nullptr;
    for (const WorldChunk& c : b.Chunks())
        if (c.members.size() == 3) chunk = &c;
    ASSERT_NE(chunk, nullptr);
    const std::uint64_t version = chunk->version;
    for (int i = 0; i < 300; ++i, ++frame) {
        b.Plan(meshes, WorldBatcher::Moving::Instances, frame, SEES_ALL);
        ASSERT_EQ(b.RebuiltChunks(), 0);
    }
    EXPECT_EQ(chunk->version, version) << "the sway costs the chunk nothing";

    // Each corner belongs to the vine or post it stands in: vines at x 0 and 1, the post at 2.
    std::set<int> phases[2];
    for (const LitVertex& v : chunk->vertices) {
        if (v.position.x > 1.4f) {
            EXPECT_EQ(v.sway[0], 0) << "the post stands still";
            continue;
        }
        const int expected = v.position.y < 0.01f ? 0 : v.position.y > 0.99f * SWAY_HEIGHT ? 255 : -1;
        ASSERT_NE(expected, -1) << "a box's corners are at its foot or its top";
        EXPECT_EQ(v.sway[0], expected) << "no sway at the foot, full sway at the top";
        phases[v.position.x > 0.5f ? 1 : 0].insert(v.sway[1]);
    }
    ASSERT_EQ(phases[0].size(), 1u) << "one phase per vine";
    ASSERT_EQ(phases[1].size(), 1u);
    const float p0 = *phases[0].begin() / 255.0f, p1 = *phases[1].begin() / 255.0f;
    EXPECT_GT((SwayOffset(1, p0, 1.0f) - SwayOffset(1, p1, 1.0f)).Length(), 0.3f * SWAY_AMPLITUDE)
        << "neighbours do not sway in step";
    // Culling allows for the sway: the chunk's box reaches past where its corners are stored.
    EXPECT_LE(chunk->boundsMin.x, -0.1f - SWAY_AMPLITUDE + 1e-4f);
}

}  // namespace
}  // namespace engine
