#include "engine/render/Renderer.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/GlApi.h"
#include "engine/render/Font.h"
#include "engine/render/Primitives.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace es {

using namespace gl;

// ---- [SECTION] GPU state ------------------------------------------------------------------------

namespace {
// Orders a list of indices built in increasing order by `before`, keeping equal ones in index order:
// what std::stable_sort gives, without the buffer it takes from the heap on every call.
template <class Before> void SortIndices(std::vector<int>& indices, Before before) {
    std::sort(indices.begin(), indices.end(),
              [&](int a, int b) { return before(a, b) || (!before(b, a) && a < b); });
}

enum Program { P_LIT, P_UNLIT, P_TRANSPARENT, P_ADDITIVE, P_SPRITE, P_PARTICLE, P_MESH_COUNT };

struct ProgramDesc {
    const char* name;
    const char* defines;
    bool cull;       // double-sided shaders draw both faces
    bool shadows;    // receives the shadow map
    bool dissolves;  // has a dissolving variant
    bool untextured; // has a variant for materials without a texture, which samples none
    bool fog;        // fades into the environment's fog, when it has one
};
constexpr ProgramDesc PROGRAMS[P_MESH_COUNT] = {
    {"Lit", "#define LIT 1\n", true, true, true, true, true},
    {"Unlit", "", true, false, true, true, true},
    {"Transparent", "#define LIT 1\n", true, true, true, true, true},
    {"Additive", "", true, false, true, true, false},
    {"Sprite", "", false, false, false, false, true},
    {"Particle", "", false, false, false, false, false},
};

// Each mesh program comes in variants compiled with only what they draw: no shadows, or one or four
// filtered shadow taps; lit per pixel, or at the corners (the presets' `vertexLighting`); sampling
// the material's texture or, for materials that have none, sampling nothing (the white stand-in
// costs a filtered fetch per pixel); with fog or, when the environment has none, without; and
// dissolving or not. A software rasteriser runs both sides of a branch on a uniform, so a switch
// left to the shader would cost every pixel the dearest path. A variant is compiled when it is
// first drawn.
enum ShadowMode { SHADOW_NONE, SHADOW_HARD, SHADOW_SOFT, SHADOW_MODES };
constexpr int VARIANTS = SHADOW_MODES * 16;
constexpr int SKY_BANDS = 16; // the sky gradient's bands (see the sky shader)
constexpr int Variant(ShadowMode shadows, bool vertexLit, bool untextured, bool fog, bool dissolve) {
    return (((int(shadows) * 2 + (vertexLit ? 1 : 0)) * 2 + (untextured ? 1 : 0)) * 2 + (fog ? 1 : 0)) * 2 +
           (dissolve ? 1 : 0);
}
constexpr ShadowMode VariantShadows(int variant) {
    return ShadowMode(variant / 16);
}
constexpr bool VariantVertexLit(int variant) {
    return (variant / 8) % 2 != 0;
}
constexpr bool VariantUntextured(int variant) {
    return (variant / 4) % 2 != 0;
}
constexpr bool VariantFog(int variant) {
    return (variant / 2) % 2 != 0;
}
constexpr bool VariantDissolves(int variant) {
    return variant % 2 != 0;
}

Program ProgramFor(const std::string& shader) {
    for (int i = 0; i < P_MESH_COUNT; ++i)
        if (shader == PROGRAMS[i].name) return Program(i);
    if (shader == "UI") return P_SPRITE;
    return P_LIT;
}

// Sphere-against-frustum test on the planes of a GL view-projection matrix.
struct Frustum {
    std::array<Vec4, 6> planes;
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
    }
    bool Visible(Vec3 c, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
        return true;
    }
};

// A world box (min, max corners).
struct Box {
    Vec3 lo, hi;
};

// Where the shadow of a caster (world sphere) can fall: the sphere swept along the light down to
// the lowest top of the `receivers` (world boxes) under the sweep, the surfaces its shadow can land
// on. Without a receiver under it the shadow falls only on the caster itself.
Box ShadowSweep(Vec4 sphere, Vec3 lightDir, float maxReach, const std::vector<Box>& receivers) {
    const Vec3 c(sphere);
    const float r = sphere.w;
    float floorY = std::numeric_limits<float>::max();
    for (const Box& b : receivers)
        floorY = std::min(floorY, b.hi.y);
    Box sweep{c - r, c + r};
    // Down to the lowest receiver at all, then to the lowest one under that sweep, and again.
    for (int pass = 0; pass < 3; ++pass) {
        const float t = std::min(std::max(c.y - floorY + r, 0.0f) / std::max(-lightDir.y, 0.05f), maxReach);
        const Vec3 end = c + lightDir * t;
        sweep = {glm::min(c, end) - r, glm::max(c, end) + r};
        if (pass == 2) break;
        float under = c.y;
        for (const Box& b : receivers)
            if (b.lo.x <= sweep.hi.x && b.hi.x >= sweep.lo.x && b.lo.z <= sweep.hi.z &&
                b.hi.z >= sweep.lo.z && b.hi.y >= sweep.lo.y)
                under = std::min(under, b.hi.y);
        floorY = under;
    }
    return sweep;
}

} // namespace

struct Renderer::Gpu {
    ShaderProgram mesh[P_MESH_COUNT][VARIANTS];
    bool meshTried[P_MESH_COUNT][VARIANTS] = {}; // compiled, or failed and logged
    // The program `variant` of mesh program `prog`, compiled on first use.
    ShaderProgram& MeshProgram(int prog, int variant);
    ShaderProgram depth[2], outline, ui, sky, blob, postAa; // depth[1] dissolves
    unsigned frameStamp = 0;
    unsigned programStamp[P_MESH_COUNT][VARIANTS] = {};

    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    std::vector<Box> receiverBoxes; // this frame's visible shadow receivers
    std::vector<Box> blobs;         // this frame's caster groups (blob shadows)

    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiQuadCapacity = 0;
    std::vector<Renderer2D::Vertex> uiVerts;
    std::vector<int> uiOrder;
    std::vector<int> canvasOrder; // world canvases, far to near

