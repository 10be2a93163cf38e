// The renderer: meshes built from primitives, materials, one directional light, fog, sky,
// water, particles, cameras with frustum culling and visibility reports, and the 2D interface
// drawn last in window pixels. The caller describes each frame as plain data (FrameDesc) and
// calls render(); nothing is retained between frames except meshes, textures and emitters.
// The same API runs without GL (null mode) for headless tests: culling, visibility, particles
// and text measuring still work there, only the drawing is skipped.
#pragma once

#include "app/render/camera.h"
#include "app/render/detail.h"
#include "app/render/environment.h"
#include "app/render/frame.h"
#include "app/render/handles.h"
#include "app/render/material.h"
#include "app/render/mesh_data.h"
#include "app/render/model.h"
#include "app/render/particles.h"
#include "app/render/primitives.h"
#include "app/render/quality.h"
#include "app/render/renderer.h"
#include "app/render/shadow_casters.h"
#include "app/render/terrain.h"
#include "app/render/ui_list.h"
