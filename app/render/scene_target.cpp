/*
 * Keeps an off-screen framebuffer for the 3-D views and puts its picture over the window. After
 * init(), a frame calls bind(), draws the scene and calls present(); bind() remakes the buffers
 * only when the size changes or multisampling goes on or off. With multisampling the scene is
 * drawn into separate sample buffers, which present() resolves either straight into the window or
 * into the colour texture for stretching. A failed allocation sets a lasting flag, and from then
 * on bind() refuses, leaving the caller to draw into the window.
 */
#include "app/render/scene_target.h"

#include <algorithm>

#include "app/engine/log.h"

namespace sky::gfx {
namespace {

// No vertex buffer is read: ids 0, 1 and 2 give (0,0), (2,0) and (0,2), which land at (-1,-1),
// (3,-1) and (-1,3). The part inside the viewport has texture coordinates from 0 to 1.
const char* const kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // One triangle that covers the whole viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 330 core
precision highp float;  // required by GLSL ES (the browser build), ignored by desktop GL
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColour;
void main() { fragColour = texture(uScene, vUv); }
)";

}  // namespace

float sceneResolutionScale(int qualityLevel) {
    // Levels 4 and 5 are for real GPUs and draw every pixel.
    static constexpr float kScale[6] = {0.4f, 0.5f, 0.75f, 0.75f, 1.0f, 1.0f};
    // The scale applies to each side, so level 0 turns a 1280x720 window into 512x288, about 16%
    // of the pixels.
    return kScale[std::clamp(qualityLevel, 0, 5)];
}

bool SceneTarget::init(std::string* error) {
    if (!program_.build(kStretchVertex, kStretchFragment, error)) return false;
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes, so an empty one is kept.
    glGenVertexArrays(1, &vao_);
    return true;
}

void SceneTarget::destroy() {
    program_.destroy();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
    release();
}

void SceneTarget::release() {
    GLuint fbos[] = {fbo_, msFbo_};
    // GL ignores the name 0 when deleting, so this also works on a target that is only partly made
    // or already released.
    glDeleteFramebuffers(2, fbos);
    if (colour_) glDeleteTextures(1, &colour_);
    GLuint buffers[] = {depth_, msColour_, msDepth_};
    glDeleteRenderbuffers(3, buffers);
    fbo_ = colour_ = depth_ = msFbo_ = msColour_ = msDepth_ = 0;
    // A zero size never matches a valid request, so the next accepted bind() allocates again.
    width_ = height_ = samples_ = 0;
}

bool SceneTarget::allocate(int width, int height, int samples) {
    release();
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    // A multisampled target resolves into the texture, which then needs no depth of its own.
    if (samples <= 1) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Asking for more samples than the driver's limit would be a GL error, so the request is
        // lowered: 8 becomes 4 where the limit is 4.
        samples = std::min(samples, static_cast<int>(most));
    }
    if (complete && samples > 1) {
        glGenFramebuffers(1, &msFbo_);
        GLuint rb[2];
        glGenRenderbuffers(2, rb);
        msColour_ = rb[0];
        msDepth_ = rb[1];
        glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  msColour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log::warn("renderer: no off-screen scene target; the 3-D view draws into the window");
        release();
        broken_ = true;
        return false;
    }
    width_ = width;
    height_ = height;
    // Holds the count really used, not the one asked for, with 0 standing for no multisampling.
    samples_ = samples > 1 ? samples : 0;
    return true;
}

bool SceneTarget::bind(int width, int height, int samples) {
    // An empty size is turned down without setting broken_, so a later call with a real size can
    // still succeed.
    if (broken_ || width <= 0 || height <= 0) return false;
    const int wanted = samples > 1 ? samples : 0;
    // A driver allowing fewer samples than asked keeps its lower count without remaking.
    const bool sameSamples = wanted == 0 ? samples_ == 0 : samples_ > 0;
    // Only a mismatch reaches allocate(), which makes repeated calls with the same size cheap.
    if ((width != width_ || height != height_ || !sameSamples) &&
        !allocate(width, height, wanted)) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msFbo_ : fbo_);
    return true;
}

void SceneTarget::present(int windowWidth, int windowHeight) {
    // The scissor test would clip both the blit and the triangle to whatever rectangle was last
    // set.
    glDisable(GL_SCISSOR_TEST);
    const bool sameSize = width_ == windowWidth && height_ == windowHeight;
    if (samples_ > 0) {
        // Resolving needs equal sizes: straight into the window when the target has its
        // size, else into the texture that is then stretched.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sameSize ? 0 : fbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // The blit has already filled the window. A target without multisampling goes on to the
    // triangle even at equal size.
    if (samples_ > 0 && sameSize) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    program_.use();
    program_.set("uScene", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The depth mask also governs glClear, so leaving it off would stop later depth clears from
    // working. The depth test, blending and face culling stay off for the code that draws next.
    glDepthMask(GL_TRUE);
}

}  // namespace sky::gfx
