// The 3D passes: shadow map, sky, opaque meshes, then transparent meshes and water.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/engine/log.h"
#include "app/render/gl_renderer.h"
#include "app/render/gl_shaders.h"

namespace sky::gfx {
namespace {

constexpr float kShadowRadius = 90.0f;   // metres covered around the camera's focus
constexpr float kShadowDepth = 500.0f;

bool isTransparent(const MeshDraw& d) {
    return d.material.shading == Shading::Water || d.material.colour.a < 0.999f;
}

}  // namespace

void GlRenderer::ensureShadowMap(int size) {
    if (size == shadowSize_) return;
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16 bits of depth are enough over the shadow's short range, and half the memory of 24
    // (which a software driver stores in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
#ifdef __EMSCRIPTEN__
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);  // GLES 3 has only the plural form
#else
    glDrawBuffer(GL_NONE);
#endif
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize_ = size;
}

GlRenderer::ShadowInfo GlRenderer::drawShadows(const FrameDesc& frame, const CulledView& main) {
    ShadowInfo info;
    const int size = quality().shadowMapSize;
    const Light& light = frame.environment.light;
    if (size <= 0 || light.intensity <= 0.0f) return info;
    ensureShadowMap(size);
    const GLint filter = quality().softShadows ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    // Centre the map a little ahead of the camera and snap it to whole texels so the shadow
    // edges do not crawl while the camera moves.
    const Camera& cam = main.view->camera;
    const glm::vec3 focus = cam.position + cam.forward() * (kShadowRadius * 0.6f);
    const glm::vec3 dir = glm::normalize(light.direction);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 rot = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 c = glm::vec3(rot * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * kShadowRadius / size;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), -c) * rot;
    const glm::mat4 proj = glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius,
                                      kShadowRadius, -kShadowDepth, kShadowDepth);
    const glm::mat4 lightViewProj = proj * view;
    const Frustum frustum(lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The outermost ring of texels stays at the far plane: the mesh program's lookups outside
    // the map clamp onto it and read lit, so they need no bounds test per pixel.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, size - 2, size - 2);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);  // the light's view is not mirrored
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.use();
    shadowProgram_.set("uLightViewProj", lightViewProj);
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshDraw& d = frame.meshes[i];
        if (!d.material.castShadow || isTransparent(d) || d.material.shading == Shading::Unlit) {
            continue;
        }
        const MeshRecord* r = mesh(d.mesh);
        if (!r) continue;
        const Sphere& s = meshSphere(i);
        if (!frustum.containsSphere(s.centre, s.radius)) continue;
        const GpuMesh& g = gpuMeshes_[r->backendId - 1];
        const auto wanted = static_cast<GLsizei>(d.shadowIndexCount);
        const GLsizei count = wanted > 0 ? std::min(g.indexCount, wanted) : g.indexCount;
        shadowProgram_.set("uModel", d.transform * g.gridToMesh);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, count, g.indexType, nullptr);
        ++mutableStats().drawCalls;
        mutableStats().shadowTriangles += count / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    info.active = true;
    info.matrix = bias * lightViewProj;
    return info;
}

std::string GlRenderer::skyDefines(int cloudOctaves) {
    return "#define CLOUD_OCTAVES " + std::to_string(cloudOctaves) + "\n";
}

bool GlRenderer::ensureSkyProgram() {
    const int octaves = quality().cloudOctaves;
    if (octaves == skyOctaves_) return skyProgram_.id() != 0;
    skyProgram_.destroy();
    skyOctaves_ = octaves;
    std::string why;
    const bool built = skyProgram_.build(shaders::kSkyVertex, shaders::kSkyFragment, &why,
                                         skyDefines(octaves));
    releaseShaderCompiler();  // as after the start's programs
    if (!built) {
        log::error("renderer: the sky shader failed, the sky is not drawn: " + why);
        return false;
    }
    return true;
}

void GlRenderer::drawSky(const FrameDesc& frame, const CulledView& view) {
    const Sky& sky = frame.environment.sky;
    if (!ensureSkyProgram()) return;
    skyProgram_.use();
    // The sky is drawn around the origin so far-away cameras keep full float precision.
    glm::mat4 rotOnly = view.viewMatrix;
    rotOnly[3] = glm::vec4(0, 0, 0, 1);
    skyProgram_.set("uInvViewProj", glm::inverse(view.projection * rotOnly));
    skyProgram_.set("uCameraPos", glm::vec3(0.0f));
    skyProgram_.set("uZenith", sky.zenith);
    skyProgram_.set("uHorizon", sky.horizon);
    skyProgram_.set("uGround", sky.ground);
    skyProgram_.set("uSunDir", -glm::normalize(frame.environment.light.direction));
    skyProgram_.set("uSunColour", sky.sunColour);
    const float cosDisc = sky.sunSize > 0.0f ? std::cos(glm::radians(sky.sunSize)) : 2.0f;
    skyProgram_.set("uSun", glm::vec2(cosDisc, sky.sunGlow));
    skyProgram_.set("uCloudCover", std::clamp(sky.cloudCover, 0.0f, 1.0f));
    skyProgram_.set("uCloudShape", glm::vec2(sky.cloudHeight, std::max(sky.cloudScale, 0.05f)));
    // Cloud drift wraps so the noise coordinates stay small however long the game runs.
    const glm::vec2 drift = sky.cloudWind * frame.time;
    skyProgram_.set("uCloudOffset", glm::mod(drift, glm::vec2(700.0f * 256.0f)) +
                                        glm::vec2(view.view->camera.position.x,
                                                  view.view->camera.position.z));
    skyProgram_.set("uCloudLit", sky.cloudLit);
    skyProgram_.set("uCloudShade", sky.cloudShade);
    skyProgram_.set("uFlash", std::clamp(sky.flash, 0.0f, 1.0f));
    // Drawn after the opaque meshes at the far plane, so only uncovered pixels pay for it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++mutableStats().drawCalls;
}

