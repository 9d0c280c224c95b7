// Few draws for many meshes: one camera view's meshes sorted into what stays put and what
// moves, so a backend draws the whole estate in a handful of calls.
//
// - Settled meshes: a mesh (known by its id) that has kept its shape,
//   placement and colour for SETTLE_FRAMES game frames is transformed to world space once, and
//   lit once, into a static chunk shared with other settled meshes: its corners carry their
//   final colour (the light and ambient of SetLight, or the colour as it is when unlit), so
//   a backend draws them with no lighting work per corner. A chunk is drawn in one call and
//   rebuilt (and uploaded again) only when one of its meshes changes or goes, a new one
//   settles into it, or the light changes. A settled mesh that only changes its level of
//   detail (the zoom crossed a band) stays settled: its chunk is rebuilt at the new level.
//   The ground, roads, buildings and vines settle while the loading screen shows. Under an
//   orthographic view (the game's camera) a chunk also leaves out the triangles turned away
//   from the view, which a backend culling back faces (clockwise is the front on screen)
//   would drop anyway, so they cost it nothing; turning the view rebuilds the chunks, moving
//   or zooming it does not. A chunk keeps only the corners its triangles use, and corners
//   alike in place, lit colour and sway once.
// - Moving meshes (and meshes without an id): grouped by shape and level of detail, in their
//   frame order within a group. A backend that can instance draws each group as instances of
//   the shape's mesh (MeshInstance, one call per group); otherwise they are streamed:
//   transformed on the CPU into one buffer for the frame, drawn in one call per range.
//
// Settled meshes share a chunk with their neighbours (by CELL_SIZE cells of the ground), so
// a chunk covers one patch of the estate; chunks and moving meshes wholly outside the view
// are left out of the frame (culled), which spares the GPU their corners.
// Plants sway without unsettling anything: a mesh marked to sway (a vine's trunk, leaves and
// bunches, marked by the view that owns them) carries, in every corner of its chunk or
// stream, how far that corner sways (SwayWeight: nothing at the plant's root, growing with
// the height above it) and its plant's phase; a backend moves the corner sideways on the GPU
// by SwayOffset at the frame's sway time. So a swaying chunk stays settled and is never
// rebuilt for it: only the time changes from frame to frame. Instances and the per-mesh
// reference draw get the plant's root, phase and strength and work out the same weight per
// corner, so every draw path gives the same picture at any time.
// Chunks and stream ranges use 16-bit indices (what OpenGL ES 2 and WebGL 1 have without an
// extension), so each holds at most MAX_CHUNK_VERTICES corners. Meshes are opaque and
// depth-tested, so the order between chunks and groups does not change the picture.
// The batcher is plain CPU work: the null renderer runs it too, so the counters of a
// headless run are the draws a window would make.
#pragma once

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MeshDraw;

// How a plant sways in the wind. A swaying mesh bends about its plant's root: each corner
// moves sideways by SwayOffset(SwayWeight(its height above the root, strength), phase, time).
struct Sway {
    float strength = 0;  // 0: stands still; 1: sways fully
    Vec3 root;           // world-space foot of the plant: it sways not at all there
    bool operator==(const Sway&) const = default;
};
// World units the top of a fully swaying plant moves at most.
constexpr float SWAY_AMPLITUDE = 0.055f;
// Height above the root (world units) from which a corner sways fully.
constexpr float SWAY_HEIGHT = 1.0f;
// Seconds after which the sway repeats exactly (its two rhythms, of 4 and 3 seconds, meet
// again), so a frame's sway time is the game time wrapped to it and keeps its precision.
constexpr float SWAY_CYCLE = 12.0f;
// How far a corner `height` above its root sways (0 to 1): growing with the square of the
// height, as a stem bends, up to `strength` at SWAY_HEIGHT.
float SwayWeight(float height, float strength);
// A plant's phase (0 to 1 of a turn, in steps of 1/255) from where its root stands:
// neighbours differ, so the field moves like a wave of wind instead of in step.
float SwayPhase(Vec3 root);
// The sideways move of a corner of weight `weight` of a plant of phase `phase` at sway time
// `time` (seconds, 0 to SWAY_CYCLE); the shaders compute the same.
Vec3 SwayOffset(float weight, float phase, float time);
// The sway time of game time `seconds`.
float SwayTime(double seconds);

