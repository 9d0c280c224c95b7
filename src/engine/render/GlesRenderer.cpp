#include "engine/render/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <array>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"

namespace engine {

namespace {
const char* MESH_VS = R"(
attribute vec3 aPos;
attribute vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
varying vec4 vColor;
void main() {
    vec3 n = normalize(uNormalMat * aNormal);
    float d = max(dot(n, -uLightDir), 0.0);
    vec3 lit = uColor.rgb * (uAmbient + uLightColor * d);
    vColor = vec4(mix(lit, uColor.rgb, uUnlit), uColor.a);
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";
const char* COLOR_FS = R"(
precision mediump float;
varying vec4 vColor;
void main() { gl_FragColor = vColor; }
)";
const char* POINT_VS = R"(
attribute vec3 aPos;
attribute vec4 aColor;
uniform mat4 uMvp;
varying vec4 vColor;
void main() { vColor = aColor; gl_Position = uMvp * vec4(aPos, 1.0); }
)";
const char* UI_VS = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
const char* UI_FS = R"(
precision mediump float;
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vColor;
void main() { gl_FragColor = texture2D(uTex, vUv) * vColor; }
)";

GLuint Compile(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error(std::string("Shader does not compile: ") + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::initializer_list<const char*> attributes) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    GLuint index = 0;
    for (const char* a : attributes) glBindAttribLocation(p, index++, a);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("Shader program does not link");
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Upper-left 3×3 of the inverse transpose: turns normals under non-uniform scale.
std::array<float, 9> NormalMatrix(const Mat4& model) {
    const Mat4 inv = model.InverseAffine();
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) n[static_cast<std::size_t>(c * 3 + r)] = inv.at(c, r);
    return n;
}
}  // namespace

struct GlesRenderer::Gl {
    GLuint meshProgram = 0, pointProgram = 0, uiProgram = 0;
    GLint uMvp = -1, uNormalMat = -1, uColor = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uUnlit = -1;
    GLint uPointMvp = -1;
    GLint uScreen = -1, uTex = -1;
    std::array<GLuint, static_cast<std::size_t>(PrimitiveShape::Count)> meshBuffers{};
    std::array<GLsizei, static_cast<std::size_t>(PrimitiveShape::Count)> meshCounts{};
    GLuint dynamicBuffer = 0;
    std::vector<float> scratch;
};