void GlRenderer::setFrameUniforms(GlProgram& p, const FrameDesc& frame, const CulledView& view,
                                  const ShadowInfo& shadow) {
    const Environment& env = frame.environment;
    p.set("uViewProj", view.viewProjection);
    p.set("uCameraPos", view.view->camera.position);
    p.set("uTime", frame.time);
    p.set("uLightDir", glm::normalize(env.light.direction));
    p.set("uLightColour", env.light.colour * std::max(env.light.intensity, 0.0f) +
                              glm::vec3(0.5f) * std::clamp(env.sky.flash, 0.0f, 1.0f));
    p.set("uAmbientSky", env.light.ambientSky * env.light.ambientIntensity);
    p.set("uAmbientGround", env.light.ambientGround * env.light.ambientIntensity);
    p.set("uFogMode", static_cast<int>(env.fog.mode));
    p.set("uFogColour", env.fog.colour);
    p.set("uFogParams", glm::vec3(env.fog.start, env.fog.end, env.fog.density));
    p.set("uShadowMode", shadow.active ? 1 : 0);
    p.set("uShadowMatrix", shadow.matrix);
    p.set("uShadowMap", 0);
    p.set("uWaterDeep", env.water.deep);
    p.set("uWaterShallow", env.water.shallow);
    p.set("uWaterFoam", env.water.foam);
    p.set("uWave", glm::vec3(env.water.waveHeight, std::max(env.water.waveLength, 0.5f),
                             env.water.waveSpeed));
    p.set("uWaterDetail", quality().waterDetail ? 1 : 0);
    p.set("uSkyHorizon", glm::mix(env.sky.horizon, env.sky.zenith, 0.3f));
}

void GlRenderer::drawOne(GlProgram& p, const MeshDraw& d) {
    const MeshRecord* r = mesh(d.mesh);
    const GpuMesh& g = gpuMeshes_[r->backendId - 1];
    p.set("uModel", d.transform * g.gridToMesh);
    p.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(d.transform))));
    p.set("uColour", d.material.colour);
    p.set("uEmissive", d.material.emissive);
    p.set("uVertexColour", d.material.vertexColour ? 1 : 0);
    p.set("uSpecular", d.material.specular);
    p.set("uFogEnabled", d.material.fog ? 1 : 0);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, g.indexType, nullptr);
    ++mutableStats().drawCalls;
}

void GlRenderer::drawMeshes(const FrameDesc& frame, const CulledView& view,
                            const ShadowInfo& shadow) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow.active ? shadowTexture_ : 0);
    // Each shading kind has its own program; a program gets this view's uniforms the first
    // time a draw needs it, and keeps them while the sky program runs in between.
    bool prepared[kShadingKinds] = {};
    GlProgram* current = nullptr;
    auto programFor = [&](const MeshDraw& d) -> GlProgram& {
        const int kind = static_cast<int>(d.material.shading);
        GlProgram& p = meshProgram(d.material.shading);
        if (&p != current) {
            p.use();
            current = &p;
            if (!prepared[kind]) setFrameUniforms(p, frame, view, shadow);
            prepared[kind] = true;
        }
        return p;
    };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirrored projection turns the meshes' counter-clockwise front faces clockwise.
    glFrontFace(view.view->camera.mirrored ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);
    transparent_.clear();
    opaque_.clear();
    const glm::vec3 eye = view.view->camera.position;
    auto distance = [&](std::uint32_t i) {
        return glm::length(glm::vec3(frame.meshes[i].transform[3]) - eye);
    };
    for (std::uint32_t i : view.visible) {
        if (isTransparent(frame.meshes[i])) {
            transparent_.push_back(i);
        } else {
            // Near to far lets the depth test reject hidden fragments before they are shaded.
            // The key is the far side of the bounding sphere, so meshes that surround the
            // camera (a hangar's floor and walls, terrain tiles) go after what stands on them.
            opaque_.push_back({distance(i) + meshSphere(i).radius, i});
        }
    }
    std::sort(opaque_.begin(), opaque_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, i] : opaque_) drawOne(programFor(frame.meshes[i]), frame.meshes[i]);
    if (view.view->drawSky) {
        drawSky(frame, view);
        current = nullptr;
    }
    if (transparent_.empty()) return;
    // Far to near, so blending stacks in the right order.
    std::sort(transparent_.begin(), transparent_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return distance(a) > distance(b); });
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (std::uint32_t i : transparent_) drawOne(programFor(frame.meshes[i]), frame.meshes[i]);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace sky::gfx
