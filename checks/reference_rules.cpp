// The references the game's controllers need filled in the scene: a field left empty is a
// dialog that never opens or a readout that never shows. Plus the start values that must
// agree with the code they mirror.
#include "checks/scene_names.h"
#include "checks/shipped_data_checks.h"

namespace sky::checks {
namespace {

using namespace names;

struct RequiredRow {
    int scene;
    const char* type;
    std::vector<const char*> fields;
};

// clang-format off
const RequiredRow kRequired[] = {
    {kGameplayScene, kController, {
        "objectiveDialog", "secondaryObjectiveDialog", "topBar", "controlsPanel", "flightButtons", "loadingScreenObject",
        "pauseDialog", "levelFailDialog", "levelCompleteDialog", "rateDialog", "levelObjects", "planeTemplates",
        "throttleBar", "planeCamera", "explosionTemplate", "altitudeSlider", "altitudeText", "speedText",
        "coinText", "doubleSpeedButton", "landingGearButton", "engineExplosionTemplate", "engineSmokeTemplate",
        "firstFlightTutorial", "minimap", "busTemplate", "carTemplate", "trailerTemplate", "vehicleCamera", "respawnButton",
        "respawnPoint", "cabinAnnouncements", "joystickControls", "throttleControls"}},
    {kMenuScene, kMenu, {
        "mainMenuScreen", "levelSelectionScreen", "planeSelectionScreen", "settingsDialog", "loadingScreenObject",
        "notEnoughCoins", "lowCheck", "mediumCheck", "highCheck", "hangar1", "hangar2", "levelButtons",
        "rewardedVideoButton", "hangarPlanes", "planeLocks", "unlockPlaneButton", "startPlayingButton",
        "planePriceText", "coinBalanceText", "planeSelectionCoinsText", "dailyBonusAnimation",
        "volumeSlider", "musicSlider"}},
    {kMenuScene, kConsent, {"mainMenu", kConsentTermsLink}},
};
// clang-format on

bool empty(const data::Json& v) {
    if (v.is_null())
        return true;
    if (v.is_string())
        return v.get_ref<const std::string&>().empty();
    if (v.is_array()) {
        if (v.empty())
            return true;
        for (const auto& e : v) {
            if (empty(e))
                return true;
        }
    }
    return false;
}

void checkRequired(const SceneView& view, const RequiredRow& row, const std::string& rule,
                   std::vector<std::string>& errors) {
    bool any = false;
    for (auto* o : view.objects()) {
        Component* c = componentNamed(*o, row.type);
        if (!c)
            continue;
        any = true;
        for (const char* field : row.fields) {
            if (empty(fieldValue(*c, field))) {
                errors.push_back(view.message(
                    o, std::string(row.type) + "." + field + " is empty or has an empty entry",
                    rule));
            }
        }
    }
    if (!any)
        errors.push_back(view.file() + ": /: no " + row.type + " [" + rule + "]");
}

// The gear starts lowered (the landing gear's own start state), and the controller's flag
// says "raised": the two must agree or every press of the gear button is one out of step.
void checkGearInStep(const SceneView& view, std::vector<std::string>& errors) {
    for (auto* o : view.objects()) {
        if (Component* c = componentNamed(*o, kController);
            c && fieldValue(*c, "landingGearRaised") == true) {
            errors.push_back(view.message(
                o,
                std::string(kController) + ".landingGearRaised is true while the gear starts lowered: "
                                           "the first press would lower it again",
                "state/landing-gear-in-step"));
        }
    }
}

}  // namespace

std::vector<Rule> referenceRules() {
    std::vector<Rule> rules;
    for (const auto& row : kRequired) {
        std::string id = std::string("references/") + row.type;
        rules.push_back({id, row.scene, [&row, id](const SceneView& v, auto& e) {
                             checkRequired(v, row, id, e);
                         }});
    }
    rules.push_back({"state/landing-gear-in-step", kGameplayScene, checkGearInStep});
    return rules;
}

}  // namespace sky::checks
