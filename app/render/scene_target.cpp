#include "app/render/scene_target.h"

#include <algorithm>

#include "app/engine/log.h"

namespace sky::gfx {
namespace {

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
    static constexpr float kScale[6] = {0.5f, 0.6f, 0.75f, 0.75f, 1.0f, 1.0f};
    return kScale[std::clamp(qualityLevel, 0, 5)];
}

bool SceneTarget::init(std::string* error) {
    if (!program_.build(kStretchVertex, kStretchFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void SceneTarget::destroy() {
    program_.destroy();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    vao_ = fbo_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

bool SceneTarget::bind(int width, int height) {
    if (broken_ || width <= 0 || height <= 0) return false;
    if (width != width_ || height != height_) {
        if (!fbo_) glGenFramebuffers(1, &fbo_);
        if (!colour_) glGenTextures(1, &colour_);
        if (!depth_) glGenRenderbuffers(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::warn("renderer: no off-screen scene target; the 3-D view draws at full size");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            broken_ = true;
            return false;
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void SceneTarget::present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_SCISSOR_TEST);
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
    glDepthMask(GL_TRUE);
}

}  // namespace sky::gfx
