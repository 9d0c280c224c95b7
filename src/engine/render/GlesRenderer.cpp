#include "engine/render/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// ---- Vertex layouts and attribute slots ----

// Every program binds its attributes to these slots at link time, so a vertex layout is
// described once and means the same in every pass. Eight is the least a context offers.
// The fifth slot holds texture coordinates in the UI and shadow passes and the sway of a
// corner or an instance in the world passes: no program reads both, and a program binds only
// the names it has, so the instance pass keeps to eight slots.
enum Attribute : GLuint {
    A_POSITION = 0,
    A_NORMAL = 1,
    A_COLOR = 2,
    A_UNLIT = 3,
    A_UV = 4,
    A_SWAY = 4,
    A_ROW0 = 5,  // the model matrix rows of an instance
    A_ROW1 = 6,
    A_ROW2 = 7,
    ATTRIBUTE_COUNT = 8,
};
const char* const ATTRIBUTE_NAMES[ATTRIBUTE_COUNT] = {"aPos", "aNormal", "aColor", "aUnlit",
                                                      "aUv",  "aRow0",   "aRow1",  "aRow2"};
constexpr const char* SWAY_ATTRIBUTE_NAME = "aSway";

// A camera-facing particle corner.
struct ColorVertex {
    Vec3 position;
    std::uint8_t color[4];
};

// A blob shadow's corner: world space, the shadow's colour and where on the disc it lies
// (the centre at 0, 0; the rim at distance 1).
struct ShadowVertex {
    Vec3 position;
    std::uint8_t color[4];
    float u, v;
};

// A UI corner in window pixels (top-left origin), its atlas coordinates and its colour.
struct UiVertex {
    float x, y;
    float u, v;
    std::uint8_t color[4];
};

struct AttributeLayout {
    Attribute slot;
    GLint size;
    GLenum type;
    GLboolean normalized;
    std::size_t offset;
};
struct VertexLayout {
    std::vector<AttributeLayout> attributes;
    GLsizei stride;
};

const VertexLayout MESH_LAYOUT{{{A_POSITION, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position)},
                                {A_NORMAL, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal)}},
                               sizeof(MeshVertex)};
const VertexLayout CHUNK_LAYOUT{{{A_POSITION, 3, GL_FLOAT, GL_FALSE, offsetof(LitVertex, position)},
                                 {A_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(LitVertex, color)},
                                 {A_SWAY, 2, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(LitVertex, sway)}},
                                sizeof(LitVertex)};
const VertexLayout WORLD_LAYOUT{{{A_POSITION, 3, GL_FLOAT, GL_FALSE, offsetof(WorldVertex, position)},
                                 {A_NORMAL, 3, GL_FLOAT, GL_FALSE, offsetof(WorldVertex, normal)},
                                 {A_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(WorldVertex, color)},
                                 {A_UNLIT, 1, GL_FLOAT, GL_FALSE, offsetof(WorldVertex, unlit)},
                                 {A_SWAY, 2, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(WorldVertex, sway)}},
                                sizeof(WorldVertex)};
const VertexLayout INSTANCE_LAYOUT{{{A_ROW0, 4, GL_FLOAT, GL_FALSE, offsetof(MeshInstance, row[0])},
                                    {A_ROW1, 4, GL_FLOAT, GL_FALSE, offsetof(MeshInstance, row[1])},
                                    {A_ROW2, 4, GL_FLOAT, GL_FALSE, offsetof(MeshInstance, row[2])},
                                    {A_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshInstance, color)},
                                    {A_UNLIT, 1, GL_FLOAT, GL_FALSE, offsetof(MeshInstance, unlit)},
                                    {A_SWAY, 3, GL_FLOAT, GL_FALSE, offsetof(MeshInstance, sway)}},
                                   sizeof(MeshInstance)};
const VertexLayout SHADOW_LAYOUT{{{A_POSITION, 3, GL_FLOAT, GL_FALSE, offsetof(ShadowVertex, position)},
                                  {A_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ShadowVertex, color)},
                                  {A_UV, 2, GL_FLOAT, GL_FALSE, offsetof(ShadowVertex, u)}},
                                 sizeof(ShadowVertex)};
const VertexLayout COLOR_LAYOUT{{{A_POSITION, 3, GL_FLOAT, GL_FALSE, offsetof(ColorVertex, position)},
                                 {A_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ColorVertex, color)}},
                                sizeof(ColorVertex)};
const VertexLayout UI_LAYOUT{{{A_POSITION, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, x)},
                              {A_UV, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, u)},
                              {A_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color)}},
                             sizeof(UiVertex)};

// Quads drawn from one shared index buffer (0 1 2, 0 2 3 per quad): as many as 16-bit
// indices reach.
constexpr std::size_t MAX_QUADS_PER_DRAW = 65536 / 4;

// ---- Shaders ----

// The lighting every world program shares: one directional light and ambient, or the colour
// as it is for unlit meshes.
#define WINERY_LIGHTING                                          \
    "uniform vec3 uLightDir;\n"                                  \
    "uniform vec3 uLightColor;\n"                                \
    "uniform vec3 uAmbient;\n"                                   \
    "vec4 Shade(vec3 n, vec4 color, float unlit) {\n"            \
    "    float d = max(dot(n, -uLightDir), 0.0);\n"              \
    "    vec3 lit = color.rgb * (uAmbient + uLightColor * d);\n" \
    "    return vec4(mix(lit, color.rgb, unlit), color.a);\n"    \
    "}\n"

// The plants' sway, as SwayWeight and SwayOffset compute it on the CPU: uTime is the frame's
// sway time. Its constants come from the same C++ constants.
std::string SwayGlsl() {
    char constants[160];
    std::snprintf(constants, sizeof constants, "const float SWAY_AMPLITUDE = %.6f;\nconst float SWAY_HEIGHT = %.6f;\n",
                  static_cast<double>(SWAY_AMPLITUDE), static_cast<double>(SWAY_HEIGHT));
    return std::string("uniform float uTime;\n") + constants + R"(
float SwayWeight(float height, float strength) {
    float h = clamp(height / SWAY_HEIGHT, 0.0, 1.0);
    return clamp(strength, 0.0, 1.0) * h * h;
}
vec3 SwayOffset(float weight, float phase) {
    float a = 6.2831853 * (uTime / 4.0 + phase);
    float b = 6.2831853 * (uTime / 3.0 + phase) + 1.0;
    return vec3(sin(a), 0.0, 0.5 * sin(b)) * (weight * SWAY_AMPLITUDE);
}
)";
}