    GLuint emptyVao = 0;

    // Per-instance data of the mesh passes, one buffer per pass: the model matrix (16 floats) and
    // the normal matrix (9), read by the mesh and depth shaders at attribute locations 4..10.
    static constexpr int INSTANCE_FLOATS = 25;
    enum InstancePass { PASS_SHADOW, PASS_OPAQUE, PASS_BLENDED, PASS_BLOBS, PASS_COUNT };
    GLuint instanceVbo[PASS_COUNT] = {};
    std::vector<float> instances;
    std::vector<int> shadowOrder;
    std::vector<const Mesh*> shadowMeshes; // per command: what it casts with
    std::vector<uint32_t> shadowKeys;      // per command: 0, or its material when it dissolves

    // Single-sample 3D target with a colour texture, for a 3D pass below screen resolution
    // (resolution scale < 1) or one that the edge filter reads (the preset's post antialiasing).
    GLuint scaledFbo = 0, scaledColor = 0, scaledDepth = 0;
    int scaledW = 0, scaledH = 0;
    bool scaledActive = false;
    bool postAaActive = false; // this frame's 3D picture goes through the edge filter

    // Multisampled 3D target (the preset's MSAA), resolved into the screen or the scaled target. The
    // window itself has no samples, so the preset may change while the game runs and the 2D layer
    // draws once per pixel.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int msaaW = 0, msaaH = 0, msaaSamples = 0;
    int maxSamples = -1; // the driver's limit, asked once
    bool msaaActive = false;

    ~Gpu() {
        if (!gl::IsLoaded()) return;
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
        if (uiVbo) glDeleteBuffers(1, &uiVbo);
        if (uiIbo) glDeleteBuffers(1, &uiIbo);
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
        if (instanceVbo[0]) glDeleteBuffers(PASS_COUNT, instanceVbo);
        if (scaledFbo) glDeleteFramebuffers(1, &scaledFbo);
        if (scaledColor) glDeleteTextures(1, &scaledColor);
        if (scaledDepth) glDeleteRenderbuffers(1, &scaledDepth);
        if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
        if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
        if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
    }