// A corner of merged or streamed world geometry: world space, its mesh's colour baked in.
struct WorldVertex {
    Vec3 position;
    Vec3 normal;                 // unit length, world space
    std::uint8_t color[4] = {};  // RGBA, 0-255
    float unlit = 0;             // 1: the colour as it is; 0: lit by the light and ambient
    std::uint8_t sway[4] = {};   // its sway weight and its plant's phase, 0-255 for 0-1; two spare
};

// A corner of a static chunk: world space, its colour already lit.
struct LitVertex {
    Vec3 position;
    std::uint8_t color[4] = {};  // RGBA, 0-255
    std::uint8_t sway[4] = {};   // as WorldVertex::sway
};

// The light chunks are lit by: one directional light and ambient, as a frame has them.
struct WorldLight {
    Vec3 direction{0, -1, 0};  // unit vector along which light travels
    Color color = Color::White();
    Color ambient = Color::Black();
    bool operator==(const WorldLight&) const = default;
};

// One instance of a shape's mesh: the rows of its affine model matrix and its colour.
struct MeshInstance {
    float row[3][4] = {};        // row r of the model matrix (x, y, z), translation in [r][3]
    std::uint8_t color[4] = {};  // RGBA, 0-255
    float unlit = 0;
    float sway[3] = {};  // its plant's root height, phase and sway strength
};

struct WorldChunk {
    std::vector<LitVertex> vertices;
    std::vector<std::uint16_t> indices;
    // Changes whenever the contents do, so a backend knows when to upload them again.
    std::uint64_t version = 0;
    // Ids of the settled meshes in it, in the order they settled.
    std::vector<std::uint64_t> members;
    std::size_t corners = 0;  // sum of the members' corner counts
    bool dirty = false;
    int cellX = 0, cellZ = 0;   // the patch of ground its members stand on
    Vec3 boundsMin, boundsMax;  // of its corners, in world space
    bool visible = false;       // some of it is inside the view of the last Plan
};

// A group of moving meshes of one shape and level: `count` instances from `first`.
struct InstanceRun {
    PrimitiveShape shape = PrimitiveShape::Box;
    int lod = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// One draw of the stream: indices relative to its own first vertex.
struct StreamRange {
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

class WorldBatcher {
public:
    // Game frames a mesh must stay unchanged before it settles into a chunk.
    static constexpr std::int64_t SETTLE_FRAMES = 60;
    // Corners per chunk or stream range (16-bit indices), kept well below 65,536 so that
    // a chunk rebuilt when one of its meshes moves is a small piece of work.
    static constexpr std::size_t MAX_CHUNK_VERTICES = 16384;
    // Width of the square patches of ground (world units) that settled meshes are grouped by.
    static constexpr float CELL_SIZE = 8.0f;

    enum class Moving { Instances, Stream };

    // Sorts the view's meshes of game frame `frame`, seen through `viewProj`; `moving` says
    // how the moving ones will be drawn (instances, or a stream built here). A mesh counts as
    // unchanged when it is as it was in the previous Plan, so frames drawn seldom (a headless
    // run drawing only on request) settle what stayed put between the two draws.
    void Plan(const std::vector<MeshDraw>& meshes, Moving moving, std::int64_t frame, const Mat4& viewProj);
    // The light the chunks are lit by; a light unlike the last one rebuilds every chunk in
    // the next Plan (the game's sun stays put, so that is once).
    void SetLight(const WorldLight& light);
    // Forgets every mesh and chunk (a backend lost its buffers, or tests).
    void Clear();

