// GLSL sources. Written as "#version 330 core" but kept inside the GLSL ES 3.00 feature set
// so the same text, with its first line swapped, runs on phones.
#pragma once

namespace sky::gfx::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace sky::gfx::shaders