    // The samples the driver grants for `wanted` (0 when it has none).
    int Samples(int wanted) {
        if (wanted <= 0) return 0;
        if (maxSamples < 0) {
            GLint m = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &m);
            maxSamples = m;
        }
        return std::min(wanted, maxSamples);
    }

    // False when the driver refuses the target; the caller then draws without samples.
    bool EnsureMsaaTarget(int w, int h, int samples) {
        if (msaaFbo && msaaW == w && msaaH == h && msaaSamples == samples) return true;
        if (!msaaFbo) {
            glGenFramebuffers(1, &msaaFbo);
            glGenRenderbuffers(1, &msaaColor);
            glGenRenderbuffers(1, &msaaDepth);
        }
        msaaW = w;
        msaaH = h;
        msaaSamples = samples;
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Log::Error("MSAA x" + std::to_string(samples) + " target is incomplete; drawing without samples");
            maxSamples = 0;
        }
        return ok;
    }

    void EnsureShadowMap(int size) {
        if (shadowTex && shadowSize == size) return;
        if (!shadowTex) glGenTextures(1, &shadowTex);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        shadowSize = size;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // With the comparison on, GLES 3.0 filters a depth texture linearly over the results of the
        // four nearest texels' tests: each tap is a 2x2 percentage-closer filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Shadow map framebuffer is incomplete; shadows will be missing");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void EnsureScaledTarget(int w, int h) {
        if (scaledFbo && scaledW == w && scaledH == h) return;
        if (!scaledFbo) {
            glGenFramebuffers(1, &scaledFbo);
            glGenTextures(1, &scaledColor);
            glGenRenderbuffers(1, &scaledDepth);
        }
        scaledW = w;
        scaledH = h;
        glBindTexture(GL_TEXTURE_2D, scaledColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaledColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Scaled 3D target is incomplete; drawing at full resolution");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void AddInstance(const Mat4& model, bool withNormals) {
        const float* m = glm::value_ptr(model);
        instances.insert(instances.end(), m, m + 16);
        glm::mat3 n = withNormals ? glm::transpose(glm::inverse(glm::mat3(model))) : glm::mat3(1);
        const float* nm = glm::value_ptr(n);
        instances.insert(instances.end(), nm, nm + 9);
    }
    void UploadInstances(InstancePass pass) {
        if (!instanceVbo[0]) glGenBuffers(PASS_COUNT, instanceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[pass]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(float)), instances.data(),
                     GL_STREAM_DRAW);
    }
    // Points the bound mesh's instance attributes at the pass's buffer from instance `first` on.
    void PointInstances(InstancePass pass, size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[pass]);
        const GLsizei stride = INSTANCE_FLOATS * sizeof(float);
        const size_t base = first * size_t(stride);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(4 + c);
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
            glVertexAttribDivisor(4 + c, 1);
        }
        for (GLuint c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(8 + c);
            glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + (16 + c * 3) * sizeof(float)));
            glVertexAttribDivisor(8 + c, 1);
        }
    }

    // Writes `count` quads to the dynamic buffer, growing it (and the shared index list) as needed.
    void UploadQuads(const Renderer2D::Vertex* v, size_t quads) {
        if (!uiVao) {
            glGenVertexArrays(1, &uiVao);
            glGenBuffers(1, &uiVbo);
            glGenBuffers(1, &uiIbo);
        }
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        if (quads > uiQuadCapacity) {
            uiQuadCapacity = std::max<size_t>(quads, std::max<size_t>(uiQuadCapacity * 2, 256));
            std::vector<uint32_t> idx(uiQuadCapacity * 6);
            for (uint32_t q = 0; q < uiQuadCapacity; ++q) {
                // Counter-clockwise corners 0 1 2 3; culling is off for 2D.
                uint32_t b = q * 4, *d = &idx[q * 6];
                d[0] = b, d[1] = b + 1, d[2] = b + 2, d[3] = b, d[4] = b + 2, d[5] = b + 3;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiQuadCapacity * 4 * sizeof(Renderer2D::Vertex)),
                         nullptr, GL_DYNAMIC_DRAW);
            const GLsizei stride = sizeof(Renderer2D::Vertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(5 * sizeof(float)));
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads * 4 * sizeof(Renderer2D::Vertex)), v);
    }

    // Uploads uiVerts and draws the quads of uiOrder, one draw call per run of the same texture.
    void DrawUiQuads(const std::vector<Renderer2D::Quad>& quads, RenderStats& stats) {
        UploadQuads(uiVerts.data(), uiOrder.size());
        size_t start = 0;
        while (start < uiOrder.size()) {
            const Texture* tex = quads[size_t(uiOrder[start])].texture;
            size_t end = start + 1;
            while (end < uiOrder.size() && quads[size_t(uiOrder[end])].texture == tex)
                ++end;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, (tex ? tex : Texture::White().get())->GpuHandle());
            glDrawElements(GL_TRIANGLES, GLsizei((end - start) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(start * 6 * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += int(end - start) * 2;
            start = end;
        }
    }
};

// ---- [SECTION] Construction and frame -----------------------------------------------------------

namespace {
// The noise functions go only into fragment shaders (see ShaderProgram::Build's `fragmentPrefix`).
const std::string FRAGMENT_NOISE =
    std::string("#ifdef ES_FRAGMENT\nprecision highp float;\n") + shaders::NOISE + "#endif\n";
} // namespace

ShaderProgram& Renderer::Gpu::MeshProgram(int prog, int variant) {
    ShaderProgram& p = mesh[prog][variant];
    if (meshTried[prog][variant]) return p;
    meshTried[prog][variant] = true;
    const ProgramDesc& d = PROGRAMS[prog];
    const ShadowMode sm = VariantShadows(variant);
    std::string defines = d.defines;
    if (sm != SHADOW_NONE) defines += sm == SHADOW_SOFT ? "#define SHADOWS 2\n" : "#define SHADOWS 1\n";
    if (VariantVertexLit(variant)) defines += "#define VERTEX_LIT 1\n";
    if (VariantUntextured(variant)) defines += "#define UNTEXTURED 1\n";
    if (VariantFog(variant)) defines += "#define FOG 1\n";
    if (VariantDissolves(variant)) defines += "#define DISSOLVE 1\n";
    p.Build(d.name, shaders::MESH_VS, shaders::MESH_FS, defines + FRAGMENT_NOISE);
    return p;
}

Renderer::Renderer() : _quality(Quality::Current()), _ui(std::make_unique<Renderer2D>()) {}

Renderer::Renderer(const App& app) : Renderer() {
    _app = &app;
    _width = app.PixelWidth();
    _height = app.PixelHeight();
    if (!app.HasGL() || !gl::IsLoaded()) return;
    _gpu = std::make_unique<Gpu>();
    bool ok = true;
    // The plainest variant of each mesh program now, so that a broken source shows at once; the
    // others when first drawn.
    for (int i = 0; i < P_MESH_COUNT; ++i)
        ok &= _gpu->MeshProgram(i, Variant(SHADOW_NONE, false, false, false, false)).Valid();
    ok &= _gpu->depth[0].Build("ShadowDepth", shaders::DEPTH_VS, shaders::DEPTH_FS, FRAGMENT_NOISE);
    ok &= _gpu->depth[1].Build("ShadowDepth", shaders::DEPTH_VS, shaders::DEPTH_FS,
                               "#define DISSOLVE 1\n" + FRAGMENT_NOISE);
    ok &= _gpu->outline.Build("Outline", shaders::OUTLINE_VS, shaders::OUTLINE_FS);
    ok &= _gpu->ui.Build("UI", shaders::UI_VS, shaders::UI_FS);
    ok &= _gpu->sky.Build("Sky", shaders::SKY_VS, shaders::SKY_FS,
                          "#define SKY_BANDS " + std::to_string(SKY_BANDS) + "\n");
    ok &= _gpu->blob.Build("BlobShadow", shaders::BLOB_VS, shaders::BLOB_FS);
    ok &= _gpu->postAa.Build("PostAntialias", shaders::POST_AA_VS, shaders::POST_AA_FS);
    if (!ok) Log::Error("Renderer: built-in shaders failed (see above); the failing ones draw nothing");
    glGenVertexArrays(1, &_gpu->emptyVao);
    _gpu->EnsureShadowMap(1); // a valid depth texture for the shadow sampler even with shadows off
    _null = false;
}

Renderer::~Renderer() = default;

void Renderer::SetQuality(const QualityPreset& preset) {
    _quality = preset;
}

void Renderer::BeginFrame() {
    if (_app) {
        BeginFrame(_app->PixelWidth(), _app->PixelHeight());
        _originX = _app->GameArea().x;
        _originY = _app->GameArea().y;
    } else
        BeginFrame(_width, _height);
}

void Renderer::BeginFrame(int pixelWidth, int pixelHeight) {
    _width = std::max(pixelWidth, 1);
    _height = std::max(pixelHeight, 1);
    _stats = {};
    _commands.clear();
    _ui->Clear();
    if (_gpu) ++_gpu->frameStamp;
}

void Renderer::Submit(const DrawCommand& c) {
    ES_ASSERT(c.mesh && c.material, "Renderer::Submit needs a mesh and a material");
    _commands.push_back(c);
}

Mat4 Renderer::ViewMatrix(const RenderCamera& c) const {
    return glm::mat4_cast(glm::conjugate(c.rotation)) * glm::translate(Mat4(1), -c.position);
}

Mat4 Renderer::ProjectionMatrix(const RenderCamera& c) const {
    float aspect = float(std::max(_width, 1)) / float(std::max(_height, 1));
    // Left-handed view space (+z ahead) to GL clip space: the LH projections put +z into the screen.
    if (c.orthographic) {
        float h = c.orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, c.nearClipPlane, c.farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(c.fieldOfView), aspect, c.nearClipPlane, c.farClipPlane);
}

Vec3 Renderer::WorldToScreenPoint(const RenderCamera& c, Vec3 world) const {
    Vec4 clip = ProjectionMatrix(c) * ViewMatrix(c) * Vec4(world, 1);
    Vec3 viewPos = Vec3(ViewMatrix(c) * Vec4(world, 1));
    if (std::fabs(clip.w) < 1e-12f) return {0, 0, viewPos.z};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(_width), (ndc.y * 0.5f + 0.5f) * float(_height), viewPos.z};
}

