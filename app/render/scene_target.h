// The 3-D views drawn at a reduced resolution into an off-screen target, then stretched over
// the window before the interface is drawn at full resolution. A software rasteriser pays
// for every pixel of the scene; the interface's text and icons stay sharp.
#pragma once

#include "app/render/gl_program.h"

namespace sky::gfx {

/// Share of the window's width and height that the 3-D views are drawn at, for a quality
/// level 0..5 (clamped). 1 draws straight into the window.
float sceneResolutionScale(int qualityLevel);

/// A colour texture with a depth buffer, resized on demand, and the pass that stretches it
/// over the bound framebuffer with bilinear filtering.
class SceneTarget {
public:
    /// Builds the stretch program; false with the reason.
    bool init(std::string* error);
    void destroy();
    /// Makes the target width x height and binds it for drawing; false
    /// (and the window's framebuffer bound) when the driver cannot make it.
    bool bind(int width, int height);
    /// Draws the target over the whole viewport of the window's framebuffer.
    void present(int windowWidth, int windowHeight);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GlProgram program_;
    GLuint vao_ = 0, fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool broken_ = false;  ///< the driver refused the target once: never try again
};

}  // namespace sky::gfx