GlesRenderer::GlesRenderer() : m_gl(std::make_unique<Gl>()) {
    Gl& g = *m_gl;
    g.meshProgram = Link(MESH_VS, COLOR_FS, {"aPos", "aNormal"});
    g.pointProgram = Link(POINT_VS, COLOR_FS, {"aPos", "aColor"});
    g.uiProgram = Link(UI_VS, UI_FS, {"aPos", "aUv", "aColor"});
    m_ready = g.meshProgram && g.pointProgram && g.uiProgram;
    if (!m_ready) return;
    g.uMvp = glGetUniformLocation(g.meshProgram, "uMvp");
    g.uNormalMat = glGetUniformLocation(g.meshProgram, "uNormalMat");
    g.uColor = glGetUniformLocation(g.meshProgram, "uColor");
    g.uLightDir = glGetUniformLocation(g.meshProgram, "uLightDir");
    g.uLightColor = glGetUniformLocation(g.meshProgram, "uLightColor");
    g.uAmbient = glGetUniformLocation(g.meshProgram, "uAmbient");
    g.uUnlit = glGetUniformLocation(g.meshProgram, "uUnlit");
    g.uPointMvp = glGetUniformLocation(g.pointProgram, "uMvp");
    g.uScreen = glGetUniformLocation(g.uiProgram, "uScreen");
    g.uTex = glGetUniformLocation(g.uiProgram, "uTex");

    glGenBuffers(static_cast<GLsizei>(g.meshBuffers.size()), g.meshBuffers.data());
    for (std::size_t i = 0; i < g.meshBuffers.size(); ++i) {
        const Mesh& mesh = PrimitiveMesh(static_cast<PrimitiveShape>(i));
        glBindBuffer(GL_ARRAY_BUFFER, g.meshBuffers[i]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        g.meshCounts[i] = static_cast<GLsizei>(mesh.vertices.size());
    }
    glGenBuffers(1, &g.dynamicBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GlesRenderer::~GlesRenderer() {
    Gl& g = *m_gl;
    for (const auto& [handle, tex] : m_textures) glDeleteTextures(1, &tex);
    if (g.meshBuffers[0]) glDeleteBuffers(static_cast<GLsizei>(g.meshBuffers.size()), g.meshBuffers.data());
    if (g.dynamicBuffer) glDeleteBuffers(1, &g.dynamicBuffer);
    for (GLuint p : {g.meshProgram, g.pointProgram, g.uiProgram})
        if (p) glDeleteProgram(p);
}

unsigned GlesRenderer::TextureFor(TextureHandle handle) {
    const auto it = m_textures.find(handle);
    if (it != m_textures.end()) return it->second;
    std::optional<Bitmap> image;
    if (handle == FONT_TEXTURE) {
        if (Font::Default().Loaded()) image = Font::Default().Atlas();
    } else if (handle != WHITE_TEXTURE) {
        const std::string& path = SpritePath(handle);
        if (const auto sprite = Resources::LoadSprite(path))
            image = Bitmap{sprite->width, sprite->height, sprite->pixels};
        else
            Log::Error("Sprite not found: " + path);
    }
    if (!image) {
        // Missing images draw as plain colour rather than not at all.
        if (handle != WHITE_TEXTURE) return m_textures[handle] = TextureFor(WHITE_TEXTURE);
        image = Bitmap{1, 1, {255, 255, 255, 255}};
    }
    for (std::size_t p = 0; p + 3 < image->rgba.size(); p += 4)
        for (std::size_t k = 0; k < 3; ++k)
            image->rgba[p + k] = static_cast<std::uint8_t>((image->rgba[p + k] * image->rgba[p + 3] + 127) / 255);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    m_textures[handle] = tex;
    return tex;
}

void GlesRenderer::Draw(const FrameDesc& frame) {
    m_last = frame;
    ++m_stats.frames;
    m_stats.views = static_cast<int>(frame.views.size());
    m_stats.meshes = 0;
    m_stats.quads = static_cast<int>(frame.ui.size());
    m_stats.drawCalls = 0;
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_ready) return;
    DrawWorld(frame);
    DrawUi(frame);
}

void GlesRenderer::DrawWorld(const FrameDesc& frame) {
    Gl& g = *m_gl;
    for (const auto& view : frame.views) {
        if (view.clearFlags == CameraClearFlags::SolidColor) {
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (view.clearFlags == CameraClearFlags::Depth) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        // Outward faces are clockwise on screen after the left-handed world's view flip.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        const Mat4 viewProj = view.projection * view.view;
        glUseProgram(g.meshProgram);
        glUniform3f(g.uLightDir, frame.lightDirection.x, frame.lightDirection.y, frame.lightDirection.z);
        glUniform3f(g.uLightColor, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
        glUniform3f(g.uAmbient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        int bound = -1;
        for (const MeshDraw& m : view.meshes) {
            const int shape = static_cast<int>(m.shape);
            if (shape != bound) {
                glBindBuffer(GL_ARRAY_BUFFER, g.meshBuffers[static_cast<std::size_t>(shape)]);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                      reinterpret_cast<const void*>(sizeof(Vec3)));
                bound = shape;
            }
            const Mat4 mvp = viewProj * m.model;
            const auto normal = NormalMatrix(m.model);
            glUniformMatrix4fv(g.uMvp, 1, GL_FALSE, mvp.m);
            glUniformMatrix3fv(g.uNormalMat, 1, GL_FALSE, normal.data());
            glUniform4f(g.uColor, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform1f(g.uUnlit, m.unlit ? 1.0f : 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, g.meshCounts[static_cast<std::size_t>(shape)]);
            ++m_stats.drawCalls;
            ++m_stats.meshes;
        }
        glDisableVertexAttribArray(1);

        if (!view.billboards.empty()) {
            auto& v = g.scratch;
            v.clear();
            for (const Billboard& b : view.billboards) {
                const Vec3 r = view.right * (b.size * 0.5f), u = view.up * (b.size * 0.5f);
                const Vec3 corners[6] = {b.position - r - u, b.position - r + u, b.position + r + u,
                                         b.position - r - u, b.position + r + u, b.position + r - u};
                for (const Vec3& c : corners)
                    v.insert(v.end(), {c.x, c.y, c.z, b.color.r, b.color.g, b.color.b, b.color.a});
            }
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glUseProgram(g.pointProgram);
            glUniformMatrix4fv(g.uPointMvp, 1, GL_FALSE, viewProj.m);
            glBindBuffer(GL_ARRAY_BUFFER, g.dynamicBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 7));
            glDisableVertexAttribArray(1);
            glDepthMask(GL_TRUE);
            ++m_stats.drawCalls;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlesRenderer::DrawUi(const FrameDesc& frame) {
    if (frame.ui.empty()) return;
    Gl& g = *m_gl;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Textures and vertex colours are premultiplied, so filtered sprite edges get no dark fringe.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.uiProgram);
    glUniform2f(g.uScreen, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, g.dynamicBuffer);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);

    auto& v = g.scratch;
    std::size_t i = 0;
    while (i < frame.ui.size()) {
        // One draw per run of quads that share a texture.
        const TextureHandle tex = frame.ui[i].texture;
        v.clear();
        std::size_t j = i;
        for (; j < frame.ui.size() && frame.ui[j].texture == tex; ++j) {
            const UiQuad& q = frame.ui[j];
            const Color& c = q.color;
            const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1},
                                         {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
            for (const auto& k : corners) v.insert(v.end(), {k[0], k[1], k[2], k[3], c.r, c.g, c.b, c.a});
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(tex));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(2 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(4 * sizeof(float)));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 8));
        ++m_stats.drawCalls;
        i = j;
    }
    for (GLuint a = 1; a < 3; ++a) glDisableVertexAttribArray(a);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

std::optional<Bitmap> GlesRenderer::ReadFrame() {
    if (m_last.width <= 0 || m_last.height <= 0) return std::nullopt;
    const FrameDesc frame = m_last;
    const RenderStats stats = m_stats;
    Draw(frame);
    m_stats = stats;
    Bitmap image;
    image.width = frame.width;
    image.height = frame.height;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (glGetError() != GL_NO_ERROR) return std::nullopt;
    FlipRows(image);
    for (std::size_t p = 3; p < image.rgba.size(); p += 4) image.rgba[p] = 255;
    return image;
}

}  // namespace engine