// ---- [SECTION] 3D pass --------------------------------------------------------------------------

void Renderer::DrawScene(const RenderCamera& camera, const RenderLight* light, const RenderEnvironment& env) {
    if (_null) return;
    Gpu& g = *_gpu;
    const Mat4 view = ViewMatrix(camera);
    const Mat4 viewProj = ProjectionMatrix(camera) * view;
    const Frustum frustum(viewProj);
    const bool shadowsOn = light && light->shadows && _quality.shadows && light->intensity > 0;
    const bool blobsOn =
        !shadowsOn && _quality.blobShadows && light && light->shadows && light->intensity > 0;

    // Sort: opaque by shader, material and mesh (each run of one mesh and material is one instanced
    // draw), then near to far; blended far to near.
    _opaque.clear();
    _transparent.clear();
    _depths.assign(_commands.size(), 0);
    const Vec3 camForward = camera.rotation * V3::forward;
    g.receiverBoxes.clear();
    for (size_t i = 0; i < _commands.size(); ++i) {
        const DrawCommand& c = _commands[i];
        const Bounds& b = c.mesh->bounds();
        Vec3 center = Vec3(c.model * Vec4(b.center, 1));
        float scale = std::max(
            {glm::length(Vec3(c.model[0])), glm::length(Vec3(c.model[1])), glm::length(Vec3(c.model[2]))});
        const float radius = glm::length(b.extents) * scale;
        if (!frustum.Visible(center, radius + c.outlineWidth)) {
            ++_stats.culled;
            continue;
        }
        _depths[i] = glm::dot(center - camera.position, camForward);
        (c.material->renderMode == RenderMode::Opaque ? _opaque : _transparent).push_back(int(i));
        if ((shadowsOn || blobsOn) && PROGRAMS[ProgramFor(c.material->shader)].shadows) {
            // The world box of the mesh's bounds: the centre and the extents through |model|.
            const glm::mat3 m(c.model);
            const Vec3 e =
                glm::abs(m[0]) * b.extents.x + glm::abs(m[1]) * b.extents.y + glm::abs(m[2]) * b.extents.z;
            g.receiverBoxes.push_back({center - e, center + e});
        }
    }
    std::sort(_opaque.begin(), _opaque.end(), [&](int a, int b) {
        const Material& ma = *_commands[size_t(a)].material;
        const Material& mb = *_commands[size_t(b)].material;
        Program pa = ProgramFor(ma.shader), pb = ProgramFor(mb.shader);
        if (pa != pb) return pa < pb;
        if (ma.Id() != mb.Id()) return ma.Id() < mb.Id();
        uint32_t meshA = _commands[size_t(a)].mesh->Id(), meshB = _commands[size_t(b)].mesh->Id();
        if (meshA != meshB) return meshA < meshB;
        return _depths[size_t(a)] < _depths[size_t(b)];
    });
    SortIndices(_transparent, [&](int a, int b) { return _depths[size_t(a)] > _depths[size_t(b)]; });

    // Shadow map first: it needs its own target.
    Mat4 shadowMatrix(0);
    if (shadowsOn) DrawShadowMap(camera, *light, viewProj, shadowMatrix);

    BeginScaledTarget();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW); // meshes are wound clockwise as seen from outside (see Mesh.h)
    Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClearDepthf(1.0f);
    // The sky gradient covers every pixel the opaque meshes leave: its colour needs no clear.
    const bool sky = camera.clearMode == ClearMode::SkyGradient && g.sky.Valid();
    glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    DrawMeshes(_opaque, camera, light, env, viewProj, shadowMatrix, shadowsOn);
    DrawOutlines(viewProj);
    if (blobsOn) DrawBlobShadows(viewProj, *light);
    if (sky) {
        // After the opaque meshes, at the far plane: only the pixels they left are shaded.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(g.sky.Handle());
        glUniform4f(g.sky.Uniform("uTop"), camera.skyTop.r, camera.skyTop.g, camera.skyTop.b,
                    camera.skyTop.a);
        glUniform4f(g.sky.Uniform("uHorizon"), camera.skyHorizon.r, camera.skyHorizon.g, camera.skyHorizon.b,
                    camera.skyHorizon.a);
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (SKY_BANDS + 1));
        ++_stats.drawCalls;
        glDepthMask(GL_TRUE);
    }
    DrawMeshes(_transparent, camera, light, env, viewProj, shadowMatrix, shadowsOn);

    // World-space canvases, far to near, depth tested against the scene.
    const auto& quads = _ui->Quads();
    const auto& canvases = _ui->Canvases();
    if (!canvases.empty() && g.ui.Valid()) {
        std::vector<int>& canvasOrder = g.canvasOrder;
        canvasOrder.resize(canvases.size());
        for (size_t i = 0; i < canvases.size(); ++i)
            canvasOrder[i] = int(i);
        auto dist = [&](int i) {
            return glm::dot(Vec3(canvases[size_t(i)][3]) - camera.position, camForward);
        };
        SortIndices(canvasOrder, [&](int a, int b) { return dist(a) > dist(b); });
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(g.ui.Handle());
        glUniform1i(g.ui.Uniform("uTex"), 0);
        for (int ci : canvasOrder) {
            g.uiOrder.clear();
            for (size_t q = 0; q < quads.size(); ++q)
                if (quads[q].canvas == ci) g.uiOrder.push_back(int(q));
            SortIndices(g.uiOrder,
                        [&](int a, int b) { return quads[size_t(a)].order < quads[size_t(b)].order; });
            Mat4 m = viewProj * canvases[size_t(ci)];
            glUniformMatrix4fv(g.ui.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(m));
            // Drawn per canvas: each canvas has its own matrix.
            g.uiVerts.clear();
            for (int q : g.uiOrder)
                g.uiVerts.insert(g.uiVerts.end(), quads[size_t(q)].v, quads[size_t(q)].v + 4);
            if (g.uiOrder.empty()) continue;
            g.DrawUiQuads(quads, _stats);
        }
        glDepthMask(GL_TRUE);
    }
    EndScaledTarget();
    glBindVertexArray(0);
}

