/*
 * Adds the scene decoration component types to the registry the caller passes in and keeps no
 * state. SplashScreen is written with its namespace because it is declared inside sky.
 */
#include "ambience/registration.h"

#include "ambience/flip_book.h"
#include "ambience/lightning.h"
#include "ambience/bezier_flight.h"
#include "ambience/boat.h"
#include "ambience/offscreen_hider.h"
#include "ambience/simple_camera_look_at.h"
#include "ambience/splash_screen.h"

void registerAmbienceComponents(sky::data::Registry& registry) {
    registry.add<FlipBook>();
    registry.add<BezierFlight>();
    registry.add<Boat>();
    registry.add<Lightning>();
    registry.add<OffscreenHider>();
    registry.add<SimpleCameraLookAt>();
    registry.add<sky::SplashScreen>();
}
