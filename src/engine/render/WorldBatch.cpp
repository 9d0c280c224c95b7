/*
 * Splits a view's meshes each frame into settled ones, merged into chunks by ground patch with the
 * light baked into their corners, and moving ones, prepared as instances or as streamed
 * world-space vertices. WorldBatcher::Plan drives this: it compares each draw that has an id with
 * what it tracked in the previous plan, moves ids in and out of chunks through Settle, Unsettle
 * and ChangeLevel, rebuilds dirty chunks, then tests chunks and moving meshes against the view.
 * Chunk contents also depend on the light and on an orthographic view's direction, so a change in
 * either marks chunks dirty. SetLight must come before Plan for a new light to show in that plan.
 */
#include "engine/render/WorldBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128. Values outside 0 to 1 are
// clamped first, so the cast cannot overflow.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

// Grows with the square of the height, so a plant bends rather than slides: at half of SWAY_HEIGHT
// and full strength the weight is 0.25. At or below the root it is 0.
float SwayWeight(float height, float strength) {
    const float h = Clamp01(height / SWAY_HEIGHT);
    return Clamp01(strength) * h * h;
}

// Derived from the root alone, so all corners of one plant move together while neighbours differ.
// A root at x 1, z 1 gives 0.40, which is 102/255; floor keeps negative positions in range too, so
// -0.23 becomes 0.77 before rounding.
float SwayPhase(Vec3 root) {
    const float p = 0.23f * root.x + 0.17f * root.z;
    // In steps of 1/255, so the byte a corner carries holds it exactly.
    return std::round((p - std::floor(p)) * 255.0f) / 255.0f;
}

// The two waves repeat after 4 and 3 time units, so the whole motion repeats after 12, and time
// may only be wrapped at a multiple of that without a jump. With a weight up to 1, neither x nor z
// moves further than SWAY_AMPLITUDE and y stays put; the culling margins below rely on this.
Vec3 SwayOffset(float weight, float phase, float time) {
    constexpr float TAU = 2.0f * PI;
    const float a = TAU * (time / 4.0f + phase), b = TAU * (time / 3.0f + phase) + 1.0f;
    return Vec3{std::sin(a), 0.0f, 0.5f * std::sin(b)} * (weight * SWAY_AMPLITUDE);
}

// Wraps while still in double, because a large time narrowed to float first would lose the
// fractions that make the motion smooth. fmod keeps the sign of its input, so a negative time is
// shifted up by one cycle.
float SwayTime(double seconds) {
    const double t = std::fmod(seconds, static_cast<double>(SWAY_CYCLE));
    return static_cast<float>(t < 0 ? t + SWAY_CYCLE : t);
}

void AppendWorldMesh(std::vector<WorldVertex>& vertices, std::vector<std::uint16_t>& indices, std::size_t vertexBase,
                     const Mesh& mesh, const Mat4& model, Color color, bool unlit, const Sway& sway) {
    // Normals turn by the inverse transpose, so they stay square to faces under uneven scale.
    const Mat4 inv = model.InverseAffine();
    const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    const std::uint8_t phase = sway.strength > 0 ? Byte(SwayPhase(sway.root)) : 0;
    // Indices count from vertexBase, not from the start of the buffer: with 100 vertices stored
    // and a base of 60, this mesh starts at 40. They are 16-bit, so callers must limit how many
    // vertices share one base.
    const auto offset = static_cast<std::uint16_t>(vertices.size() - vertexBase);
    for (const MeshVertex& v : mesh.vertices) {
        WorldVertex w;
        w.position = model.MultiplyPoint(v.position);
        // Reads the inverse down its columns, which multiplies by its transpose without building
        // it.
        const Vec3 n{inv.at(0, 0) * v.normal.x + inv.at(1, 0) * v.normal.y + inv.at(2, 0) * v.normal.z,
                     inv.at(0, 1) * v.normal.x + inv.at(1, 1) * v.normal.y + inv.at(2, 1) * v.normal.z,
                     inv.at(0, 2) * v.normal.x + inv.at(1, 2) * v.normal.y + inv.at(2, 2) * v.normal.z};
        w.normal = n.Normalized();
        std::memcpy(w.color, rgba, sizeof rgba);
        w.unlit = unlit ? 1.0f : 0.0f;
        if (sway.strength > 0) {
            // Height is taken in world space after placement, so a scaled or tilted plant bends by
            // how far each corner really stands above the root.
            w.sway[0] = Byte(SwayWeight(w.position.y - sway.root.y, sway.strength));
            w.sway[1] = phase;
        }
        vertices.push_back(w);
    }
    for (std::uint16_t i : mesh.indices) indices.push_back(static_cast<std::uint16_t>(offset + i));
}