// Streamed meshes: corners already in world space with their colour and sway.
const char* WORLD_VS = WINERY_LIGHTING R"(
attribute vec3 aPos;
attribute vec3 aNormal;
attribute vec4 aColor;
attribute float aUnlit;
attribute vec2 aSway;
uniform mat4 uViewProj;
varying vec4 vColor;
void main() {
    vColor = Shade(aNormal, aColor, aUnlit);
    gl_Position = uViewProj * vec4(aPos + SwayOffset(aSway.x, aSway.y), 1.0);
}
)";
// Instances of a shape's mesh: the model matrix comes as three rows per instance. Normals turn
// by the cofactors of the model's 3x3 (the inverse transpose up to its determinant, whose sign
// keeps them outward under a mirror), which GLSL ES 1.00 can compute without inverse().
const char* INSTANCE_VS = WINERY_LIGHTING R"(
attribute vec3 aPos;
attribute vec3 aNormal;
attribute vec4 aRow0;
attribute vec4 aRow1;
attribute vec4 aRow2;
attribute vec4 aColor;
attribute float aUnlit;
attribute vec3 aSway;  // its plant's root height, phase and sway strength
uniform mat4 uViewProj;
varying vec4 vColor;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
    vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
    vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
    vec3 x = cross(c1, c2);
    vec3 n = (x * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z) * sign(dot(c0, x));
    vColor = Shade(normalize(n), aColor, aUnlit);
    world += SwayOffset(SwayWeight(world.y - aSway.x, aSway.z), aSway.y);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";
// The reference path: one mesh per draw, placed, coloured and swayed by uniforms (it sways
// as the batched paths do, so the pictures match at any time).
const char* PER_MESH_VS = WINERY_LIGHTING R"(
attribute vec3 aPos;
attribute vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform float uUnlit;
uniform vec3 uSway;  // its plant's root height, phase and sway strength
varying vec4 vColor;
void main() {
    vColor = Shade(normalize(uNormalMat * aNormal), uColor, uUnlit);
    vec4 world = uModel * vec4(aPos, 1.0);
    world.xyz += SwayOffset(SwayWeight(world.y - uSway.x, uSway.z), uSway.y);
    gl_Position = uViewProj * world;
}
)";
#undef WINERY_LIGHTING
const char* COLOR_FS = R"(
precision mediump float;
varying vec4 vColor;
void main() { gl_FragColor = vColor; }
)";
// Particles: corners in world space with their final colour.
const char* COLORED_VS = R"(
attribute vec3 aPos;
attribute vec4 aColor;
uniform mat4 uViewProj;
varying vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
// Static chunks, lit when they were built: all a corner costs is its place on screen, moved
// by its sway.
const char* CHUNK_VS = R"(
attribute vec3 aPos;
attribute vec4 aColor;
attribute vec2 aSway;  // its sway weight and its plant's phase
uniform mat4 uViewProj;
varying vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos + SwayOffset(aSway.x, aSway.y), 1.0); }
)";
// Blob shadows: the shadow's alpha over its inner third, falling smoothly from there to
// nothing at the rim (flat at both ends of the fall), so it reads as a shadow with no edge.
const char* SHADOW_VS = R"(
attribute vec3 aPos;
attribute vec4 aColor;
attribute vec2 aUv;
uniform mat4 uViewProj;
varying vec4 vColor;
varying vec2 vDisc;
void main() { vColor = aColor; vDisc = aUv; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
const char* SHADOW_FS = R"(
precision mediump float;
varying vec4 vColor;
varying vec2 vDisc;
void main() {
    gl_FragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.3, 1.0, length(vDisc))));
}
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

GLuint Link(const char* vs, const char* fs) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Only the names the program's source has, so no program has two names on one slot.
    for (GLuint slot = 0; slot < ATTRIBUTE_COUNT; ++slot)
        if (std::strstr(vs, ATTRIBUTE_NAMES[slot])) glBindAttribLocation(p, slot, ATTRIBUTE_NAMES[slot]);
    if (std::strstr(vs, SWAY_ATTRIBUTE_NAME)) glBindAttribLocation(p, A_SWAY, SWAY_ATTRIBUTE_NAME);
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

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// The passes of a frame; each sets its whole render state in ApplyPass.
enum class Pass { Chunks, World, Instances, PerMesh, Shadows, Effects, Ui };

using DrawElementsInstancedFn = void(GL_APIENTRY*)(GLenum, GLsizei, GLenum, const void*, GLsizei);

// Adds the time of one draw call to the frame's counters.
class DrawCallTimer {
public:
    explicit DrawCallTimer(RenderStats& stats) : m_stats(stats), m_start(std::chrono::steady_clock::now()) {}
    ~DrawCallTimer() {
        m_stats.drawCallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    DrawCallTimer(const DrawCallTimer&) = delete;
    DrawCallTimer& operator=(const DrawCallTimer&) = delete;

private:
    RenderStats& m_stats;
    std::chrono::steady_clock::time_point m_start;
};
using VertexAttribDivisorFn = void(GL_APIENTRY*)(GLuint, GLuint);

}  // namespace

// ---- GL objects and the state cache ----

struct GlesRenderer::Gl {
    struct Program {
        GLuint id = 0;
        GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1;
        GLint time = -1;                                                      // the sway time
        GLint model = -1, normalMat = -1, color = -1, unlit = -1, sway = -1;  // per-mesh path
        GLint screen = -1, tex = -1;                                          // UI
    };
    Program colored, settled, world, instances, perMesh, shadows, ui;  // colored: effects; settled: chunks

