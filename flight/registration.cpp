/*
 * Adds the flight component types to the registry the caller passes in, one call per type. Fields
 * and operations are described beside the components' own code with SKY_REGISTER_COMPONENT, while
 * this function settles which types the registry receives. It creates no component and keeps no
 * state.
 */
#include "flight/registration.h"

#include "flight/aeroplane_controller.h"
#include "flight/course_guide.h"
#include "flight/announcement_zone.h"
#include "flight/propeller_animator.h"
#include "flight/joystick_control.h"
#include "flight/tilt_control.h"
#include "flight/crash_detector.h"
#include "flight/autopilot.h"
#include "flight/clumsy_pilot.h"
#include "flight/intro_cutscene.h"
#include "flight/wreck.h"
#include "flight/landing_gear.h"
#include "flight/stranded_aeroplane_watch.h"
#include "flight/level_landing_mode.h"
#include "flight/landing_rule.h"
#include "flight/ring.h"
#include "flight/roadside_character.h"
#include "flight/level_countdown.h"
#include "flight/hint_rotator.h"
#include "flight/first_flight_tutorial.h"
#include "flight/brake_hint_zone.h"
#include "flight/boat_zone.h"
#include "flight/warning_zone.h"
#include "flight/traffic_speed_zone.h"
#include "flight/traffic_pause_zones.h"

// Each call names a class, so a type added here needs its header included above. One header may
// supply several types, as propeller_animator.h does for PropellerAnimator, SpinningPart and
// SpeedStreakSwitch.
void registerFlightComponents(sky::data::Registry& registry) {
    registry.add<AeroplaneController>();
    registry.add<PropellerAnimator>();
    registry.add<SpinningPart>();
    registry.add<SpeedStreakSwitch>();
    registry.add<JoystickControl>();
    registry.add<TiltControl>();
    registry.add<CrashDetector>();
    registry.add<WaterHazard>();
    registry.add<Autopilot>();
    registry.add<ClumsyPilot>();
    registry.add<IntroCutscene>();
    registry.add<Wreck>();
    registry.add<WreckCamera>();
    registry.add<LandingGear>();
    registry.add<LandingRule>();
    registry.add<Ring>();
    registry.add<RoadsideCharacter>();
    registry.add<LevelCountdown>();
    registry.add<HintRotator>();
    registry.add<FirstFlightTutorial>();
    registry.add<BrakeHintZone>();
    registry.add<BoatZone>();
    registry.add<WarningZone>();
    registry.add<TrafficSpeedZone>();
    registry.add<TrafficPauseZone>();
    registry.add<TrafficYieldZone>();
    registry.add<AnnouncementZone>();
    // Depends on LandingRule, which it looks up on the player aeroplane to set the completion
    // mode, so a level that uses it needs both types.
    registry.add<LevelLandingMode>();
    registry.add<CourseGuide>();
    registry.add<RunwaySurface>();
    registry.add<StrandedAeroplaneWatch>();
}