// Works on clip coordinates before the divide by w, so corners behind the camera need no special
// case. The answer errs towards visible: a box near a corner of the view can lie outside without
// all its corners sharing one plane.
bool BoxInView(const Mat4& m, Vec3 lo, Vec3 hi) {
    // Outside only when every corner is beyond the same clip plane.
    unsigned all = 0x3F;
    for (int i = 0; i < 8; ++i) {
        const float x = i & 1 ? hi.x : lo.x, y = i & 2 ? hi.y : lo.y, z = i & 4 ? hi.z : lo.z;
        const float cx = m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 2) * z + m.at(0, 3);
        const float cy = m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 2) * z + m.at(1, 3);
        const float cz = m.at(2, 0) * x + m.at(2, 1) * y + m.at(2, 2) * z + m.at(2, 3);
        const float cw = m.at(3, 0) * x + m.at(3, 1) * y + m.at(3, 2) * z + m.at(3, 3);
        const unsigned out = (cx < -cw ? 1u : 0u) | (cx > cw ? 2u : 0u) | (cy < -cw ? 4u : 0u) | (cy > cw ? 8u : 0u) |
                             (cz < -cw ? 16u : 0u) | (cz > cw ? 32u : 0u);
        all &= out;
        if (!all) return true;
    }
    return all == 0;
}

namespace {
// The world-space box around a mesh placed by `model`.
void WorldBounds(const Mesh& mesh, const Mat4& model, Vec3& lo, Vec3& hi) {
    // Starts inside out, so the first corner sets both ends.
    lo = {1e30f, 1e30f, 1e30f};
    hi = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x, i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                         i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
        const Vec3 w = model.MultiplyPoint(local);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
}

// With an orthographic `viewProj` (the same w everywhere) a triangle's winding on screen is
// the sign of its normal (the cross of its edges) along the cross of the x and y rows:
// positive is anticlockwise, a back face. Zero for a perspective view, where it depends on
// where the triangle is too.
Vec3 BackFacing(const Mat4& m) {
    // The bottom row must be 0 0 0 w with a positive w. The zero vector returned otherwise also
    // tells Rebuild to trim nothing.
    if (m.at(3, 0) != 0 || m.at(3, 1) != 0 || m.at(3, 2) != 0 || m.at(3, 3) <= 0) return {};
    const Vec3 n = Cross({m.at(0, 0), m.at(0, 1), m.at(0, 2)}, {m.at(1, 0), m.at(1, 1), m.at(1, 2)});
    return n.Length() > 0 ? n * (1.0f / n.Length()) : Vec3{};
}

// A triangle is left out when its normal is this far (cosine) past edge-on towards the back,
// and the chunks are trimmed again when the view turns by more than MAX_TURN radians, so a
// trimmed triangle stays a back face until then.
constexpr float BACK_FACE_MARGIN = 0.05f;
// Must stay below BACK_FACE_MARGIN: turning by 0.04 radians changes a normal's cosine by at most
// about 0.04, which cannot use up the 0.05 margin.
constexpr float MAX_TURN = 0.04f;
// Marks a corner not yet mapped in Rebuild, so no real corner may get this index.
constexpr std::uint16_t NO_CORNER = 0xFFFF;

// Floor, not truncation, so that -0.5 of a cell lands in cell -1; truncating would put it in cell
// 0 and make that patch twice as wide.
int CellOf(float v) {
    return static_cast<int>(std::floor(v / WorldBatcher::CELL_SIZE));
}
}  // namespace

