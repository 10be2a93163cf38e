/*
 * Loads scene 1 from onStart(): at once if showSeconds is zero or negative, otherwise after that
 * much real time.
 */
#include "ambience/splash_screen.h"

#include "app/scenedata/registry.h"

namespace sky {

void SplashScreen::onStart() {
    if (showSeconds <= 0) {
        world().loadScene(1);
        return;
    }
    invokeAfterReal(showSeconds, [this] { world().loadScene(1); });
}

SKY_REGISTER_COMPONENT(SplashScreen, [](data::TypeBuilder<SplashScreen>& t) {
    t.field("showSeconds", &SplashScreen::showSeconds);
});

}  // namespace sky
