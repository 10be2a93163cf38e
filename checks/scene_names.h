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
inline constexpr const char* kController = "GameplayController";
inline constexpr const char* kControllerId = "GameController";
inline constexpr const char* kTutorial = "FirstFlightTutorial";
inline constexpr const char* kVoiceOvers = "CabinAnnouncements";
inline constexpr const char* kFareDialog = "FareDialog";
inline constexpr const char* kParkingDisplay = "ParkingPanel";

// Level mechanics.
inline constexpr const char* kRing = "Ring";
inline constexpr const char* kRingNext = "nextRing";
inline constexpr const char* kRingLast = "isLast";
inline constexpr const char* kWarningZone = "WarningZone";
inline constexpr const char* kWarningOpens = "alternativeRing";
inline constexpr const char* kWarningOpensOther = "opensAlternativeRing";
inline constexpr const char* kWarningBanner = "banner";
inline constexpr const char* kBrakeHintZone = "BrakeHintZone";
inline constexpr const char* kBrakeHintButton = "brakeButton";
inline constexpr const char* kBrakeOperation = "applyBrakes";
inline constexpr const char* kHintLine = "HintRotator";
inline constexpr const char* kWater = "WaterHazard";
inline constexpr const char* kBoat = "Boat";
inline constexpr const char* kPlaneZone = "BoatZone";
inline constexpr const char* kLookAt = "SimpleCameraLookAt";
inline constexpr const char* kBezierPath = "BezierFlight";
inline constexpr const char* kCutscene = "IntroCutscene";
inline constexpr const char* kPassengers = "PassengerBoarding";
inline constexpr const char* kPassengerPaths = "waypoints";
inline constexpr const char* kWaypoints = "WaypointManager";
inline constexpr const char* kRespawnZone = "RespawnZone";
inline constexpr const char* kRoadsideCharacter = "RoadsideCharacter";
inline constexpr const char* kPathFollower = "PathFollower";
inline constexpr const char* kSpeedZone = "TrafficSpeedZone";
inline constexpr const char* kTrafficPause = "TrafficPauseZone";
inline constexpr const char* kTrafficAvoid = "TrafficYieldZone";
inline constexpr const char* kTimer = "LevelCountdown";
inline constexpr const char* kFlipBook = "FlipBook";
inline constexpr const char* kShowHide = "OffscreenHider";
inline constexpr const char* kLevelEnvironment = "LevelEnvironment";
inline constexpr const char* kSpotMarkerFade = "SpotMarkerFade";

// Set dressing.
inline constexpr const char* kMeshRenderer = "MeshRenderer";
/// The menu hangar's parked aeroplanes are the objects whose names start so.
inline constexpr const char* kParkedPrefix = "Parked";

// Tags.
inline constexpr const char* kTagRing = "Ring";
inline constexpr const char* kTagTargetZone = "LevelComplete_Call";

// Menu scene.
inline constexpr const char* kMenu = "MenuController";
inline constexpr const char* kSoundManager = "SoundManager";
inline constexpr const char* kStore = "CoinWallet";
inline constexpr const char* kConsent = "ConsentDialog";
inline constexpr const char* kConsentTermsLink = "termsLink";
inline constexpr const char* kDailyBonus = "DailyBonusPanel";
inline constexpr const char* kAdTest = "AdvertTestScreen";

}  // namespace sky::checks::names
