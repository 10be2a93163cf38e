// The scene-data names the data checks rely on, in one place: component types, their fields
// and operations as scene files spell them, and the object paths of the shipped scenes. A
// rename of a type, field or operation is one edit here.
#pragma once

namespace sky::checks::names {

// Scene build indices.
inline constexpr int kMenuScene = 1;
inline constexpr int kGameplayScene = 2;

// Widgets and the components that read a widget in code instead of through a binding.
inline constexpr const char* kButton = "Button";
inline constexpr const char* kSlider = "Slider";
inline constexpr const char* kScrollbar = "Scrollbar";
inline constexpr const char* kCanvasGroup = "CanvasGroup";
inline constexpr const char* kVehiclePedal = "VehiclePedal";
inline constexpr const char* kBarAxis = "BarAxis";

// Gameplay scene.
inline constexpr const char* kController = "Gameplay_Script_Handler";
inline constexpr const char* kControllerId = "GameController";
inline constexpr const char* kTutorial = "TutorialScript_Handler";
inline constexpr const char* kVoiceOvers = "VoiceOverHandler";
inline constexpr const char* kFareDialog = "collectFairHandler";
inline constexpr const char* kParkingDisplay = "ParkingUIHandler";

// Level mechanics.
inline constexpr const char* kRing = "RingCollisionEnabler";
inline constexpr const char* kRingNext = "nextRing";
inline constexpr const char* kRingLast = "islast";
inline constexpr const char* kWarningZone = "ShowWarning";
inline constexpr const char* kWarningOpens = "nextRing";
inline constexpr const char* kWarningOpensOther = "EnableOtherPath";
inline constexpr const char* kWarningBanner = "warningText";
inline constexpr const char* kBrakeHintZone = "BrakeButtonTrigger";
inline constexpr const char* kBrakeHintButton = "brakeButton";
inline constexpr const char* kBrakeOperation = "applyBrakes";
inline constexpr const char* kHintLine = "Hint_Populate_Data";
inline constexpr const char* kWater = "WaterCollider_Handler";
inline constexpr const char* kBoat = "Boat";
inline constexpr const char* kPlaneZone = "PlaneTrigger";
inline constexpr const char* kLookAt = "SimpleCameraLookAt";
inline constexpr const char* kBezierPath = "BezierAnimationCustom";
inline constexpr const char* kCutscene = "CutSceneHandler";
inline constexpr const char* kPassengers = "Passengerhandler";
inline constexpr const char* kPassengerPaths = "PassengerWaypoints";
inline constexpr const char* kWaypoints = "WaypointManager";
inline constexpr const char* kRespawnZone = "respawantriggerdetect";
inline constexpr const char* kRoadsideCharacter = "CharacterAnimScript";
inline constexpr const char* kPathFollower = "PathFollower";
inline constexpr const char* kSpeedZone = "SpeedUp";
inline constexpr const char* kTrafficPause = "pausemovement";
inline constexpr const char* kTrafficAvoid = "avoidAccident";
inline constexpr const char* kTimer = "TimeScript";
inline constexpr const char* kFlipBook = "ActiveDeactiveFbx";
inline constexpr const char* kShowHide = "ObjectvisibleInvisible";
inline constexpr const char* kLevelEnvironment = "LevelEnvironment";

// Tags.
inline constexpr const char* kTagRing = "Ring";
inline constexpr const char* kTagTargetZone = "LevelComplete_Call";

// Menu scene.
inline constexpr const char* kMenu = "Menus_Script_Handler";
inline constexpr const char* kSoundManager = "SoundManager_Script";
inline constexpr const char* kStore = "MyStoreHandler";
inline constexpr const char* kConsent = "Consent";
inline constexpr const char* kConsentTermsLink = "TermConditionsLink";
inline constexpr const char* kDailyBonus = "DailyBonusHandler";
inline constexpr const char* kAdTest = "Demo";

}  // namespace sky::checks::names
