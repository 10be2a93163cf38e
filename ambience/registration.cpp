#include "ambience/registration.h"

#include "ambience/active_deactive_fbx.h"
#include "ambience/bezier_animation_custom.h"
#include "ambience/boat.h"
#include "ambience/object_visible_invisible.h"
#include "ambience/simple_camera_look_at.h"
#include "ambience/splash_video.h"

void registerAmbienceComponents(sky::data::Registry& registry) {
    registry.add<ActiveDeactiveFbx>();
    registry.add<BezierAnimationCustom>();
    registry.add<Boat>();
    registry.add<ObjectvisibleInvisible>();
    registry.add<SimpleCameraLookAt>();
    registry.add<sky::SplashVideo>();
}
