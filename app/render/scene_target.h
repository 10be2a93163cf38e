// The 3-D views drawn into an off-screen target, then put over the window before the
// interface is drawn at full resolution. The target is smaller than the window on the lower
// quality levels (a software rasteriser pays for every pixel of the scene, while the
// interface's text and icons stay sharp) and multisampled where anti-aliasing is on, so the
// window's own framebuffer never needs more than one sample per pixel.
#pragma once

#include "app/render/gl_program.h"

namespace sky::gfx {

/// Share of the window's width and height that the 3-D views are drawn at, for a quality
/// level 0..5 (clamped). 1 draws at the window's size.
float sceneResolutionScale(int qualityLevel);

/// A colour texture with a depth buffer, resized on demand, optionally drawn through a
/// multisampled pair of buffers that are resolved into it, and the pass that stretches it
/// over the window's framebuffer with bilinear filtering.
class SceneTarget {
public:
    /// Builds the stretch program; false with the reason.
    bool init(std::string* error);
    void destroy();
    /// Makes the target width x height with `samples` per pixel (0 or 1: none) and binds it
    /// for drawing; false (and the window's framebuffer bound) when the driver cannot make
    /// it, in which case it is not tried again.
    bool bind(int width, int height, int samples);
    /// Resolves the samples and puts the target over the whole window's framebuffer: copied
    /// when it has the window's size, else stretched.
    void present(int windowWidth, int windowHeight);
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    bool allocate(int width, int height, int samples);
    void release();

    GlProgram program_;
    GLuint vao_ = 0, fbo_ = 0, colour_ = 0, depth_ = 0;
    GLuint msFbo_ = 0, msColour_ = 0, msDepth_ = 0;  ///< only while multisampled
    int width_ = 0, height_ = 0, samples_ = 0;
    bool broken_ = false;  ///< the driver refused the target once: never try again
};

}  // namespace sky::gfx