    // Chunk slots keep their index for their life; empty and invisible ones draw nothing.
    const std::vector<WorldChunk>& Chunks() const { return m_chunks; }
    const std::vector<MeshInstance>& Instances() const { return m_instances; }
    const std::vector<InstanceRun>& Runs() const { return m_runs; }
    const std::vector<WorldVertex>& StreamVertices() const { return m_streamVertices; }
    const std::vector<std::uint16_t>& StreamIndices() const { return m_streamIndices; }
    const std::vector<StreamRange>& StreamRanges() const { return m_streamRanges; }
    int SettledMeshes() const { return m_settled; }
    int MovingMeshes() const { return m_moving; }
    // Chunks rebuilt by the last Plan.
    int RebuiltChunks() const { return m_rebuilt; }
    // Meshes left out of the last Plan's draws because they are outside the view.
    int CulledMeshes() const { return m_culled; }

private:
    struct Tracked {
        PrimitiveShape shape = PrimitiveShape::Box;
        int lod = 0;
        Mat4 model;
        Color color;
        bool unlit = false;
        Sway sway;
        std::int64_t changedAt = 0;  // game frame it last changed in (or appeared)
        int chunk = -1;              // slot of its chunk while settled
        std::uint64_t seen = 0;      // last Plan it was drawn in
    };
    void Settle(std::uint64_t id, Tracked& t);
    void Unsettle(std::uint64_t id, Tracked& t);
    void ChangeLevel(std::uint64_t id, Tracked& t, int lod);
    void Rebuild(WorldChunk& chunk);

    std::unordered_map<std::uint64_t, Tracked> m_tracked;
    std::vector<WorldChunk> m_chunks;
    WorldLight m_light;
    Vec3 m_backFacing;                        // the view's back-face direction the chunks were trimmed for (zero: none)
    std::vector<WorldVertex> m_unlitScratch;  // a chunk's corners before they are lit
    struct CornerKey {
        unsigned char bytes[sizeof(Vec3) + 8];  // place, lit colour and sway
        bool operator==(const CornerKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    struct CornerHash {
        std::size_t operator()(const CornerKey& k) const {
            std::uint64_t h = 1469598103934665603ull;  // FNV-1a
            for (unsigned char b : k.bytes) h = (h ^ b) * 1099511628211ull;
            return static_cast<std::size_t>(h);
        }
    };
    std::vector<std::uint16_t> m_remap;  // a chunk's corners after it is trimmed and shared, by their index before
    std::vector<LitVertex> m_corners;
    std::unordered_map<CornerKey, std::uint16_t, CornerHash> m_sharedCorners;
    std::vector<const MeshDraw*> m_movingDraws;
    std::vector<MeshInstance> m_instances;
    std::vector<InstanceRun> m_runs;
    std::vector<WorldVertex> m_streamVertices;
    std::vector<std::uint16_t> m_streamIndices;
    std::vector<StreamRange> m_streamRanges;
    std::uint64_t m_plan = 0;
    std::uint64_t m_nextVersion = 1;
    int m_settled = 0, m_moving = 0, m_rebuilt = 0, m_culled = 0;
};

// Whether any of the box from `lo` to `hi` (world space) is inside the clip volume of `viewProj`.
bool BoxInView(const Mat4& viewProj, Vec3 lo, Vec3 hi);

// Appends `mesh` at `model` with `color` (and `sway`) to world-space geometry; the indices
// are relative to `vertexBase` (the first vertex of the range they belong to).
void AppendWorldMesh(std::vector<WorldVertex>& vertices, std::vector<std::uint16_t>& indices, std::size_t vertexBase,
                     const Mesh& mesh, const Mat4& model, Color color, bool unlit, const Sway& sway = {});
// The colour of a corner facing `normal` (world space) of a mesh of `color` under `light`:
// ambient plus the light by the cosine of its angle, or `color` as it is when `unlit`.
Color LitColor(const WorldLight& light, Vec3 normal, Color color, bool unlit);
// The instance of a mesh at `model` with `color` (and `sway`).
MeshInstance MakeInstance(const Mat4& model, Color color, bool unlit, const Sway& sway = {});

}  // namespace engine
