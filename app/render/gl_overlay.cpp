// Drawn over the 3D scene: particles as camera-facing quads, then the interface.
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/gl_renderer.h"
#include "app/render/particles_impl.h"

namespace sky::gfx {
namespace {

// One vertex is ten floats: position (3), uv (2), kind (1) and colour (4). The attribute offsets
// set in GlRenderer::init() and the division by 10 in drawParticles() depend on this order and
// count.
void pushVertex(std::vector<float>& out, const glm::vec3& p, float u, float v, float kind,
                const glm::vec4& colour) {
    out.insert(out.end(), {p.x, p.y, p.z, u, v, kind, colour.r, colour.g, colour.b, colour.a});
}

// The corners must run around the outline: triangles 0-1-2 and 0-2-3 share the diagonal from
// corner 0 to corner 2, so a zigzag order would fold the quad.
void pushQuad(std::vector<float>& out, const glm::vec3 corners[4], float kind,
              const glm::vec4& colour) {
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) pushVertex(out, corners[i], uv[i][0], uv[i][1], kind, colour);
}

}  // namespace

// The quads face one camera, so the list is rebuilt for each view and drawn in a single call. This
// runs after the meshes, whose depth then hides the particles behind them.
void GlRenderer::drawParticles(const CulledView& view) {
    const ParticleSystem::Impl& ps = particles().impl();
    const Camera& cam = view.view->camera;
    const glm::vec3 right = cam.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = cam.rotation * glm::vec3(0, 1, 0);
    particleVertices_.clear();
    for (const EmitterState& e : ps.emitters) {
        if (!e.alive) continue;
        for (const Particle& p : e.particles) {
            const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            const float size = glm::mix(e.desc.sizeStart, e.desc.sizeEnd, t);
            // With colour (1, 0.5, 0), alpha 0.5 and additive 1 the vertex becomes (0.5, 0.25, 0,
            // 0), which leaves the background whole and adds light. With additive 0 the alpha
            // stays 0.5 and covers half of it.
            glm::vec4 c = glm::mix(e.desc.colourStart, e.desc.colourEnd, t);
            // Premultiplied, with the glowing share adding light instead of covering.
            c = glm::vec4(glm::vec3(c) * c.a, c.a * (1.0f - e.desc.additive));
            // Below a speed of 0.01 (1e-4 squared) there is no useful direction, so the particle
            // becomes a plain billboard. At speed 10 and stretch 0.05 the tail lies 0.5 behind the
            // particle.
            if (e.desc.stretch > 0.0f && glm::dot(p.velocity, p.velocity) > 1e-4f) {
                const glm::vec3 tail = p.position - p.velocity * e.desc.stretch;
                const glm::vec3 toCam = cam.position - p.position;
                glm::vec3 side = glm::cross(p.velocity, toCam);
                const float len = glm::length(side);
                // Here size is half the streak's width. When the particle flies along the line of
                // sight the cross product vanishes, so the camera's right axis stands in and
                // nothing is divided by zero.
                side = len > 1e-5f ? side / len * size : right * size;
                const glm::vec3 q[4] = {p.position - side, p.position + side, tail + side,
                                        tail - side};
                pushQuad(particleVertices_, q, 1.0f, c);
            } else {
                const glm::vec3 r = right * size, u = up * size;
                const glm::vec3 q[4] = {p.position - r - u, p.position + r - u,
                                        p.position + r + u, p.position - r + u};
                pushQuad(particleVertices_, q, 0.0f, c);
            }
        }
    }
    if (particleVertices_.empty()) return;
    particleProgram_.use();
    particleProgram_.set("uViewProj", view.viewProjection);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written, so overlapping particles blend instead of cutting holes in
    // each other.
    glDepthMask(GL_FALSE);
    // Streaks and billboards wind in opposite directions on screen, so culling would drop one of
    // the two kinds.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / 10));
    ++mutableStats().drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// An image without a record falls back to the white texture, as does a batch without a texture, so
// a valid texture name is bound either way.
GLuint GlRenderer::uiTexture(const UiBatch& batch) const {
    switch (batch.texture) {
        case UiTexture::Image: {
            const TextureRecord* r = texture(batch.image);
            return r ? r->backendId : whiteTexture_;
        }
        case UiTexture::FontRegular: return fontTextures_[0];
        case UiTexture::FontBold: return fontTextures_[1];
        case UiTexture::Icons: return iconTexture_;
        case UiTexture::None: break;
    }
    return whiteTexture_;
}

void GlRenderer::drawUi(const FrameDesc& frame) {
    uiGeometry_.clear();
    const UiResources res{&font(FontFace::Regular), &font(FontFace::Bold), &icons()};
    buildUiGeometry(frame.ui, res, frame.uiScale, uiGeometry_);
    if (uiGeometry_.vertices.empty()) return;
    // Uniforms belong to a program, so each variant needs its own copy before the batches switch
    // between them.
    for (GlProgram& p : uiPrograms_) {
        p.use();
        p.set("uScreen", glm::vec2(frame.framebufferWidth, frame.framebufferHeight));
        p.set("uTexture", 0);
    }
    const GlProgram* current = nullptr;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(uiGeometry_.vertices.size() * sizeof(UiVertex)),
                 uiGeometry_.vertices.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : uiGeometry_.batches) {
        if (b.count == 0) continue;
        // An empty scissor rectangle means the batch is not clipped.
        if (b.scissor.w > 0.0f && b.scissor.h > 0.0f) {
            glEnable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom and the interface from the top: in a 720-pixel
            // framebuffer, y 100 and height 50 give 720 - 100 - 50 = 570.
            glScissor(static_cast<GLint>(b.scissor.x),
                      static_cast<GLint>(frame.framebufferHeight - b.scissor.y - b.scissor.h),
                      static_cast<GLsizei>(b.scissor.w), static_cast<GLsizei>(b.scissor.h));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The cheapest program that can draw everything in the batch.
        const GlProgram& program = uiPrograms_[b.radial ? 2 : b.texture == UiTexture::None ? 0 : 1];
        if (&program != current) {
            program.use();
            current = &program;
        }
        glBindTexture(GL_TEXTURE_2D, uiTexture(b));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++mutableStats().drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // The depth mask also governs glClear, so depth writes are switched back on.
    glDepthMask(GL_TRUE);
}

}  // namespace sky::gfx