// Faces turned away from the light get the ambient part only. With ambient 0.3, light 0.7 and d
// 0.5 a channel is scaled by 0.65. The result may exceed 1; Byte clamps it when a chunk stores it.
Color LitColor(const WorldLight& light, Vec3 normal, Color color, bool unlit) {
    if (unlit) return color;
    const float d = std::max(Dot(normal, light.direction * -1.0f), 0.0f);
    return {color.r * (light.ambient.r + light.color.r * d), color.g * (light.ambient.g + light.color.g * d),
            color.b * (light.ambient.b + light.color.b * d), color.a};
}

MeshInstance MakeInstance(const Mat4& model, Color color, bool unlit, const Sway& sway) {
    MeshInstance inst;
    // Three rows are enough because the bottom row of an affine matrix is fixed.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) inst.row[r][c] = model.at(r, c);
    inst.color[0] = Byte(color.r);
    inst.color[1] = Byte(color.g);
    inst.color[2] = Byte(color.b);
    inst.color[3] = Byte(color.a);
    inst.unlit = unlit ? 1.0f : 0.0f;
    // An instance shares its mesh's corners, so it carries the root height, phase and strength
    // from which a weight per corner can be worked out, where AppendWorldMesh stores the finished
    // weight.
    if (sway.strength > 0) {
        inst.sway[0] = sway.root.y;
        inst.sway[1] = SwayPhase(sway.root);
        inst.sway[2] = Clamp01(sway.strength);
    }
    return inst;
}

void WorldBatcher::SetLight(const WorldLight& light) {
    if (light == m_light) return;
    m_light = light;
    // Chunks hold lit colours, so they must be built again; moving meshes carry their unlit colour
    // and need nothing here.
    for (WorldChunk& chunk : m_chunks)
        if (!chunk.members.empty()) chunk.dirty = true;
}

void WorldBatcher::Clear() {
    *this = WorldBatcher{};
}

// Expects an entry that is in no chunk and already holds its current shape, level and model, since
// the corner count and patch are read from them.
void WorldBatcher::Settle(std::uint64_t id, Tracked& t) {
    const std::size_t corners = PrimitiveMesh(t.shape, t.lod).vertices.size();
    // The mesh's origin picks the patch, not its bounds, so a large mesh may reach over the edge;
    // visibility uses the chunk's real bounds instead.
    const int cellX = CellOf(t.model.m[12]), cellZ = CellOf(t.model.m[14]);
    int slot = -1, empty = -1;
    // The first chunk of its patch with room, so chunks fill up before new ones open.
    for (std::size_t i = 0; i < m_chunks.size() && slot < 0; ++i) {
        const WorldChunk& c = m_chunks[i];
        if (c.members.empty()) {
            if (empty < 0) empty = static_cast<int>(i);
        } else if (c.cellX == cellX && c.cellZ == cellZ && c.corners + corners <= MAX_CHUNK_VERTICES) {
            slot = static_cast<int>(i);
        }
    }
    if (slot < 0) slot = empty;
    if (slot < 0) {
        slot = static_cast<int>(m_chunks.size());
        // Growing the vector may move the chunks, which is why entries keep an index and the
        // reference is taken only afterwards.
        m_chunks.emplace_back();
    }
    WorldChunk& chunk = m_chunks[static_cast<std::size_t>(slot)];
    if (chunk.members.empty()) {
        chunk.cellX = cellX;
        chunk.cellZ = cellZ;
    }
    chunk.members.push_back(id);
    chunk.corners += corners;
    chunk.dirty = true;
    t.chunk = slot;
}