    // Static buffers of each shape at each level of detail.
    struct MeshBuffers {
        GLuint vbo = 0, ibo = 0;
        GLsizei indexCount = 0, vertexCount = 0;
    };
    std::array<std::array<MeshBuffers, MESH_LOD_COUNT>, static_cast<std::size_t>(PrimitiveShape::Count)> meshes{};
    // Buffers of each view's static chunks, by chunk slot, and the chunk version they hold.
    struct ChunkBuffers {
        GLuint vbo = 0, ibo = 0;
        std::uint64_t version = 0;
    };
    std::vector<std::vector<ChunkBuffers>> chunks;
    GLuint quadIndices = 0;
    // Rewritten every frame.
    GLuint instanceBuffer = 0, streamVertices = 0, streamIndices = 0, shadowBuffer = 0, effectBuffer = 0, uiBuffer = 0;

    DrawElementsInstancedFn drawElementsInstanced = nullptr;
    VertexAttribDivisorFn vertexAttribDivisor = nullptr;

    // The UI atlas: pages of packed images (sprites, the font, plain white), each image with
    // a border of its own edge pixels so filtering never reaches a neighbour. A page is as
    // wide as ATLAS_PAGE_SIZE (or the largest texture) and only as tall as what it holds,
    // in steps of ATLAS_HEIGHT_STEP: images are packed bottom-left on a skyline as they are
    // first drawn, and uploaded once the frame's new images are all placed; a page that must
    // grow is made anew at its new height with its images uploaded again (once or twice
    // while the first screens load). No page is ever filled from a buffer of zeros: the
    // texels outside the images are never sampled.
    static constexpr int ATLAS_PAGE_SIZE = 2048;
    static constexpr int ATLAS_HEIGHT_STEP = 128;
    static constexpr int ATLAS_PADDING = 2;
    struct Placed {
        TextureHandle handle = 0;
        int x = 0, y = 0;  // of the padded image
    };
    struct AtlasPage {
        GLuint texture = 0;
        int width = 0, height = 0;
        // The top edge of what is packed, as runs of columns: (x, width, y) from left to right.
        struct Span {
            int x, width, y;
        };
        std::vector<Span> skyline;
        int top = 0;  // the height its images need
        std::vector<Placed> placed;
        // Placed since the last upload, with their padded pixels.
        std::vector<std::pair<Placed, Bitmap>> pending;
    };
    // Where an image lies on its page, in pixels (without its border).
    struct AtlasEntry {
        int page = 0;
        int x = 0, y = 0, width = 1, height = 1;
    };
    std::vector<AtlasPage> pages;
    std::map<TextureHandle, AtlasEntry> atlas;
    GLint maxTextureSize = 2048;

    // What is bound and enabled, so each change is made (and counted) only when it is one.
    struct State {
        GLuint program = ~0u, arrayBuffer = ~0u, elementBuffer = ~0u, texture = ~0u;
        int depthTest = -1, depthWrite = -1, cull = -1, blend = -1;  // blend: 0 off, 1 alpha, 2 premultiplied
        unsigned enabled = 0;                                        // attribute slots enabled
        unsigned divisors = 0;                                       // attribute slots with divisor 1
    } state;
    RenderStats* stats = nullptr;

    std::vector<ShadowVertex> shadowScratch;
    std::vector<ColorVertex> effectScratch;
    std::vector<UiVertex> uiScratch;
    std::vector<const AtlasEntry*> uiEntries;  // each UI quad's atlas place, this frame

    void Changed() { ++stats->stateChanges; }
    void UseProgram(GLuint p) {
        if (state.program == p) return;
        glUseProgram(p);
        state.program = p;
        Changed();
    }
    void BindArrayBuffer(GLuint b) {
        if (state.arrayBuffer == b) return;
        glBindBuffer(GL_ARRAY_BUFFER, b);
        state.arrayBuffer = b;
        Changed();
    }
    void BindElementBuffer(GLuint b) {
        if (state.elementBuffer == b) return;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b);
        state.elementBuffer = b;
        Changed();
    }
    void BindTexture(GLuint t) {
        if (state.texture == t) return;
        glBindTexture(GL_TEXTURE_2D, t);
        state.texture = t;
        Changed();
    }
    static void Toggle(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }
    void SetDepth(bool test, bool write) {
        if (state.depthTest != static_cast<int>(test)) {
            Toggle(GL_DEPTH_TEST, test);
            state.depthTest = test;
            Changed();
        }
        if (state.depthWrite != static_cast<int>(write)) {
            glDepthMask(write ? GL_TRUE : GL_FALSE);
            state.depthWrite = write;
            Changed();
        }
    }
    void SetCull(bool on) {
        if (state.cull == static_cast<int>(on)) return;
        Toggle(GL_CULL_FACE, on);
        state.cull = on;
        Changed();
    }
    void SetBlend(int mode) {
        if (state.blend == mode) return;
        Toggle(GL_BLEND, mode != 0);
        if (mode == 1) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Textures and vertex colours are premultiplied, so filtered sprite edges get no dark fringe.
        if (mode == 2) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        state.blend = mode;
        Changed();
    }
    // Enables exactly the slots in `mask`.
    void EnableAttributes(unsigned mask) {
        for (GLuint slot = 0; slot < ATTRIBUTE_COUNT; ++slot) {
            const unsigned bit = 1u << slot;
            if ((mask & bit) == (state.enabled & bit)) continue;
            (mask & bit) ? glEnableVertexAttribArray(slot) : glDisableVertexAttribArray(slot);
        }
        state.enabled = mask;
    }
    // Points the layout's slots at the bound array buffer from byte `base`, advancing per
    // vertex (`divisor` 0) or per instance (1).
    void PointAttributes(const VertexLayout& layout, std::size_t base, unsigned divisor) {
        for (const AttributeLayout& a : layout.attributes) {
            glVertexAttribPointer(a.slot, a.size, a.type, a.normalized, layout.stride, Offset(base + a.offset));
            const unsigned bit = 1u << a.slot;
            if (vertexAttribDivisor && ((state.divisors & bit) != 0) != (divisor != 0)) {
                vertexAttribDivisor(a.slot, divisor);
                state.divisors ^= bit;
            }
        }
    }
    static unsigned Mask(const VertexLayout& layout) {
        unsigned mask = 0;
        for (const AttributeLayout& a : layout.attributes) mask |= 1u << a.slot;
        return mask;
    }
    void Upload(GLenum target, std::size_t bytes, const void* data, GLenum usage) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
        ++stats->bufferUploads;
        stats->uploadBytes += static_cast<long long>(bytes);
    }
    void DrawIndexed(GLsizei indices, std::size_t firstIndex, long long shaded) {
        const DrawCallTimer timer(*stats);
        glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, Offset(firstIndex * sizeof(std::uint16_t)));
        ++stats->drawCalls;
        stats->vertices += shaded;
    }

    // The whole render state of a pass: depth, culling, blending and its program.
    void ApplyPass(Pass pass) {
        switch (pass) {
            case Pass::Chunks:
            case Pass::World:
            case Pass::Instances:
            case Pass::PerMesh:
                SetDepth(true, true);
                SetCull(true);
                SetBlend(0);
                UseProgram(pass == Pass::Chunks      ? settled.id
                           : pass == Pass::World     ? world.id
                           : pass == Pass::Instances ? instances.id
                                                     : perMesh.id);
                break;
            case Pass::Shadows:
                // Over the opaque ground, under what stands on it; overlapping shadows darken.
                SetDepth(true, false);
                SetCull(false);
                SetBlend(1);
                UseProgram(shadows.id);
                break;
            case Pass::Effects:
                SetDepth(true, false);
                SetCull(false);
                SetBlend(1);
                UseProgram(colored.id);
                break;
            case Pass::Ui:
                SetDepth(false, false);
                SetCull(false);
                SetBlend(2);
                UseProgram(ui.id);
                break;
        }
    }

    // The atlas place of a texture, packing its image on first use.
    const AtlasEntry& EntryFor(TextureHandle handle);
    AtlasEntry Pack(TextureHandle handle, const Bitmap& image);
    // Uploads what was packed since the last call, making a page anew where it grew.
    void UploadAtlas();
    void Upload(const AtlasPage& page, const Placed& at, const Bitmap& padded);
};

