// The game's invariant checks of its shipped scene data: every widget is bound and every call
// resolves, every control the game relies on exists, can be shown and calls the operation it
// should, every level carries its mechanics in a state a player can reach, and every link is
// one the platform opens. Each check is a rule with an id; a failing rule reports
// "file: /object/path: what is wrong [rule id]".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/scenedata/scenedata.h"
#include "checks/scene_view.h"

namespace sky::checks {

struct Rule {
    std::string id;  ///< "control/pause", "level-2/brake-hint": stable, for known-fault lists
    int scene = 0;   ///< build index of the scene the rule looks at
    std::function<void(const SceneView&, std::vector<std::string>& errors)> check;
};

/// Every rule, in report order.
const std::vector<Rule>& shippedDataRules();
/// The rules for one scene; also the checker --check-data runs.
void checkScene(World& world, int sceneIndex, const std::string& file,
                std::vector<std::string>& errors);
/// Adds the checks to what AssetLibrary::checkAll() runs (once, however often it is called).
void addShippedDataCheckers(data::AssetLibrary& assets);

// The rule groups (one file each).
std::vector<Rule> widgetRules();
std::vector<Rule> controlRules();
std::vector<Rule> referenceRules();
std::vector<Rule> levelRules();
std::vector<Rule> linkRules();
std::vector<Rule> bayRules();

/// How far a vehicle template's end triggers reach (length, m) and its widest body (m).
struct VehicleFootprint {
    float length = 0.f, width = 0.f;
};
VehicleFootprint vehicleFootprint(const data::Json& vehicleTemplate);
/// What is wrong with a parking-bay template for that vehicle; empty when it is painted and
/// sized to it.
std::vector<std::string> bayFaults(const data::Json& bayTemplate, const VehicleFootprint& vehicle);
std::vector<Rule> sceneryRules();

/// True when every inactive object from `o` up to its root can be switched on by something
/// (it, its parent or its grandparent is pointed at by a field or call of the scene), and no
/// canvas group above blocks it unless something points at that group too.
bool canBeShown(const SceneView& view, const SceneObject& o, std::string* why = nullptr);
/// A link the platform opens and not a placeholder address.
bool linkIsOpenable(const std::string& url);

}  // namespace sky::checks
