// The OpenGL ES 2.0 backend of the window player. It uses only what WebGL 1 also has
// (GLSL ES 1.00, vertex buffers drawn as plain triangle arrays, clamped non-mipmapped
// textures of any size, premultiplied alpha), so the same code serves a browser build.
// A GL context must be current on the calling thread (made by the platform's Window) for
// its whole life.
#pragma once

#include <map>
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class GlesRenderer final : public Renderer {
public:
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Whether the shaders compiled and linked (false: every frame only clears).
    bool Ready() const { return m_ready; }
    void Draw(const FrameDesc& frame) override;
    // Draws the last frame again and reads it back, so it works between frames too.
    std::optional<Bitmap> ReadFrame() override;
    const char* Name() const override { return "gles2"; }

private:
    struct Gl;
    void DrawWorld(const FrameDesc& frame);
    void DrawUi(const FrameDesc& frame);
    unsigned TextureFor(TextureHandle handle);

    std::unique_ptr<Gl> m_gl;
    std::map<TextureHandle, unsigned> m_textures;
    FrameDesc m_last;
    bool m_ready = false;
};

}  // namespace engine
