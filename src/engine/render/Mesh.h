// Primitive meshes for world objects: box, cylinder, sphere, cone, plane and quad, built
// once on the CPU as indexed triangle lists with normals (corners shared by neighbouring
// triangles are stored once, so a renderer shades each once). Round shapes come in levels
// of detail: a small sphere on screen needs far fewer corners than a large one, and the
// renderer picks the level from the size it is seen at (LodForPixels). MeshRenderer names
// a shape; the GL renderer uploads each shape and level once.
#pragma once

#include <cstdint>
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
    std::vector<MeshVertex> vertices;    // each corner once
    std::vector<std::uint16_t> indices;  // three per triangle (a, b, c); Cross(b - a, c - a) points outward
    Vec3 boundsMin;
    Vec3 boundsMax;
};

// Levels of detail per shape: 0 is the full mesh, higher levels have fewer segments.
// Shapes without round parts have the same mesh at every level.
constexpr int MESH_LOD_COUNT = 4;

// The level of detail for `shape` seen `pixels` across on screen (its largest extent).
int LodForPixels(PrimitiveShape shape, float pixels);

// The pixels per world unit a camera's levels of detail are chosen at. A pinch changes the
// zoom a little every frame; choosing levels from the exact zoom would change some mesh's
// level (and rebuild its static chunk) in nearly every frame of it. So the zoom is taken in
// bands of a quarter octave, levels are chosen at the top of the band (as fine as the exact
// size needs, or finer), and the band changes only once the zoom is a sixteenth of an octave
// past its edge, so a zoom that wavers on an edge does not flip levels to and fro.
class LodZoom {
public:
    static constexpr float BANDS_PER_OCTAVE = 4.0f;
    static constexpr float HYSTERESIS = 0.25f;  // of a band

    // The pixels per unit to choose levels at, for a camera now seeing `pixelsPerUnit`.
    float PixelsPerUnit(float pixelsPerUnit);
    // The present band (bands are numbered from 1 pixel per unit upwards).
    int Band() const { return m_band; }

private:
    bool m_started = false;
    int m_band = 0;
};

// The shared mesh of a shape at a level of detail (built on first use, never freed); an
// unknown shape gives the box, an out-of-range level the nearest one.
const Mesh& PrimitiveMesh(PrimitiveShape shape, int lod = 0);

}  // namespace engine