// Call this before changing the entry's shape or level: the corners subtracted must be the ones
// Settle or ChangeLevel counted.
void WorldBatcher::Unsettle(std::uint64_t id, Tracked& t) {
    if (t.chunk < 0) return;
    WorldChunk& chunk = m_chunks[static_cast<std::size_t>(t.chunk)];
    chunk.members.erase(std::find(chunk.members.begin(), chunk.members.end(), id));
    chunk.corners -= PrimitiveMesh(t.shape, t.lod).vertices.size();
    // Set even when the last member leaves, so that Rebuild empties the old geometry and the chunk
    // stops being drawn.
    chunk.dirty = true;
    t.chunk = -1;
}

// Swaps the level in place without touching changedAt, so a settled mesh stays settled as the
// camera zooms. A chunk of 1000 corners whose member goes from 100 to 300 is checked at 1200.
void WorldBatcher::ChangeLevel(std::uint64_t id, Tracked& t, int lod) {
    if (t.chunk < 0) {
        t.lod = lod;
        return;
    }
    WorldChunk& chunk = m_chunks[static_cast<std::size_t>(t.chunk)];
    const std::size_t corners = chunk.corners - PrimitiveMesh(t.shape, t.lod).vertices.size() +
                                PrimitiveMesh(t.shape, lod).vertices.size();
    if (corners > MAX_CHUNK_VERTICES) {
        // Finer, it no longer fits: into another chunk of its patch.
        Unsettle(id, t);
        // Has to sit between the two calls: Unsettle takes off the old level's corners and Settle
        // adds the new level's.
        t.lod = lod;
        Settle(id, t);
        return;
    }
    chunk.corners = corners;
    chunk.dirty = true;
    t.lod = lod;
}

void WorldBatcher::Rebuild(WorldChunk& chunk) {
    chunk.vertices.clear();
    chunk.indices.clear();
    chunk.vertices.reserve(chunk.corners);
    m_unlitScratch.clear();
    for (std::uint64_t id : chunk.members) {
        const Tracked& t = m_tracked.at(id);
        const std::size_t first = m_unlitScratch.size();
        // Base 0 fits because the scratch was cleared for this chunk and chunk.vertices is filled
        // in the same order, so the indices address both.
        AppendWorldMesh(m_unlitScratch, chunk.indices, 0, PrimitiveMesh(t.shape, t.lod), t.model, t.color, t.unlit,
                        t.sway);
        // Lit from the mesh's own colour, not its rounded bytes, as a per-mesh draw lights it.
        for (std::size_t i = first; i < m_unlitScratch.size(); ++i) {
            const WorldVertex& w = m_unlitScratch[i];
            const Color c = LitColor(m_light, w.normal, t.color, t.unlit);
            chunk.vertices.push_back(
                {w.position, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {w.sway[0], w.sway[1], 0, 0}});
        }
    }
    if (m_backFacing != Vec3{}) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i + 2 < chunk.indices.size(); i += 3) {
            const Vec3 a = chunk.vertices[chunk.indices[i]].position, b = chunk.vertices[chunk.indices[i + 1]].position,
                       c = chunk.vertices[chunk.indices[i + 2]].position;
            const Vec3 n = Cross(b - a, c - a);
            // The normal is not unit length, so the margin is scaled by its length instead. A
            // triangle of no area compares 0 > 0 and is kept.
            if (Dot(n, m_backFacing) > BACK_FACE_MARGIN * n.Length()) continue;
            for (std::size_t k = 0; k < 3; ++k) chunk.indices[kept++] = chunk.indices[i + k];
        }
        chunk.indices.resize(kept);
    }
    // Corners only left-out triangles used go, and corners equal in place, lit colour and sway
    // (where faces meet that the light does not reach, unlit meshes' rims) are shared:
    // nothing uploads, shades or counts them twice.
    m_remap.assign(chunk.vertices.size(), NO_CORNER);
    m_corners.clear();
    m_sharedCorners.clear();
    for (std::uint16_t& i : chunk.indices) {
        // Each old corner is looked up once, on first use; corners that no remaining triangle
        // names are not reached and so drop out.
        if (m_remap[i] == NO_CORNER) {
            const LitVertex& v = chunk.vertices[i];
            CornerKey key;
            std::memcpy(key.bytes, &v.position, sizeof v.position);
            std::memcpy(key.bytes + sizeof v.position, v.color, sizeof v.color);
            std::memcpy(key.bytes + sizeof v.position + sizeof v.color, v.sway, sizeof v.sway);
            const auto [it, added] = m_sharedCorners.try_emplace(key, static_cast<std::uint16_t>(m_corners.size()));
            if (added) m_corners.push_back(v);
            m_remap[i] = it->second;
        }
        i = m_remap[i];
    }
    // Swapping keeps both allocations for later rebuilds. chunk.corners still counts the members'
    // full meshes, so the room check holds when trimmed triangles return after a turn.
    chunk.vertices.swap(m_corners);
    chunk.boundsMin = {1e30f, 1e30f, 1e30f};
    chunk.boundsMax = {-1e30f, -1e30f, -1e30f};
    for (const LitVertex& v : chunk.vertices) {
        // A swaying corner may be drawn up to its sway away from where it is stored.
        const float reach = v.sway[0] ? SWAY_AMPLITUDE : 0.0f;
        const Vec3 lo = v.position - Vec3{reach, 0, reach}, hi = v.position + Vec3{reach, 0, reach};
        chunk.boundsMin = {std::min(chunk.boundsMin.x, lo.x), std::min(chunk.boundsMin.y, lo.y),
                           std::min(chunk.boundsMin.z, lo.z)};
        chunk.boundsMax = {std::max(chunk.boundsMax.x, hi.x), std::max(chunk.boundsMax.y, hi.y),
                           std::max(chunk.boundsMax.z, hi.z)};
    }
    // Every rebuild takes a new number, so a changed version shows that the chunk's geometry was
    // built again.
    chunk.version = m_nextVersion++;
    chunk.dirty = false;
    ++m_rebuilt;
}

