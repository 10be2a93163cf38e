/*
 * Loads scene 1 as soon as the component starts, without delay.
 */
#include "ambience/splash_video.h"

#include "app/scenedata/registry.h"

namespace sky {

void SplashVideo::onStart() { world().loadScene(1); }

SKY_REGISTER_COMPONENT(SplashVideo, [](data::TypeBuilder<SplashVideo>&) {});

}  // namespace sky
