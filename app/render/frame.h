// One frame described as plain data: the camera views, the environment, the mesh draws and
// the interface.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/camera.h"
#include "app/render/environment.h"
#include "app/render/handles.h"
#include "app/render/material.h"
#include "app/render/ui_list.h"

namespace sky::gfx {

/// One mesh drawn this frame, with its transform, material and culling layer.
struct MeshDraw {
    MeshHandle mesh;
    glm::mat4 transform{1.0f};
    Material material;
    std::uint64_t visibilityKey = 0;  ///< 0: not tracked
    std::uint32_t layer = 0;          ///< bit index tested against CameraView::cullingMask
    /// The shadow map draws only the mesh's first this many indices (0: all of them): the
    /// rest of the mesh cannot shadow anything that shows.
    std::uint32_t shadowIndexCount = 0;
};

/// Everything render() draws in one frame.
struct FrameDesc {
    std::vector<CameraView> cameras;
    Environment environment;
    std::vector<MeshDraw> meshes;
    UiList ui;
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};  ///< behind the first view when no sky
    float time = 0.0f;               ///< seconds, drives clouds and waves
    int framebufferWidth = 1280;     ///< drawable pixels
    int framebufferHeight = 720;
    float uiScale = 1.0f;            ///< drawable pixels per window pixel (HiDPI)
};

}  // namespace sky::gfx
