// The OpenGL 3.3 core back end.
#pragma once

#include <utility>
#include <vector>

#include "app/render/gl_program.h"
#include "app/render/renderer_core.h"
#include "app/render/scene_target.h"
#include "app/render/ui_geometry.h"

namespace sky::gfx {

class GlRenderer final : public RendererCore {
public:
    explicit GlRenderer(const RendererConfig& config);
    ~GlRenderer() override;
    /// Builds shaders and fixed resources; false with the reason.
    bool init(std::string* error);
    bool isNull() const override { return false; }

protected:
    std::uint32_t uploadMesh(const MeshData& data) override;
    void releaseMesh(std::uint32_t backendId) override;
    std::uint32_t uploadTexture(int width, int height, const std::uint8_t* rgba) override;
    void releaseTexture(std::uint32_t backendId) override;
    void drawFrame(const FrameDesc& frame, const std::vector<CulledView>& views) override;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_INT;
        glm::mat4 gridToMesh{1.0f};  ///< the vertices' integer positions to the mesh's own
    };
    struct ShadowInfo {
        bool active = false;
        glm::mat4 matrix{1.0f};  ///< world to shadow-map texture space
    };

    // Scene passes (gl_scene.cpp).
    ShadowInfo drawShadows(const FrameDesc& frame, const CulledView& main);
    void drawSky(const FrameDesc& frame, const CulledView& view);
    void setFrameUniforms(GlProgram& program, const FrameDesc& frame, const CulledView& view,
                          const ShadowInfo& shadow);
    void drawMeshes(const FrameDesc& frame, const CulledView& view, const ShadowInfo& shadow);
    void drawOne(GlProgram& program, const MeshDraw& draw);
    void ensureShadowMap(int size);
    /// The sky program for the quality's cloud octaves, built when that count changes; false
    /// (logged) when it cannot be built.
    bool ensureSkyProgram();
    static std::string skyDefines(int cloudOctaves);

    // Overlays (gl_overlay.cpp).
    void drawParticles(const CulledView& view);
    void drawUi(const FrameDesc& frame);
    GLuint uiTexture(const UiBatch& batch) const;

    static constexpr int kShadingKinds = 4;  ///< one mesh program per Shading value
    GlProgram meshPrograms_[kShadingKinds];
    /// Smooth and flat shading lit per vertex, for the lowest quality levels; built the first
    /// time such a level draws them.
    static constexpr int kVertexLitKinds = 2;
    GlProgram vertexLitPrograms_[kVertexLitKinds];
    bool vertexLitFailed_ = false;  ///< they would not build: per-pixel lighting instead
    GlProgram& meshProgram(Shading shading);
    static constexpr int kUiKinds = 3;       ///< shapes only, with textures, with radial fill
    GlProgram uiPrograms_[kUiKinds];
    GlProgram shadowProgram_, skyProgram_, particleProgram_;
    int skyOctaves_ = -1;  ///< the cloud octaves skyProgram_ was built for
    std::vector<GpuMesh> gpuMeshes_;  ///< index = backend id - 1
    std::vector<std::uint32_t> freeMeshes_;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint fontTextures_[2] = {0, 0};
    GLuint iconTexture_ = 0, whiteTexture_ = 0;
    std::vector<float> particleVertices_;
    SceneTarget sceneTarget_;
    float sceneScaleOverride_ = 0.0f;  ///< SKY_SCENE_SCALE, for measurements; 0: by quality
    bool windowHasDepth_ = true;  ///< else the 3-D view always draws into sceneTarget_
    UiGeometry uiGeometry_;
    std::vector<std::uint32_t> transparent_;
    std::vector<std::pair<float, std::uint32_t>> opaque_;
};

}  // namespace sky::gfx