namespace {
// The image behind a texture handle, premultiplied; nothing when it cannot be loaded.
std::optional<Bitmap> LoadImage(TextureHandle handle) {
    std::optional<Bitmap> image;
    if (handle == WHITE_TEXTURE) {
        image = Bitmap{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)};
    } else if (handle == FONT_TEXTURE) {
        if (Font::Default().Loaded()) image = Font::Default().Atlas();
    } else {
        const std::string& path = SpritePath(handle);
        if (const auto sprite = Resources::LoadSprite(path))
            image = Bitmap{sprite->width, sprite->height, sprite->pixels};
        else
            Log::Error("Sprite not found: " + path);
    }
    if (!image) return image;
    for (std::size_t p = 0; p + 3 < image->rgba.size(); p += 4)
        for (std::size_t k = 0; k < 3; ++k)
            image->rgba[p + k] = static_cast<std::uint8_t>((image->rgba[p + k] * image->rgba[p + 3] + 127) / 255);
    return image;
}

// `image` with `pad` pixels around it that repeat its edge, as clamping would.
Bitmap Padded(const Bitmap& image, int pad) {
    Bitmap out;
    out.width = image.width + 2 * pad;
    out.height = image.height + 2 * pad;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const std::size_t inRow = static_cast<std::size_t>(image.width) * 4,
                      outRow = static_cast<std::size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        const int sy = std::clamp(y - pad, 0, image.height - 1);
        const std::uint8_t* from = &image.rgba[static_cast<std::size_t>(sy) * inRow];
        std::uint8_t* to = &out.rgba[static_cast<std::size_t>(y) * outRow];
        for (int x = 0; x < pad; ++x) {
            std::memcpy(to + static_cast<std::size_t>(x) * 4, from, 4);
            std::memcpy(to + (static_cast<std::size_t>(pad + image.width + x)) * 4, from + inRow - 4, 4);
        }
        std::memcpy(to + static_cast<std::size_t>(pad) * 4, from, inRow);
    }
    return out;
}
}  // namespace

namespace {
// The lowest place on the skyline where a `w` x `h` image fits within `width` and
// `maxHeight`, leftmost of equals: (x, y), or nothing.
std::optional<std::pair<int, int>> SkylinePlace(const std::vector<GlesRenderer::Gl::AtlasPage::Span>& skyline,
                                                int width, int maxHeight, int w, int h) {
    std::optional<std::pair<int, int>> best;
    for (std::size_t i = 0; i < skyline.size(); ++i) {
        const int x = skyline[i].x;
        if (x + w > width) break;
        int y = 0;
        for (std::size_t j = i; j < skyline.size() && skyline[j].x < x + w; ++j) y = std::max(y, skyline[j].y);
        if (y + h <= maxHeight && (!best || y < best->second)) best = std::pair{x, y};
    }
    return best;
}

// Raises the skyline to `top` over the columns [x, x + w).
void RaiseSkyline(std::vector<GlesRenderer::Gl::AtlasPage::Span>& skyline, int x, int w, int top) {
    std::vector<GlesRenderer::Gl::AtlasPage::Span> out;
    for (const auto& s : skyline) {
        const int end = s.x + s.width;
        if (end <= x || s.x >= x + w) {
            out.push_back(s);
            continue;
        }
        if (s.x < x) out.push_back({s.x, x - s.x, s.y});
        if (out.empty() || out.back().x + out.back().width <= x) out.push_back({x, w, top});
        if (end > x + w) out.push_back({x + w, end - (x + w), s.y});
    }
    // Neighbours at one height merge.
    skyline.clear();
    for (const auto& s : out) {
        if (!skyline.empty() && skyline.back().y == s.y)
            skyline.back().width += s.width;
        else
            skyline.push_back(s);
    }
}
}  // namespace

void GlesRenderer::Gl::Upload(const AtlasPage& page, const Placed& at, const Bitmap& padded) {
    BindTexture(page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, padded.width, padded.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    padded.rgba.data());
    ++stats->bufferUploads;
    stats->uploadBytes += static_cast<long long>(padded.rgba.size());
}