// m_movingDraws keeps pointers into `meshes`, so that vector must stay unchanged while they are in
// use.
void WorldBatcher::Plan(const std::vector<MeshDraw>& meshes, Moving moving, std::int64_t frame, const Mat4& viewProj) {
    ++m_plan;
    m_settled = m_moving = m_rebuilt = m_culled = 0;
    m_movingDraws.clear();
    for (const MeshDraw& m : meshes) {
        if (m.id == 0) {
            m_movingDraws.push_back(&m);
            continue;
        }
        auto [it, added] = m_tracked.try_emplace(m.id);
        Tracked& t = it->second;
        // Level is left out on purpose, as a change of level alone must not unsettle a mesh. An id
        // met twice in one plan fails the seen test the second time, so it leaves its chunk and
        // its wait starts again.
        const bool same = !added && t.seen + 1 == m_plan && t.shape == m.shape && t.unlit == m.unlit &&
                          SameColor(t.color, m.color) && SameMatrix(t.model, m.model) && t.sway == m.sway;
        if (same && t.lod != m.lod) ChangeLevel(m.id, t, m.lod);
        if (!same) {
            Unsettle(m.id, t);
            t.shape = m.shape;
            t.lod = m.lod;
            t.model = m.model;
            t.color = m.color;
            t.unlit = m.unlit;
            t.sway = m.sway;
            t.changedAt = frame;
        }
        t.seen = m_plan;
        // The wait keeps a mesh that moves often from forcing a chunk rebuild each time: one last
        // changed at frame 100 joins a chunk no earlier than frame 100 + SETTLE_FRAMES.
        if (t.chunk < 0 && frame - t.changedAt >= SETTLE_FRAMES) Settle(m.id, t);
        if (t.chunk >= 0)
            ++m_settled;
        else
            m_movingDraws.push_back(&m);
    }
    // Meshes not drawn this frame (destroyed, hidden, out of this view) leave their chunks.
    for (auto it = m_tracked.begin(); it != m_tracked.end();) {
        if (it->second.seen == m_plan) {
            ++it;
            continue;
        }
        // Must precede the erase, because Rebuild looks up each member in m_tracked with at(),
        // which throws for a missing id.
        Unsettle(it->first, it->second);
        it = m_tracked.erase(it);
    }
    const Vec3 backFacing = BackFacing(viewProj);
    // Both are unit vectors or zero. Switching to or from a perspective view makes the dot product
    // 0, which passes as a large turn and rebuilds the chunks.
    if (backFacing != m_backFacing && !(Dot(backFacing, m_backFacing) > std::cos(MAX_TURN))) {
        m_backFacing = backFacing;
        for (WorldChunk& chunk : m_chunks)
            if (!chunk.members.empty()) chunk.dirty = true;
    }
    for (WorldChunk& chunk : m_chunks) {
        if (chunk.dirty) Rebuild(chunk);
        // The index test comes first because an empty chunk's bounds are still inside out.
        chunk.visible = !chunk.indices.empty() && BoxInView(viewProj, chunk.boundsMin, chunk.boundsMax);
        if (!chunk.visible) m_culled += static_cast<int>(chunk.members.size());
    }

    // Moving meshes in view, grouped by shape and level, keeping their order within a group.
    m_moving = static_cast<int>(m_movingDraws.size());
    const auto outside = [&](const MeshDraw* m) {
        Vec3 lo, hi;
        WorldBounds(PrimitiveMesh(m->shape, m->lod), m->model, lo, hi);
        const float reach = m->sway.strength > 0 ? SWAY_AMPLITUDE : 0.0f;
        return !BoxInView(viewProj, lo - Vec3{reach, 0, reach}, hi + Vec3{reach, 0, reach});
    };
    const auto kept = std::remove_if(m_movingDraws.begin(), m_movingDraws.end(), outside);
    // These meshes were already counted in m_moving, so the two counters overlap.
    m_culled += static_cast<int>(m_movingDraws.end() - kept);
    m_movingDraws.erase(kept, m_movingDraws.end());
    std::stable_sort(m_movingDraws.begin(), m_movingDraws.end(), [](const MeshDraw* a, const MeshDraw* b) {
        return a->shape != b->shape ? a->shape < b->shape : a->lod < b->lod;
    });
    m_instances.clear();
    m_runs.clear();
    m_streamVertices.clear();
    m_streamIndices.clear();
    m_streamRanges.clear();
    for (const MeshDraw* m : m_movingDraws) {
        // The sort puts equal shapes and levels side by side, so one pass finds the runs: A A B
        // gives A from 0 with 2 and B from 2 with 1.
        if (m_runs.empty() || m_runs.back().shape != m->shape || m_runs.back().lod != m->lod)
            m_runs.push_back({m->shape, m->lod, static_cast<std::uint32_t>(m_instances.size()), 0});
        ++m_runs.back().count;
        if (moving == Moving::Instances) {
            m_instances.push_back(MakeInstance(m->model, m->color, m->unlit, m->sway));
            continue;
        }
        const Mesh& mesh = PrimitiveMesh(m->shape, m->lod);
        // A new range opens before the limit is passed, which keeps indices counted from its first
        // vertex small enough for 16 bits.
        if (m_streamRanges.empty() || m_streamRanges.back().vertexCount + mesh.vertices.size() > MAX_CHUNK_VERTICES) {
            m_streamRanges.push_back({static_cast<std::uint32_t>(m_streamVertices.size()), 0,
                                      static_cast<std::uint32_t>(m_streamIndices.size()), 0});
        }
        StreamRange& range = m_streamRanges.back();
        AppendWorldMesh(m_streamVertices, m_streamIndices, range.firstVertex, mesh, m->model, m->color, m->unlit,
                        m->sway);
        range.vertexCount = static_cast<std::uint32_t>(m_streamVertices.size() - range.firstVertex);
        range.indexCount = static_cast<std::uint32_t>(m_streamIndices.size() - range.firstIndex);
    }
    // Runs point into m_instances, which stays empty when streaming, so none may be left over.
    if (moving == Moving::Stream) m_runs.clear();
}

}  // namespace engine