void Renderer::DrawShadowMap(const RenderCamera& camera, const RenderLight& light, const Mat4& viewProj,
                             Mat4& shadowMatrix) {
    Gpu& g = *_gpu;
    if (!g.depth[0].Valid()) return;
    int size = std::clamp(_quality.shadowMapSize, 64, 4096);
    g.EnsureShadowMap(size);

    // An orthographic box of half-size R around a point ahead of the camera.
    float R = std::max(light.shadowDistance, 1.0f);
    Vec3 dir = Normalized(light.direction);
    if (glm::dot(dir, dir) == 0) dir = V3::down;
    Vec3 focus = camera.position + (camera.rotation * V3::forward) * (R * 0.5f);
    Vec3 up = std::fabs(dir.y) > 0.99f ? V3::forward : V3::up;
    Mat4 lightView = glm::lookAtLH(focus - dir * (R * 2.0f), focus, up);
    Mat4 lightProj = glm::orthoLH_NO(-R, R, -R, R, 0.0f, R * 4.0f);
    // Snap to whole texels so the shadows do not shimmer as the camera moves.
    Vec4 origin = lightProj * lightView * Vec4(0, 0, 0, 1) * (float(size) * 0.5f);
    Vec2 offset = (glm::round(Vec2(origin)) - Vec2(origin)) * (2.0f / float(size));
    lightProj[3][0] += offset.x;
    lightProj[3][1] += offset.y;
    Mat4 lightViewProj = lightProj * lightView;
    const Mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    shadowMatrix = bias * lightViewProj;

    int currentDepth = -1;
    const Frustum frustum(lightViewProj);
    // Casters grouped by what they cast with: one instanced draw per group.
    g.shadowOrder.clear();
    // Casters whose shadow cannot reach the view are left out.
    const Frustum view(viewProj);
    for (size_t i = 0; i < _commands.size(); ++i) {
        const DrawCommand& c = _commands[i];
        if (!c.castShadows || c.material->renderMode != RenderMode::Opaque) continue;
        const Bounds& b = c.mesh->bounds();
        float scale = std::max(
            {glm::length(Vec3(c.model[0])), glm::length(Vec3(c.model[1])), glm::length(Vec3(c.model[2]))});
        const Vec3 center = Vec3(c.model * Vec4(b.center, 1));
        const float radius = glm::length(b.extents) * scale;
        if (!frustum.Visible(center, radius)) continue;
        const Box sweep = ShadowSweep(Vec4(center, radius), dir, 4 * R, g.receiverBoxes);
        const Vec3 mid = (sweep.lo + sweep.hi) * 0.5f;
        if (!view.Visible(mid, glm::length(sweep.hi - mid))) continue;
        g.shadowOrder.push_back(int(i));
    }
    // Without casters nothing reads the map (no receiver samples it): no pass at all.
    if (g.shadowOrder.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The casters stay a texel inside the map's edge. Receivers beyond the map read the edge's texels
    // (the map clamps to its edge), which stay clear: the light's box has no shadow outside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, size - 2, size - 2);
    // Both faces, pushed back a little, so open meshes cast too and lit faces do not shadow themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    // The depth pass reads no material but the dissolve: casters that do not dissolve are grouped by
    // their shadow mesh alone, and cast with its coarser stand-in where they have one.
    g.shadowMeshes.resize(_commands.size());
    g.shadowKeys.resize(_commands.size());
    for (int idx : g.shadowOrder) {
        const DrawCommand& c = _commands[size_t(idx)];
        const bool dissolves = c.material->GetFloat("_Dissolve", 0.0f) > 0;
        g.shadowMeshes[size_t(idx)] = !dissolves && c.shadowMesh ? c.shadowMesh : c.mesh;
        g.shadowKeys[size_t(idx)] = dissolves ? c.material->Id() : 0;
    }
    std::sort(g.shadowOrder.begin(), g.shadowOrder.end(), [&](int a, int b) {
        const Mesh *ma = g.shadowMeshes[size_t(a)], *mb = g.shadowMeshes[size_t(b)];
        if (ma != mb) return ma->Id() < mb->Id();
        if (g.shadowKeys[size_t(a)] != g.shadowKeys[size_t(b)])
            return g.shadowKeys[size_t(a)] < g.shadowKeys[size_t(b)];
        return a < b;
    });
    g.instances.clear();
    for (int idx : g.shadowOrder)
        g.AddInstance(_commands[size_t(idx)].model, false);
    g.UploadInstances(Gpu::PASS_SHADOW);
    for (size_t start = 0; start < g.shadowOrder.size();) {
        const size_t first = size_t(g.shadowOrder[start]);
        const DrawCommand& c = _commands[first];
        const Mesh* mesh = g.shadowMeshes[first];
        size_t end = start + 1;
        while (end < g.shadowOrder.size() && g.shadowMeshes[size_t(g.shadowOrder[end])] == mesh &&
               g.shadowKeys[size_t(g.shadowOrder[end])] == g.shadowKeys[first])
            ++end;
        if (mesh->Bind()) {
            const float dissolve = Clamp01(c.material->GetFloat("_Dissolve", 0.0f));
            const int want = dissolve > 0 && g.depth[1].Valid() ? 1 : 0;
            ShaderProgram& dp = g.depth[want];
            if (want != currentDepth) {
                currentDepth = want;
                glUseProgram(dp.Handle());
                glUniformMatrix4fv(dp.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
            }
            g.PointInstances(Gpu::PASS_SHADOW, start);
            glUniform1f(dp.Uniform("uDissolve"), dissolve);
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                                    GLsizei(end - start));
            ++_stats.drawCalls;
            ++_stats.shadowDrawCalls;
        }
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawMeshes(const std::vector<int>& order, const RenderCamera& camera, const RenderLight* light,
                          const RenderEnvironment& env, const Mat4& viewProj, const Mat4& shadowMatrix,
                          bool shadowsOn) {
    Gpu& g = *_gpu;
    const auto pass = &order == &_opaque ? Gpu::PASS_OPAQUE : Gpu::PASS_BLENDED;
    g.instances.clear();
    for (int idx : order)
        g.AddInstance(_commands[size_t(idx)].model, true);
    if (!order.empty()) g.UploadInstances(pass);
    // Without a caster in view nothing is shadowed: no receiver pays for the taps.
    const ShadowMode mode = !shadowsOn || g.shadowOrder.empty() ? SHADOW_NONE
                            : _quality.softShadows              ? SHADOW_SOFT
                                                                : SHADOW_HARD;
    int current = -1, currentVariant = -1;
    RenderMode currentMode = RenderMode::Opaque;
    bool first = true;
    ShaderProgram* p = nullptr;
    // Runs of the same mesh and material (neighbours in the sorted order) are one instanced draw.
    for (size_t start = 0, end = 0; start < order.size(); start = end) {
        const DrawCommand& c = _commands[size_t(order[start])];
        end = start + 1;
        while (end < order.size() && _commands[size_t(order[end])].mesh == c.mesh &&
               _commands[size_t(order[end])].material == c.material)
            ++end;
        const Material& m = *c.material;
        Program prog = ProgramFor(m.shader);
        const float dissolve = Clamp01(m.GetFloat("_Dissolve", 0.0f));
        TexturePtr tex = m.GetTexture("_MainTex");
        const ShadowMode shading = PROGRAMS[prog].shadows ? mode : SHADOW_NONE;
        const bool vertexLit = PROGRAMS[prog].shadows && _quality.vertexLighting;
        const bool untextured = !tex && PROGRAMS[prog].untextured;
        const bool fog = env.fog && env.fogColor.a > 0 && env.fogEnd > env.fogStart && PROGRAMS[prog].fog;
        const int variant = Variant(shading, vertexLit, untextured, fog, PROGRAMS[prog].dissolves && dissolve > 0);
        if (first || m.renderMode != currentMode) {
            currentMode = m.renderMode;
            if (currentMode == RenderMode::Opaque) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            } else {
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
                if (currentMode == RenderMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        if (first || prog != current || variant != currentVariant) {
            current = prog;
            currentVariant = variant;
            p = &g.MeshProgram(prog, variant);
            glUseProgram(p->Handle());
            if (PROGRAMS[prog].cull) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            } else {
                glDisable(GL_CULL_FACE);
            }
            if (g.programStamp[prog][variant] != g.frameStamp) {
                // Per-frame values, once per program per frame.
                g.programStamp[prog][variant] = g.frameStamp;
                glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniformMatrix4fv(p->Uniform("uShadowMat"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
                Vec3 dir = light ? Normalized(light->direction) : V3::down;
                Color lc = light ? light->color : Color::Black();
                float li = light ? light->intensity : 0.0f;
                glUniform3f(p->Uniform("uLightDir"), dir.x, dir.y, dir.z);
                glUniform3f(p->Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
                glUniform3f(p->Uniform("uAmbient"), env.ambient.r, env.ambient.g, env.ambient.b);
                glUniform1f(p->Uniform("uShadowStrength"), light ? Clamp01(light->shadowStrength) : 0.0f);
                float texel = 1.0f / float(std::max(g.shadowSize, 1));
                glUniform2f(p->Uniform("uShadowTexel"), texel, texel);
                glUniform1i(p->Uniform("uMainTex"), 0);
                glUniform1i(p->Uniform("uShadowMap"), 1);
                glUniform4f(p->Uniform("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b,
                            env.fog ? env.fogColor.a : 0.0f);
                glUniform2f(p->Uniform("uFogRange"), env.fogStart, env.fogEnd);
                glUniform3f(p->Uniform("uCameraPos"), camera.position.x, camera.position.y,
                            camera.position.z);
            }
            // Only the shadowed variants read the map; the others leave it unbound, so drawing them
            // never waits for the map's pass to finish.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, VariantShadows(variant) != SHADOW_NONE ? g.shadowTex : 0);
        }
        first = false;
        if (!p->Valid() || !c.mesh->Bind()) continue;

        Color tint = m.GetColor("_Color");
        Color albedo = m.GetColor("_AlbedoColor");
        glUniform4f(p->Uniform("uColor"), tint.r * albedo.r, tint.g * albedo.g, tint.b * albedo.b,
                    tint.a * albedo.a);
        Color em = m.GetColor("_Emission", Color::Black());
        glUniform3f(p->Uniform("uEmission"), em.r, em.g, em.b);
        glUniform1f(p->Uniform("uHalfLambert"), Clamp01(m.GetFloat("_HalfLambert", 0.0f)));
        glUniform1f(p->Uniform("uDissolve"), dissolve);
        Color edge = m.GetColor("_EdgeColor", Color(1.0f, 0.55f, 0.1f, 1.0f));
        glUniform4f(p->Uniform("uEdgeColor"), edge.r, edge.g, edge.b, edge.a);
        glUniform1f(p->Uniform("uEdgeWidth"), std::max(m.GetFloat("_EdgeWidth", 0.06f), 1e-4f));
        g.PointInstances(pass, start);
        if (!untextured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, (tex ? tex : Texture::White())->GpuHandle());
        }
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(c.mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                                GLsizei(end - start));
        ++_stats.drawCalls;
        _stats.triangles += c.mesh->TriangleCount() * int(end - start);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawBlobShadows(const Mat4& viewProj, const RenderLight& light) {
    Gpu& g = *_gpu;
    if (!g.blob.Valid()) return;
    // Casters that touch from above gather into one figure each: one blob under each.
    g.blobs.clear();
    for (int idx : _opaque) {
        const DrawCommand& c = _commands[size_t(idx)];
        if (!c.castShadows) continue;
        const Bounds& b = c.mesh->bounds();
        const glm::mat3 m(c.model);
        const Vec3 center = Vec3(c.model * Vec4(b.center, 1));
        const Vec3 e =
            glm::abs(m[0]) * b.extents.x + glm::abs(m[1]) * b.extents.y + glm::abs(m[2]) * b.extents.z;
        Box box{center - e, center + e};
        for (size_t k = 0; k < g.blobs.size();) {
            const Box& o = g.blobs[k];
            if (o.lo.x <= box.hi.x && o.hi.x >= box.lo.x && o.lo.z <= box.hi.z && o.hi.z >= box.lo.z) {
                box = {glm::min(box.lo, o.lo), glm::max(box.hi, o.hi)};
                g.blobs[k] = g.blobs.back();
                g.blobs.pop_back();
                k = 0; // the grown box may now touch one already passed
            } else {
                ++k;
            }
        }
        g.blobs.push_back(box);
    }
    // Each blob lies on the highest receiver top under its centre that is not above its feet, and
    // fades as the figure rises above it; over nothing there is no blob.
    g.instances.clear();
    const float strength = Clamp01(light.shadowStrength);
    for (const Box& f : g.blobs) {
        const Vec2 at((f.lo.x + f.hi.x) * 0.5f, (f.lo.z + f.hi.z) * 0.5f);
        const float radius = std::max(f.hi.x - f.lo.x, f.hi.z - f.lo.z) * 0.5f;
        float ground = -std::numeric_limits<float>::max();
        for (const Box& r : g.receiverBoxes)
            if (r.lo.x <= at.x && r.hi.x >= at.x && r.lo.z <= at.y && r.hi.z >= at.y &&
                r.hi.y <= f.lo.y + 0.05f)
                ground = std::max(ground, r.hi.y);
        if (ground == -std::numeric_limits<float>::max()) continue;
        const float height = f.lo.y - ground;
        const float darkness = strength * 0.6f * Clamp01(1.0f - height / std::max(4.0f * radius, 0.5f));
        if (darkness <= 0.01f) continue;
        const float d = radius * 3.0f; // wider than the figure: the soft rim shows around its feet
        Mat4 model(0);
        model[0] = Vec4(d, 0, 0, 0);
        model[1] = Vec4(0, 0, d, 0); // the quad's y runs along the world's z
        model[2] = Vec4(0, 1, 0, 0);
        model[3] = Vec4(at.x, ground + 0.01f, at.y, 1);
        g.AddInstance(model, false);
        g.instances[g.instances.size() - 9] = darkness; // the normal-matrix slot carries the darkness
    }
    const size_t count = g.instances.size() / Gpu::INSTANCE_FLOATS;
    static const MeshPtr quad = Primitives::Quad();
    if (count == 0 || !quad->Bind()) return;
    g.UploadInstances(Gpu::PASS_BLOBS);
    glUseProgram(g.blob.Handle());
    glUniformMatrix4fv(g.blob.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    g.PointInstances(Gpu::PASS_BLOBS, 0);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(quad->indices.size()), GL_UNSIGNED_INT, nullptr,
                            GLsizei(count));
    ++_stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawOutlines(const Mat4& viewProj) {
    Gpu& g = *_gpu;
    if (!g.outline.Valid()) return;
    bool any = false;
    for (int idx : _opaque)
        any = any || _commands[size_t(idx)].outline;
    for (int idx : _transparent)
        any = any || _commands[size_t(idx)].outline;
    if (!any) return;
    // The inverted hull: the mesh grown along its normals, only its back faces, behind the object.
    glUseProgram(g.outline.Handle());
    glUniformMatrix4fv(g.outline.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    auto draw = [&](int idx) {
        const DrawCommand& c = _commands[size_t(idx)];
        if (!c.outline || !c.mesh->Bind()) return;
        glUniformMatrix4fv(g.outline.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(c.model));
        glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(c.model)));
        glUniformMatrix3fv(g.outline.Uniform("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
        glUniform1f(g.outline.Uniform("uWidth"), c.outlineWidth);
        glUniform4f(g.outline.Uniform("uColor"), c.outlineColor.r, c.outlineColor.g, c.outlineColor.b,
                    c.outlineColor.a);
        glDrawElements(GL_TRIANGLES, GLsizei(c.mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
    };
    for (int idx : _opaque)
        draw(idx);
    for (int idx : _transparent)
        draw(idx);
    glCullFace(GL_BACK);
}

void Renderer::BeginScaledTarget() {
    Gpu& g = *_gpu;
    float scale = std::clamp(_quality.resolutionScale, 0.25f, 1.0f);
    int w = _width, h = _height;
    if (scale < 0.999f) {
        w = std::max(1, int(float(_width) * scale));
        h = std::max(1, int(float(_height) * scale));
    }
    int samples = g.Samples(_quality.msaaSamples);
    g.msaaActive = samples > 0 && g.EnsureMsaaTarget(w, h, samples);
    // The edge filter stands in for samples the preset does not ask for or the driver does not grant.
    g.postAaActive = _quality.postAntialias && !g.msaaActive && g.postAa.Valid();
    g.scaledActive = (scale < 0.999f || g.postAaActive) && g.ui.Valid();
    g.postAaActive = g.postAaActive && g.scaledActive;
    if (g.scaledActive) g.EnsureScaledTarget(w, h);
    if (g.msaaActive || g.scaledActive) {
        glBindFramebuffer(GL_FRAMEBUFFER, g.msaaActive ? g.msaaFbo : g.scaledFbo);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
    } else {
        BindScreen();
    }
}

void Renderer::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(_originX, _originY, _width, _height);
    glScissor(_originX, _originY, _width, _height);
    glEnable(GL_SCISSOR_TEST);
}

void Renderer::EndScaledTarget() {
    Gpu& g = *_gpu;
    if (g.msaaActive) {
        // Resolve the samples into the scaled target, or straight into the game's area of the screen.
        const int w = g.msaaW, h = g.msaaH;
        const int x = g.scaledActive ? 0 : _originX, y = g.scaledActive ? 0 : _originY;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.scaledActive ? g.scaledFbo : 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        g.msaaActive = false;
    }
    BindScreen();
    if (!g.scaledActive) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.scaledColor);
    if (g.postAaActive) {
        // The edge filter writes every pixel of the game's area, stretching a smaller picture too.
        glUseProgram(g.postAa.Handle());
        glUniform1i(g.postAa.Uniform("uTex"), 0);
        glUniform2f(g.postAa.Uniform("uTexel"), 1.0f / float(g.scaledW), 1.0f / float(g.scaledH));
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_stats.drawCalls;
        glEnable(GL_DEPTH_TEST);
        g.scaledActive = false;
        g.postAaActive = false;
        return;
    }
    // Stretch the smaller 3D picture over the screen with a textured quad (a blit cannot target a
    // multisampled screen).
    Renderer2D::Vertex v[4] = {{0, 0, 0, 0, 0, 1, 1, 1, 1},
                               {float(_width), 0, 0, 1, 0, 1, 1, 1, 1},
                               {float(_width), float(_height), 0, 1, 1, 1, 1, 1, 1},
                               {0, float(_height), 0, 0, 1, 1, 1, 1, 1}};
    glUseProgram(g.ui.Handle());
    Mat4 ortho = glm::ortho(0.0f, float(_width), 0.0f, float(_height), -1.0f, 1.0f);
    glUniformMatrix4fv(g.ui.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(g.ui.Uniform("uTex"), 0);
    g.UploadQuads(v, 1);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
    glEnable(GL_DEPTH_TEST);
    g.scaledActive = false;
}

// ---- [SECTION] 2D pass and capture --------------------------------------------------------------

void Renderer::EndFrame() {
    if (_null) return;
    Gpu& g = *_gpu;
    const auto& quads = _ui->Quads();
    g.uiOrder.clear();
    for (size_t q = 0; q < quads.size(); ++q)
        if (quads[q].canvas < 0) g.uiOrder.push_back(int(q));
    if (g.uiOrder.empty() || !g.ui.Valid()) return;
    SortIndices(g.uiOrder, [&](int a, int b) { return quads[size_t(a)].order < quads[size_t(b)].order; });
    g.uiVerts.clear();
    for (int q : g.uiOrder)
        g.uiVerts.insert(g.uiVerts.end(), quads[size_t(q)].v, quads[size_t(q)].v + 4);

    BindScreen();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.ui.Handle());
    Mat4 ortho = glm::ortho(0.0f, float(_width), 0.0f, float(_height), -1.0f, 1.0f);
    glUniformMatrix4fv(g.ui.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(g.ui.Uniform("uTex"), 0);
    g.DrawUiQuads(quads, _stats);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

Image Renderer::ReadPixels() const {
    Image img;
    if (_null) return img;
    img.width = _width;
    img.height = _height;
    std::vector<uint8_t> raw(size_t(_width) * size_t(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(_originX, _originY, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's first row is the bottom one; images start at the top.
    img.pixels.resize(raw.size());
    size_t row = size_t(_width) * 4;
    for (int y = 0; y < _height; ++y)
        std::copy_n(&raw[size_t(_height - 1 - y) * row], row, &img.pixels[size_t(y) * row]);
    // The window's alpha is meaningless in a picture: write it opaque.
    for (size_t i = 3; i < img.pixels.size(); i += 4)
        img.pixels[i] = 255;
    return img;
}

bool Renderer::CaptureToPng(const std::string& path) const {
    if (_null) {
        Log::Error("CaptureToPng " + path + ": nothing is drawn without a GL context (headless run)");
        return false;
    }
    Image img = ReadPixels();
    if (!img.WritePng(path)) {
        Log::Error("CaptureToPng: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace es