void GlesRenderer::Gl::UploadAtlas() {
    for (AtlasPage& page : pages) {
        if (page.pending.empty()) continue;
        if (page.texture && page.top <= page.height) {
            for (const auto& [at, padded] : page.pending) Upload(page, at, padded);
            page.pending.clear();
            continue;
        }
        if (page.texture) glDeleteTextures(1, &page.texture);
        const int step = ATLAS_HEIGHT_STEP;
        page.height = std::min<int>(maxTextureSize, (page.top + step - 1) / step * step);
        glGenTextures(1, &page.texture);
        state.texture = ~0u;  // the name may be the one just deleted
        BindTexture(page.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page.width, page.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The images uploaded before are loaded again (the loader keeps them).
        const std::size_t before = page.placed.size() - page.pending.size();
        for (std::size_t i = 0; i < before; ++i)
            if (const std::optional<Bitmap> image = LoadImage(page.placed[i].handle))
                Upload(page, page.placed[i], Padded(*image, ATLAS_PADDING));
        for (const auto& [at, padded] : page.pending) Upload(page, at, padded);
        page.pending.clear();
    }
}

GlesRenderer::Gl::AtlasEntry GlesRenderer::Gl::Pack(TextureHandle handle, const Bitmap& image) {
    Bitmap padded = Padded(image, ATLAS_PADDING);
    const int w = padded.width, h = padded.height;
    const int widest = std::min<int>(maxTextureSize, ATLAS_PAGE_SIZE);
    int index = -1;
    std::pair<int, int> at{0, 0};
    for (std::size_t i = 0; i < pages.size() && index < 0; ++i)
        if (const auto place = SkylinePlace(pages[i].skyline, pages[i].width, maxTextureSize, w, h)) {
            index = static_cast<int>(i);
            at = *place;
        }
    if (index < 0) {
        AtlasPage page;
        page.width = std::min<int>(maxTextureSize, std::max(widest, w));
        page.skyline = {{0, page.width, 0}};
        const auto place = SkylinePlace(page.skyline, page.width, maxTextureSize, w, h);
        if (!place) {
            Log::Error("An image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                       " does not fit the largest texture; it draws as plain colour");
            return atlas.at(WHITE_TEXTURE);
        }
        pages.push_back(std::move(page));
        index = static_cast<int>(pages.size() - 1);
        at = *place;
    }
    AtlasPage& page = pages[static_cast<std::size_t>(index)];
    RaiseSkyline(page.skyline, at.first, w, at.second + h);
    page.top = std::max(page.top, at.second + h);
    const Placed placed{handle, at.first, at.second};
    page.placed.push_back(placed);
    page.pending.emplace_back(placed, std::move(padded));
    return {index, at.first + ATLAS_PADDING, at.second + ATLAS_PADDING, image.width, image.height};
}

const GlesRenderer::Gl::AtlasEntry& GlesRenderer::Gl::EntryFor(TextureHandle handle) {
    const auto it = atlas.find(handle);
    if (it != atlas.end()) return it->second;
    if (handle != WHITE_TEXTURE) EntryFor(WHITE_TEXTURE);
    const std::optional<Bitmap> image = LoadImage(handle);
    // Missing images draw as plain colour rather than not at all.
    const AtlasEntry entry = image ? Pack(handle, *image) : atlas.at(WHITE_TEXTURE);
    return atlas[handle] = entry;
}

// ---- Set-up ----

namespace {
GlesRenderer::Gl::Program MakeProgram(const char* vs, const char* fs) {
    GlesRenderer::Gl::Program p;
    p.id = Link(vs, fs);
    if (!p.id) return p;
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.lightDir = glGetUniformLocation(p.id, "uLightDir");
    p.lightColor = glGetUniformLocation(p.id, "uLightColor");
    p.ambient = glGetUniformLocation(p.id, "uAmbient");
    p.time = glGetUniformLocation(p.id, "uTime");
    p.sway = glGetUniformLocation(p.id, "uSway");
    p.model = glGetUniformLocation(p.id, "uModel");
    p.normalMat = glGetUniformLocation(p.id, "uNormalMat");
    p.color = glGetUniformLocation(p.id, "uColor");
    p.unlit = glGetUniformLocation(p.id, "uUnlit");
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.tex = glGetUniformLocation(p.id, "uTex");
    return p;
}

bool HasExtension(const char* name) {
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}
}  // namespace

GlesRenderer::GlesRenderer(ProcLoader loader) : m_gl(std::make_unique<Gl>()) {
    Gl& g = *m_gl;
    g.stats = &m_stats;
    const std::string sway = SwayGlsl();
    g.world = MakeProgram((sway + WORLD_VS).c_str(), COLOR_FS);
    g.perMesh = MakeProgram((sway + PER_MESH_VS).c_str(), COLOR_FS);
    g.settled = MakeProgram((sway + CHUNK_VS).c_str(), COLOR_FS);
    g.colored = MakeProgram(COLORED_VS, COLOR_FS);
    g.shadows = MakeProgram(SHADOW_VS, SHADOW_FS);
    g.ui = MakeProgram(UI_VS, UI_FS);
    m_ready = g.colored.id && g.settled.id && g.world.id && g.perMesh.id && g.shadows.id && g.ui.id;
    if (!m_ready) return;

    // Instancing: core in OpenGL ES 3, an extension in ES 2 and WebGL 1.
    if (loader) {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const bool es3 = version && std::strncmp(version, "OpenGL ES 3", 11) == 0;
        const char* suffix = es3                                         ? ""
                             : HasExtension("GL_ANGLE_instanced_arrays") ? "ANGLE"
                             : HasExtension("GL_EXT_instanced_arrays")   ? "EXT"
                                                                         : nullptr;
        if (suffix) {
            g.drawElementsInstanced = reinterpret_cast<DrawElementsInstancedFn>(
                loader((std::string("glDrawElementsInstanced") + suffix).c_str()));
            g.vertexAttribDivisor = reinterpret_cast<VertexAttribDivisorFn>(
                loader((std::string("glVertexAttribDivisor") + suffix).c_str()));
        }
        if (g.drawElementsInstanced && g.vertexAttribDivisor)
            g.instances = MakeProgram((sway + INSTANCE_VS).c_str(), COLOR_FS);
        if (!g.instances.id) g.drawElementsInstanced = nullptr, g.vertexAttribDivisor = nullptr;
    }

    RenderStats setup;
    g.stats = &setup;
    for (std::size_t s = 0; s < g.meshes.size(); ++s)
        for (std::size_t lod = 0; lod < MESH_LOD_COUNT; ++lod) {
            const Mesh& mesh = PrimitiveMesh(static_cast<PrimitiveShape>(s), static_cast<int>(lod));
            Gl::MeshBuffers& b = g.meshes[s][lod];
            glGenBuffers(1, &b.vbo);
            glGenBuffers(1, &b.ibo);
            g.BindArrayBuffer(b.vbo);
            g.Upload(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(), GL_STATIC_DRAW);
            g.BindElementBuffer(b.ibo);
            g.Upload(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(std::uint16_t), mesh.indices.data(),
                     GL_STATIC_DRAW);
            b.indexCount = static_cast<GLsizei>(mesh.indices.size());
            b.vertexCount = static_cast<GLsizei>(mesh.vertices.size());
        }
    std::vector<std::uint16_t> quads;
    quads.reserve(MAX_QUADS_PER_DRAW * 6);
    for (std::size_t q = 0; q < MAX_QUADS_PER_DRAW; ++q) {
        const auto base = static_cast<std::uint16_t>(q * 4);
        quads.insert(quads.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                   base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
    }
    glGenBuffers(1, &g.quadIndices);
    g.BindElementBuffer(g.quadIndices);
    g.Upload(GL_ELEMENT_ARRAY_BUFFER, quads.size() * sizeof(std::uint16_t), quads.data(), GL_STATIC_DRAW);
    for (GLuint* b :
         {&g.instanceBuffer, &g.streamVertices, &g.streamIndices, &g.shadowBuffer, &g.effectBuffer, &g.uiBuffer})
        glGenBuffers(1, b);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &g.maxTextureSize);
    // Fixed for the renderer's life: depth compares and which winding faces the camera.
    glDepthFunc(GL_LEQUAL);
    // Outward faces are clockwise on screen after the left-handed world's view flip.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    g.stats = &m_stats;
}

GlesRenderer::~GlesRenderer() {
    Gl& g = *m_gl;
    for (const Gl::AtlasPage& p : g.pages) glDeleteTextures(1, &p.texture);
    for (auto& shape : g.meshes)
        for (auto& b : shape)
            for (GLuint id : {b.vbo, b.ibo})
                if (id) glDeleteBuffers(1, &id);
    for (auto& view : g.chunks)
        for (auto& c : view)
            for (GLuint id : {c.vbo, c.ibo})
                if (id) glDeleteBuffers(1, &id);
    for (GLuint id : {g.quadIndices, g.instanceBuffer, g.streamVertices, g.streamIndices, g.shadowBuffer,
                      g.effectBuffer, g.uiBuffer})
        if (id) glDeleteBuffers(1, &id);
    for (GLuint p : {g.colored.id, g.settled.id, g.world.id, g.instances.id, g.perMesh.id, g.shadows.id, g.ui.id})
        if (p) glDeleteProgram(p);
}

bool GlesRenderer::CanInstance() const {
    return m_gl->drawElementsInstanced != nullptr;
}

DrawPath GlesRenderer::ActiveDrawPath() const {
    return m_path == DrawPath::Instanced && !CanInstance() ? DrawPath::Streamed : m_path;
}

// ---- The passes ----

namespace {
// The uniforms a world program takes from the frame: the view, the light, the sway time.
void SetFrameUniforms(const GlesRenderer::Gl::Program& p, const FrameDesc& frame, const Mat4& viewProj) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1f(p.time, frame.swayTime);
    glUniform3f(p.lightDir, frame.lightDirection.x, frame.lightDirection.y, frame.lightDirection.z);
    glUniform3f(p.lightColor, frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
    glUniform3f(p.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
}

void ClearView(GlesRenderer::Gl& g, const FrameDesc::CameraView& view) {
    if (view.clearFlags == CameraClearFlags::Nothing) return;
    // Clearing depth writes it, whatever the pass before left.
    g.SetDepth(g.state.depthTest == 1, true);
    if (view.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

// Settled meshes: one draw per static chunk in view, uploaded again only when it changed.
void DrawChunks(GlesRenderer::Gl& g, std::vector<GlesRenderer::Gl::ChunkBuffers>& buffers,
                const WorldBatcher& batcher) {
    const auto& chunks = batcher.Chunks();
    if (buffers.size() < chunks.size()) buffers.resize(chunks.size());
    g.EnableAttributes(GlesRenderer::Gl::Mask(CHUNK_LAYOUT));
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const WorldChunk& chunk = chunks[i];
        if (!chunk.visible) continue;
        auto& b = buffers[i];
        if (!b.vbo) {
            glGenBuffers(1, &b.vbo);
            glGenBuffers(1, &b.ibo);
        }
        g.BindArrayBuffer(b.vbo);
        g.BindElementBuffer(b.ibo);
        if (b.version != chunk.version) {
            g.Upload(GL_ARRAY_BUFFER, chunk.vertices.size() * sizeof(LitVertex), chunk.vertices.data(), GL_STATIC_DRAW);
            g.Upload(GL_ELEMENT_ARRAY_BUFFER, chunk.indices.size() * sizeof(std::uint16_t), chunk.indices.data(),
                     GL_STATIC_DRAW);
            b.version = chunk.version;
        }
        g.PointAttributes(CHUNK_LAYOUT, 0, 0);
        g.DrawIndexed(static_cast<GLsizei>(chunk.indices.size()), 0, static_cast<long long>(chunk.vertices.size()));
    }
}

// Moving meshes transformed on the CPU: one upload, one draw per range.
void DrawStream(GlesRenderer::Gl& g, const FrameDesc& frame, const Mat4& viewProj, const WorldBatcher& batcher) {
    if (batcher.StreamRanges().empty()) return;
    g.ApplyPass(Pass::World);
    SetFrameUniforms(g.world, frame, viewProj);
    g.EnableAttributes(GlesRenderer::Gl::Mask(WORLD_LAYOUT));
    g.BindArrayBuffer(g.streamVertices);
    g.Upload(GL_ARRAY_BUFFER, batcher.StreamVertices().size() * sizeof(WorldVertex), batcher.StreamVertices().data(),
             GL_STREAM_DRAW);
    g.BindElementBuffer(g.streamIndices);
    g.Upload(GL_ELEMENT_ARRAY_BUFFER, batcher.StreamIndices().size() * sizeof(std::uint16_t),
             batcher.StreamIndices().data(), GL_STREAM_DRAW);
    for (const StreamRange& r : batcher.StreamRanges()) {
        g.PointAttributes(WORLD_LAYOUT, r.firstVertex * sizeof(WorldVertex), 0);
        g.DrawIndexed(static_cast<GLsizei>(r.indexCount), r.firstIndex, r.vertexCount);
    }
}

// Moving meshes as instances: one upload of every instance, one draw per shape and level.
void DrawInstances(GlesRenderer::Gl& g, const FrameDesc& frame, const Mat4& viewProj, const WorldBatcher& batcher) {
    if (batcher.Runs().empty()) return;
    g.ApplyPass(Pass::Instances);
    SetFrameUniforms(g.instances, frame, viewProj);
    g.EnableAttributes(GlesRenderer::Gl::Mask(MESH_LAYOUT) | GlesRenderer::Gl::Mask(INSTANCE_LAYOUT));
    g.BindArrayBuffer(g.instanceBuffer);
    g.Upload(GL_ARRAY_BUFFER, batcher.Instances().size() * sizeof(MeshInstance), batcher.Instances().data(),
             GL_STREAM_DRAW);
    for (const InstanceRun& run : batcher.Runs()) {
        const auto& mesh = g.meshes[static_cast<std::size_t>(run.shape)][static_cast<std::size_t>(run.lod)];
        g.BindArrayBuffer(g.instanceBuffer);
        g.PointAttributes(INSTANCE_LAYOUT, run.first * sizeof(MeshInstance), 1);
        g.BindArrayBuffer(mesh.vbo);
        g.PointAttributes(MESH_LAYOUT, 0, 0);
        g.BindElementBuffer(mesh.ibo);
        {
            const DrawCallTimer timer(*g.stats);
            g.drawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(run.count));
        }
        ++g.stats->drawCalls;
        g.stats->vertices += static_cast<long long>(mesh.vertexCount) * run.count;
    }
}

// The reference path: every mesh its own draw with its own uniforms.
void DrawPerMesh(GlesRenderer::Gl& g, const FrameDesc::CameraView& view) {
    g.EnableAttributes(GlesRenderer::Gl::Mask(MESH_LAYOUT));
    for (const MeshDraw& m : view.meshes) {
        const auto& mesh = g.meshes[static_cast<std::size_t>(m.shape) % g.meshes.size()]
                                   [static_cast<std::size_t>(std::clamp(m.lod, 0, MESH_LOD_COUNT - 1))];
        g.BindArrayBuffer(mesh.vbo);
        g.BindElementBuffer(mesh.ibo);
        g.PointAttributes(MESH_LAYOUT, 0, 0);
        const auto normal = NormalMatrix(m.model);
        glUniformMatrix4fv(g.perMesh.model, 1, GL_FALSE, m.model.m);
        glUniformMatrix3fv(g.perMesh.normalMat, 1, GL_FALSE, normal.data());
        glUniform4f(g.perMesh.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1f(g.perMesh.unlit, m.unlit ? 1.0f : 0.0f);
        if (m.sway.strength > 0)
            glUniform3f(g.perMesh.sway, m.sway.root.y, SwayPhase(m.sway.root), Clamp01(m.sway.strength));
        else
            glUniform3f(g.perMesh.sway, 0, 0, 0);
        g.DrawIndexed(mesh.indexCount, 0, mesh.vertexCount);
    }
}

// Draws `quads` quads (four corners each, in order) from the bound array buffer through the
// shared quad indices, in as few draws as 16-bit indices allow.
void DrawQuads(GlesRenderer::Gl& g, const VertexLayout& layout, std::size_t cornerSize, std::size_t quads) {
    g.BindElementBuffer(g.quadIndices);
    for (std::size_t first = 0; first < quads; first += MAX_QUADS_PER_DRAW) {
        const std::size_t count = std::min(MAX_QUADS_PER_DRAW, quads - first);
        g.PointAttributes(layout, first * 4 * cornerSize, 0);
        g.DrawIndexed(static_cast<GLsizei>(count * 6), 0, static_cast<long long>(count * 4));
    }
}

// Every blob shadow of the view as a ground quad, blended, in one draw.
void DrawShadows(GlesRenderer::Gl& g, const FrameDesc::CameraView& view, const Mat4& viewProj) {
    if (view.shadows.empty()) return;
    auto& v = g.shadowScratch;
    v.clear();
    for (const GroundShadow& s : view.shadows) {
        ShadowVertex corner{{}, {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)}, 0, 0};
        for (const auto& [du, dv] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
            corner.position = s.center + s.axisU * du + s.axisV * dv;
            corner.u = du;
            corner.v = dv;
            v.push_back(corner);
        }
    }
    g.ApplyPass(Pass::Shadows);
    glUniformMatrix4fv(g.shadows.viewProj, 1, GL_FALSE, viewProj.m);
    g.EnableAttributes(GlesRenderer::Gl::Mask(SHADOW_LAYOUT));
    g.BindArrayBuffer(g.shadowBuffer);
    g.Upload(GL_ARRAY_BUFFER, v.size() * sizeof(ShadowVertex), v.data(), GL_STREAM_DRAW);
    DrawQuads(g, SHADOW_LAYOUT, sizeof(ShadowVertex), view.shadows.size());
    g.stats->shadows += static_cast<int>(view.shadows.size());
}

// Particles as camera-facing quads, blended, in one draw per view.
void DrawEffects(GlesRenderer::Gl& g, const FrameDesc::CameraView& view, const Mat4& viewProj) {
    if (view.billboards.empty()) return;
    auto& v = g.effectScratch;
    v.clear();
    for (const Billboard& b : view.billboards) {
        const Vec3 r = view.right * (b.size * 0.5f), u = view.up * (b.size * 0.5f);
        const ColorVertex corner{{}, {Byte(b.color.r), Byte(b.color.g), Byte(b.color.b), Byte(b.color.a)}};
        for (const Vec3& p : {b.position - r - u, b.position - r + u, b.position + r + u, b.position + r - u}) {
            v.push_back(corner);
            v.back().position = p;
        }
    }
    g.ApplyPass(Pass::Effects);
    glUniformMatrix4fv(g.colored.viewProj, 1, GL_FALSE, viewProj.m);
    g.EnableAttributes(GlesRenderer::Gl::Mask(COLOR_LAYOUT));
    g.BindArrayBuffer(g.effectBuffer);
    g.Upload(GL_ARRAY_BUFFER, v.size() * sizeof(ColorVertex), v.data(), GL_STREAM_DRAW);
    DrawQuads(g, COLOR_LAYOUT, sizeof(ColorVertex), view.billboards.size());
}
}  // namespace

namespace {
void DrawUi(GlesRenderer::Gl& g, const FrameDesc& frame);
}  // namespace

void GlesRenderer::Draw(const FrameDesc& frame) {
    m_last = frame;
    const long long frames = m_stats.frames + 1;
    m_stats = {};
    m_stats.frames = frames;
    m_stats.views = static_cast<int>(frame.views.size());
    m_stats.quads = static_cast<int>(frame.ui.size());
    Gl& g = *m_gl;
    glViewport(0, 0, frame.width, frame.height);
    g.SetDepth(g.state.depthTest == 1, true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_ready) return;
    if (g.chunks.size() < frame.views.size()) g.chunks.resize(frame.views.size());
    const DrawPath path = ActiveDrawPath();
    for (std::size_t i = 0; i < frame.views.size(); ++i) {
        const FrameDesc::CameraView& view = frame.views[i];
        ClearView(g, view);
        const Mat4 viewProj = view.projection * view.view;
        m_stats.meshes += static_cast<int>(view.meshes.size());
        if (path == DrawPath::PerMesh) {
            g.ApplyPass(Pass::PerMesh);
            SetFrameUniforms(g.perMesh, frame, viewProj);
            DrawPerMesh(g, view);
        } else {
            WorldBatcher& batcher = BatcherFor(i);
            batcher.SetLight({frame.lightDirection, frame.lightColor, frame.ambient});
            batcher.Plan(view.meshes,
                         path == DrawPath::Instanced ? WorldBatcher::Moving::Instances : WorldBatcher::Moving::Stream,
                         Time::FrameCount(), viewProj);
            m_stats.settledMeshes += batcher.SettledMeshes();
            m_stats.movingMeshes += batcher.MovingMeshes();
            m_stats.chunkRebuilds += batcher.RebuiltChunks();
            m_stats.culledMeshes += batcher.CulledMeshes();
            g.ApplyPass(Pass::Chunks);
            glUniformMatrix4fv(g.settled.viewProj, 1, GL_FALSE, viewProj.m);
            glUniform1f(g.settled.time, frame.swayTime);
            DrawChunks(g, g.chunks[i], batcher);
            if (path == DrawPath::Instanced)
                DrawInstances(g, frame, viewProj, batcher);
            else
                DrawStream(g, frame, viewProj, batcher);
        }
        DrawShadows(g, view, viewProj);
        DrawEffects(g, view, viewProj);
    }
    DrawUi(g, frame);
}

namespace {
// The widget quads from the atlas, one draw per run of quads on one page.
void DrawUi(GlesRenderer::Gl& g, const FrameDesc& frame) {
    if (frame.ui.empty()) return;
    using Gl = GlesRenderer::Gl;
    // Corners with atlas coordinates, and where each page's run of quads starts.
    struct Run {
        int page;
        std::size_t first, count;
    };
    std::vector<Run> runs;
    auto& v = g.uiScratch;
    v.clear();
    // Images new to the atlas are packed first: a page that grows changes every place's
    // texture coordinates on it. The places are kept for the second pass: map entries stay
    // where they are as others are added.
    auto& entries = g.uiEntries;
    entries.clear();
    for (const UiQuad& q : frame.ui) entries.push_back(&g.EntryFor(q.texture));
    g.UploadAtlas();
    for (std::size_t i = 0; i < frame.ui.size(); ++i) {
        const UiQuad& q = frame.ui[i];
        const Gl::AtlasEntry& e = *entries[i];
        const Gl::AtlasPage& page = g.pages[static_cast<std::size_t>(e.page)];
        const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        const float eu0 = static_cast<float>(e.x) / pw, ev0 = static_cast<float>(e.y) / ph;
        const float du = static_cast<float>(e.width) / pw, dv = static_cast<float>(e.height) / ph;
        const float u0 = eu0 + q.u0 * du, u1 = eu0 + q.u1 * du, v0 = ev0 + q.v0 * dv, v1 = ev0 + q.v1 * dv;
        const std::uint8_t c[4] = {Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)};
        for (const UiVertex& corner : {UiVertex{q.x0, q.y0, u0, v0, {}}, UiVertex{q.x1, q.y0, u1, v0, {}},
                                       UiVertex{q.x1, q.y1, u1, v1, {}}, UiVertex{q.x0, q.y1, u0, v1, {}}}) {
            v.push_back(corner);
            std::memcpy(v.back().color, c, sizeof c);
        }
        if (runs.empty() || runs.back().page != e.page || runs.back().count == MAX_QUADS_PER_DRAW)
            runs.push_back({e.page, v.size() / 4 - 1, 0});
        ++runs.back().count;
    }
    g.ApplyPass(Pass::Ui);
    glUniform2f(g.ui.screen, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(g.ui.tex, 0);
    g.EnableAttributes(Gl::Mask(UI_LAYOUT));
    g.BindArrayBuffer(g.uiBuffer);
    g.Upload(GL_ARRAY_BUFFER, v.size() * sizeof(UiVertex), v.data(), GL_STREAM_DRAW);
    g.BindElementBuffer(g.quadIndices);
    for (const Run& run : runs) {
        g.BindTexture(g.pages[static_cast<std::size_t>(run.page)].texture);
        g.PointAttributes(UI_LAYOUT, run.first * 4 * sizeof(UiVertex), 0);
        g.DrawIndexed(static_cast<GLsizei>(run.count * 6), 0, static_cast<long long>(run.count * 4));
    }
}
}  // namespace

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
