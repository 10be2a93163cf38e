#include "flight/registration.h"

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_propeller_animator.h"
#include "flight/aeroplane_user_control_2axis.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "flight/airplane_collision_force_detector.h"
#include "flight/autopilot.h"
#include "flight/cutscene_handler.h"
#include "flight/damaged_plane.h"
#include "flight/landing_gear.h"
#include "flight/level_complete_event_handler.h"
#include "flight/ring_collision_enabler.h"
#include "flight/roadside_character.h"
#include "flight/timer_time_script.h"
#include "flight/tutorial_hint_populate_data.h"
#include "flight/tutorial_script_handler.h"
#include "flight/zone_brake_button_trigger.h"
#include "flight/zone_plane_trigger.h"
#include "flight/zone_show_warning.h"
#include "flight/zone_speed_up.h"
#include "flight/zone_traffic_pause.h"

void registerFlightComponents(sky::data::Registry& registry) {
    registry.add<AeroplaneController>();
    registry.add<AeroplanePropellerAnimator>();
    registry.add<RotatePropeller>();
    registry.add<SpeedParticlesEnabler>();
    registry.add<AeroplaneUserControl2Axis>();
    registry.add<AeroplaneUserControl4Axis>();
    registry.add<AirplaneCollisionForce_Detector>();
    registry.add<WaterCollider_Handler>();
    registry.add<Autopilot>();
    registry.add<CutSceneHandler>();
    registry.add<OnDamagedPlaneEnabled>();
    registry.add<DamagedPlaneLookAt>();
    registry.add<LandingGear>();
    registry.add<LevelComplete_EventHandler>();
    registry.add<RingCollisionEnabler>();
    registry.add<CharacterAnimScript>();
    registry.add<TimeScript>();
    registry.add<Hint_Populate_Data>();
    registry.add<TutorialScript_Handler>();
    registry.add<BrakeButtonTrigger>();
    registry.add<PlaneTrigger>();
    registry.add<ShowWarning>();
    registry.add<SpeedUp>();
    registry.add<pausemovement>();
    registry.add<avoidAccident>();
}
