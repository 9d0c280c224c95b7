// The OpenGL ES 2.0 backend of the window player. It uses only what WebGL 1 also has
// (GLSL ES 1.00, 16-bit indexed triangles, clamped non-mipmapped textures of any size,
// premultiplied alpha), so the same code serves a browser build; instancing is used only
// where the context offers it (OpenGL ES 3, or the ANGLE/EXT instanced-arrays extension
// that WebGL 1 has), and the streamed path always works without it.
// A GL context must be current on the calling thread (made by the platform's Window) for
// its whole life.
//
// One frame is a few passes, each with its state set in one place (ApplyPass):
//   world    per view: the static chunks of settled meshes (lit when they were built, so
//            their corners only need placing on screen, and bending with the wind where
//            they belong to a swaying plant), then the moving meshes (instanced per shape
//            and level, or streamed in one buffer) lit per corner, all depth-tested
//   shadows  per view: every blob shadow as a ground quad in one blended draw, depth-tested
//            against the world but writing no depth, its darkness fading out to its rim
//   effects  per view: the particles as camera-facing quads in one blended draw
//   ui       the widget quads from one texture atlas (glyphs, icons, panels) in as few
//            draws as there are atlas pages in a row
// DrawPath::PerMesh keeps the plain path (one draw and a set of uniforms per mesh, the
// same meshes and levels of detail): the reference the batched picture is compared with.
// It sways the plants too, from uniforms, with the same sway time, weights and phases as the
// chunks, instances and stream, and draws the same shadows, so every path gives the same
// picture at any time, not only where the sway is at rest.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

enum class DrawPath {
    Instanced,  // moving meshes as instances (falls back to Streamed without instancing)
    Streamed,   // moving meshes transformed on the CPU into one buffer a frame
    PerMesh,    // every mesh its own draw with its own uniforms: the reference picture
};

class GlesRenderer final : public Renderer {
public:
    // Looks up a GL entry point by name (nullptr when missing), for the optional extensions.
    using ProcLoader = std::function<void*(const char*)>;

    // `loader` finds the instancing entry points; without one the renderer streams.
    explicit GlesRenderer(ProcLoader loader = nullptr);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Whether the shaders compiled and linked (false: every frame only clears).
    bool Ready() const { return m_ready; }
    // Whether the context can draw instances (OpenGL ES 3 or an instanced-arrays extension).
    bool CanInstance() const;
    void SetDrawPath(DrawPath path) { m_path = path; }
    // The path frames are drawn with (Instanced only when the context can instance).
    DrawPath ActiveDrawPath() const;

    void Draw(const FrameDesc& frame) override;
    // Draws the last frame again and reads it back, so it works between frames too.
    std::optional<Bitmap> ReadFrame() override;
    const char* Name() const override { return "gles2"; }

    // The GL objects, the atlas and the state cache (defined beside the passes that use them).
    struct Gl;

private:
    std::unique_ptr<Gl> m_gl;
    FrameDesc m_last;
    DrawPath m_path = DrawPath::Instanced;
    bool m_ready = false;
};

}  // namespace engine
