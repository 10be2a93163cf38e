#include "ambience/splash_screen.h"

#include "app/scenedata/registry.h"

namespace sky {

void SplashScreen::onStart() { world().loadScene(1); }

SKY_REGISTER_COMPONENT(SplashScreen, [](data::TypeBuilder<SplashScreen>&) {});

}  // namespace sky
