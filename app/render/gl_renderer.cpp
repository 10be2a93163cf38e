/*
 * Draws whole frames with OpenGL and owns the GL objects this takes. init() must succeed first: it
 * builds the programs, vertex layouts and built-in textures that the later calls use. Meshes are
 * packed into a compact vertex format on upload and handed out as numeric ids, while textures go
 * by their GL names. drawFrame() renders the shadows, then each view's meshes and particles,
 * either into an offscreen target or straight into the window, and puts the interface on top at
 * full window resolution. The passes share GL state, so their order and the masks they leave
 * behind matter.
 */
#include "app/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "app/engine/log.h"
#include "app/render/gl_shaders.h"
#include "app/render/vertex_packing.h"

namespace sky::gfx {
namespace {

/// The vertex layout on the GPU, 16 bytes: the position on the mesh's 16-bit grid (the
/// fourth short only pads to four-byte alignment), the normal in 10 bits a component (signed,
/// normalised) and the colour in bytes. The programs normalise every normal they use, and the
/// grid's frame goes into the model matrix.
struct PackedVertex {
    std::uint16_t position[4];
    std::uint32_t normal;
    std::uint8_t colour[4];
};
// uploadMesh() uses this size as the stride and copies the array to the GPU as it is, so padding
// would waste memory on every vertex.
static_assert(sizeof(PackedVertex) == 16);

constexpr int kSceneSamples = 4;  // where anti-aliasing is on

/// Whether the window's framebuffer has a depth buffer (a desktop window is made without
/// one, a browser's canvas may have one).
bool defaultFramebufferHasDepth() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    // Some drivers report a missing attachment as an error rather than as 0 bits.
    while (glGetError() != GL_NO_ERROR) bits = 0;
    return bits > 0;
}

/// The next smaller level of a mip chain: each texel the mean of the 2x2 block above it
/// (the last row or column repeated where a size is odd), rounded to nearest.
std::vector<std::uint8_t> halve(const std::uint8_t* pixels, int width, int height, int channels,
                                int* outWidth, int* outHeight) {
    // Neither side drops below 1, so a long thin image keeps shrinking along its other side: 8x2
    // goes to 4x1, 2x1 and 1x1.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        // The clamp takes effect once a side is down to 1: with height 1 both y0 and y1 are 0, so
        // the single row counts twice and the divisor stays 4.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < channels; ++c) {
                const auto at = [&](int px, int py) {
                    return static_cast<unsigned>(pixels[(static_cast<std::size_t>(py) * width + px) * channels + c]);
                };
                const unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 before the division rounds to nearest: 10, 10, 11 and 11 sum to 42, and
                // 44 / 4 gives 11 where plain truncation gives 10.
                out[(static_cast<std::size_t>(y) * w + x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    *outWidth = w;
    *outHeight = h;
    return out;
}

// Takes tightly packed 8-bit pixels, one channel for GL_RED and otherwise four, and leaves the new
// texture bound. The caller owns the returned name.
GLuint makeTexture(int width, int height, GLenum format, const void* pixels, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // By default GL expects rows to start on four-byte boundaries, which would skew a one-channel
    // image whose width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!mipmaps || !pixels) return t;
    // The smaller levels are made here rather than by glGenerateMipmap: a software driver
    // compiles a blit program for it on every start, which cost more than the whole chain
    // takes on the CPU.
    const int channels = format == GL_RED ? 1 : 4;
    std::vector<std::uint8_t> level;
    const auto* above = static_cast<const std::uint8_t*>(pixels);
    int w = width, h = height;
    // The chain has to reach 1x1, because a mipmapped filter treats a texture with missing levels
    // as incomplete. halve() finishes reading the old level before the assignment replaces it, so
    // above may point into level.
    for (GLint n = 1; w > 1 || h > 1; ++n) {
        level = halve(above, w, h, channels, &w, &h);
        glTexImage2D(GL_TEXTURE_2D, n, internal, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
        above = level.data();
    }
    return t;
}

}  // namespace

GlRenderer::GlRenderer(const RendererConfig& config) : RendererCore(config) {}

// Needs a current GL context and a non-null error. It stops at the first failure; objects made up
// to then are left to the destructor.
bool GlRenderer::init(std::string* error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        *error = "no current GL context";
        return false;
    }
    struct Source {
        GlProgram* program;
        const char *vs, *fs, *name;
        std::string defines;
    };
    std::vector<Source> programs = {
        {&shadowProgram_, shaders::kShadowVertex, shaders::kShadowFragment, "shadow", {}},
        {&skyProgram_, shaders::kSkyVertex, shaders::kSkyFragment, "sky",
         skyDefines(quality().cloudOctaves)},
        {&particleProgram_, shaders::kParticleVertex, shaders::kParticleFragment, "particle", {}},
    };
    // The SHADING number equals the array index, which is how meshProgram() finds the variant from
    // the enum value.
    for (int i = 0; i < kShadingKinds; ++i) {
        programs.push_back({&meshPrograms_[i], shaders::kMeshVertex, shaders::kMeshFragment,
                            "mesh", "#define SHADING " + std::to_string(i) + "\n"});
    }
    // drawUi() picks by the same index: 0 for batches without a texture, 1 for textured ones and 2
    // for radial ones.
    for (int i = 0; i < kUiKinds; ++i) {
        programs.push_back({&uiPrograms_[i], shaders::kUiVertex, shaders::kUiFragment,
                            "interface", "#define UI_KIND " + std::to_string(i) + "\n"});
    }
    const auto started = std::chrono::steady_clock::now();
    for (auto& p : programs) {
        std::string why;
        if (!p.program->build(p.vs, p.fs, &why, p.defines)) {
            *error = std::string(p.name) + " shader failed: " + why;
            return false;
        }
    }
    // Start-up diagnostics: without the driver's shader cache (a first start) this is the
    // largest part of the renderer's start.
    skyOctaves_ = quality().cloudOctaves;
    const auto built = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    log::info("renderer: " + std::to_string(programs.size()) + " programs built in " +
              std::to_string(built.count()) + " ms");
    if (std::string why; !sceneTarget_.init(&why)) {
        *error = "scene stretch shader failed: " + why;
        return false;
    }
    // This follows the scene target's init, the last step here that can compile a shader;
    // releasing earlier would make the driver load its compiler again.
    releaseShaderCompiler();
    windowHasDepth_ = defaultFramebufferHasDepth();
    if (const char* s = std::getenv("SKY_SCENE_SCALE")) {
        // Zero means no override, since drawFrame() only uses values above 0. Text that is not a
        // number also gives 0, and 2 is cut to 1.
        sceneScaleOverride_ = std::clamp(static_cast<float>(std::atof(s)), 0.0f, 1.0f);
    }
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // This layout mirrors pushVertex(): position at byte 0, uv and kind together at byte 12,
    // colour at byte 24, 40 bytes in all.
    const GLsizei pstride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(24));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const GLsizei ustride = sizeof(UiVertex);
    const struct {
        GLint size;
        std::size_t offset;
    } uiAttrs[] = {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)},
                   {4, offsetof(UiVertex, colour)},   {2, offsetof(UiVertex, local)},
                   {2, offsetof(UiVertex, halfSize)}, {4, offsetof(UiVertex, shape)},
                   {4, offsetof(UiVertex, outline)}};
    // Attribute numbers follow the order of the table, so an entry moved there must move in the
    // interface shader's inputs as well.
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, uiAttrs[i].size, GL_FLOAT, GL_FALSE, ustride,
                              reinterpret_cast<void*>(uiAttrs[i].offset));
    }
    glBindVertexArray(0);

    for (int i = 0; i < 2; ++i) {
        const Font& f = font(i == 0 ? FontFace::Regular : FontFace::Bold);
        // A font that did not load gets no texture of its own.
        if (f.loaded()) {
            fontTextures_[i] = makeTexture(f.atlasWidth(), f.atlasHeight(), GL_RED,
                                           f.atlas().data(), false);
        }
    }
    iconTexture_ = makeTexture(icons().width, icons().height, GL_RGBA, icons().rgba.data(), true);
    // This has to come after the font and icon uploads, which still read the pixels from memory.
    dropUploadedPixels();
    // A single white texel is what uiTexture() returns when a batch has no image to show.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = makeTexture(1, 1, GL_RGBA, white, false);
    log::info(std::string("renderer: GL ") + version + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// releaseAll() runs here because virtual calls no longer reach this class once the base destructor
// has started. GL ignores the name 0 in the delete calls, so a renderer whose init() stopped early
// can be destroyed too.
GlRenderer::~GlRenderer() {
    releaseAll();
    for (GlProgram* p : {&shadowProgram_, &skyProgram_, &particleProgram_}) p->destroy();
    for (GlProgram& p : meshPrograms_) p.destroy();
    for (GlProgram& p : vertexLitPrograms_) p.destroy();
    for (GlProgram& p : uiPrograms_) p.destroy();
    sceneTarget_.destroy();
    GLuint vaos[] = {emptyVao_, particleVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {particleVbo_, uiVbo_};
    glDeleteBuffers(2, buffers);
    GLuint textures[] = {fontTextures_[0], fontTextures_[1], iconTexture_, whiteTexture_,
                         shadowTexture_};
    glDeleteTextures(5, textures);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

// Per-vertex variants are built on first use, so a quality level that never asks for them pays
// nothing. Kinds from kVertexLitKinds upwards have no such variant and stay lit per pixel.
GlProgram& GlRenderer::meshProgram(Shading shading) {
    const int kind = static_cast<int>(shading);
    if (!quality().vertexLighting || kind >= kVertexLitKinds || vertexLitFailed_) {
        return meshPrograms_[kind];
    }
    GlProgram& p = vertexLitPrograms_[kind];
    if (p.id() == 0) {
        std::string why;
        const std::string defines =
            "#define SHADING " + std::to_string(kind) + "\n#define VERTEX_LIGHTING 1\n";
        const bool built = p.build(shaders::kMeshVertex, shaders::kMeshFragment, &why, defines);
        releaseShaderCompiler();
        if (!built) {
            log::error("renderer: per-vertex lighting shader failed, lighting per pixel: " + why);
            // A failed build leaves the id at 0, so without this flag each later call would
            // compile the same broken shader again.
            vertexLitFailed_ = true;
            return meshPrograms_[kind];
        }
    }
    return p;
}

// Packs the vertices, uploads them with their indices and returns an id that is the slot number
// plus one, which keeps 0 free to mean no mesh. The mesh must have at least one vertex, because
// the bounds start from the first.
std::uint32_t GlRenderer::uploadMesh(const MeshData& data) {
    // The grid is made from the vertices themselves: the bounds a mesh carries may be stale.
    glm::vec3 lo = data.vertices.front().position, hi = lo;
    for (const Vertex& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const PositionGrid grid = positionGridFor(lo, hi);
    std::vector<PackedVertex> packed(data.vertices.size());
    for (std::size_t i = 0; i < data.vertices.size(); ++i) {
        const Vertex& v = data.vertices[i];
        const auto q = packPosition(v.position, grid);
        packed[i].position[0] = q[0];
        packed[i].position[1] = q[1];
        packed[i].position[2] = q[2];
        packed[i].position[3] = 0;
        packed[i].normal = packNormal(v.normal);
        for (int c = 0; c < 4; ++c) packed[i].colour[c] = packUnorm8(v.colour[c]);
    }
    GpuMesh m;
    // The shader receives positions in grid steps; this matrix takes them back to the mesh's own
    // units.
    m.gridToMesh = grid.toMesh();
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    // Meshes of up to 65,536 vertices (all that the scenes make) take half the index memory.
    if (data.vertices.size() <= 65536) {
        // 65,536 vertices have 65,535 as their highest index, which still fits in 16 bits, so the
        // narrowing loses nothing.
        const std::vector<std::uint16_t> shortIndices(data.indices.begin(), data.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(shortIndices.size() * sizeof(std::uint16_t)),
                     shortIndices.data(), GL_STATIC_DRAW);
        m.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
    }
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    // Not normalised: the shader sees the plain values 0 to 65535 that gridToMesh expects. The
    // fourth short is skipped by the stride.
    glVertexAttribPointer(0, 3, GL_UNSIGNED_SHORT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // GL accepts this packed type only with four components, although the normal uses three.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, colour)));
    // The index buffer binding is part of the vertex array, so unbinding here keeps a later index
    // buffer bind from changing this mesh.
    glBindVertexArray(0);
    // Released slots are used first, so an id can come back for a different mesh: after mesh 3 is
    // released, the next upload returns 3 again.
    if (!freeMeshes_.empty()) {
        const std::uint32_t id = freeMeshes_.back();
        freeMeshes_.pop_back();
        gpuMeshes_[id - 1] = m;
        return id;
    }
    gpuMeshes_.push_back(m);
    return static_cast<std::uint32_t>(gpuMeshes_.size());
}

// Ids of 0 or beyond the table are ignored. Release an id only once: a second call would list its
// slot as free twice, and two later meshes would then share it.
void GlRenderer::releaseMesh(std::uint32_t id) {
    if (id == 0 || id > gpuMeshes_.size()) return;
    GpuMesh& m = gpuMeshes_[id - 1];
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    // Clearing the slot drops the deleted GL names, which GL may give to new objects.
    m = {};
    freeMeshes_.push_back(id);
}

std::uint32_t GlRenderer::uploadTexture(int width, int height, const std::uint8_t* rgba) {
    return makeTexture(width, height, GL_RGBA, rgba, true);
}

// Here the id is the GL texture name itself, unlike mesh ids, which are slots in a table.
void GlRenderer::releaseTexture(std::uint32_t id) {
    GLuint t = id;
    if (t) glDeleteTextures(1, &t);
}

void GlRenderer::drawFrame(const FrameDesc& frame, const std::vector<CulledView>& views) {
    // Anti-aliasing is a multisampled scene target: the window's framebuffer has one sample
    // per pixel, so the interface, the stretch and the buffer swap never pay for four.
    const bool msaa = quality().msaa;
#ifdef GL_MULTISAMPLE  // desktop GL; GLES always uses the samples of a multisampled target
    if (msaa) {
        glEnable(GL_MULTISAMPLE);
    } else {
        glDisable(GL_MULTISAMPLE);
    }
#endif
    const int w = frame.framebufferWidth, h = frame.framebufferHeight;
    float scale = sceneScaleOverride_ > 0.0f ? sceneScaleOverride_
                                             : sceneResolutionScale(quality().level);
    // At least one pixel remains, so a very small window still gives the target a valid size. A
    // width of 1281 at scale 0.5 is 640.5 and rounds to 641.
    const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
    // The shadow pass binds framebuffers of its own, so it runs before the scene's target.
    ShadowInfo shadow;
    // All views share this one shadow result, made for the first view.
    if (!views.empty()) shadow = drawShadows(frame, views.front());
    // A frame without views holds only the interface and goes straight to the window. The target
    // is bound only when scaling, anti-aliasing or a missing depth buffer calls for it.
    const bool offscreen = !views.empty() && (scale < 1.0f || msaa || !windowHasDepth_) &&
                           sceneTarget_.bind(sw, sh, msaa ? kSceneSamples : 0);
    // If the target cannot be bound, the scene is drawn in the window at full size; keeping the
    // smaller scale would fill only a corner of it.
    if (!offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scale = 1.0f;
    }
    // glClear obeys both the scissor and the depth mask, so both are reset before the whole target
    // is cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, offscreen ? sw : w, offscreen ? sh : h);
    glClearColor(frame.clearColour.r, frame.clearColour.g, frame.clearColour.b,
                 frame.clearColour.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CulledView& view : views) {
        // The view's rectangle in the target's pixels; the projection keeps the window's
        // aspect ratio.
        const int x0 = static_cast<int>(std::lround(view.x * scale));
        const int y0 = static_cast<int>(std::lround(view.y * scale));
        const int x1 = static_cast<int>(std::lround((view.x + view.width) * scale));
        const int y1 = static_cast<int>(std::lround((view.y + view.height) * scale));
        // Sizes come from rounded edges so that neighbouring views meet exactly. At scale 0.5 a
        // view from 3 to 6 covers pixels 2 to 3, one wide; rounding its width alone would give 2
        // and overlap the next view.
        const int vw = std::max(1, x1 - x0), vh = std::max(1, y1 - y0);
        glViewport(x0, y0, vw, vh);
        // The scissor confines the clear below to this view, as the viewport does not limit
        // glClear.
        glScissor(x0, y0, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        // Depth is cleared for each view, so earlier views never hide it. A view that keeps the
        // colour is drawn over what is already there.
        glClear(view.view->clearColour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                       : GL_DEPTH_BUFFER_BIT);
        drawMeshes(frame, view, shadow);
        if (view.view->drawParticles) drawParticles(view);
        glDisable(GL_SCISSOR_TEST);
    }
    if (offscreen) {
        // The interface comes next and binds no framebuffer itself, so it relies on the window's
        // being bound after this.
        sceneTarget_.present(w, h);
        ++mutableStats().drawCalls;
    }
    glViewport(0, 0, w, h);
    drawUi(frame);
}

// Returns null when init() fails, and the half-built renderer is destroyed on the way out. The
// caller's error may be null here, while init() always gets a string to write to.
std::unique_ptr<Renderer> createGlRenderer(const RendererConfig& config, std::string* error) {
    auto r = std::make_unique<GlRenderer>(config);
    std::string why;
    if (!r->init(&why)) {
        log::error("renderer: GL back end cannot start: " + why);
        if (error) *error = why;
        return nullptr;
    }
    return r;
}

}  // namespace sky::gfx
