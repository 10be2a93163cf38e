/*
 * Gathers the rule groups into one table and runs the rules whose scene index matches the scene at
 * hand. The asset library gets in through a registered checker, which works out a file name for
 * the messages and passes on the caller's error list. The visibility test stands apart from that
 * path and climbs from an object to its root.
 */
#include "checks/shipped_data_checks.h"

#include "app/ui/ui.h"
#include "checks/scene_names.h"

namespace sky::checks {

const std::vector<Rule>& shippedDataRules() {
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> all;
        // Report order follows this list, and a new group runs only once it is named here.
        for (auto group : {widgetRules, controlRules, referenceRules, levelRules, linkRules, bayRules, sceneryRules}) {
            auto some = group();
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }();
    return rules;
}

void checkScene(World& world, int sceneIndex, const std::string& file,
                std::vector<std::string>& errors) {
    SceneView view(world, file);
    for (const auto& rule : shippedDataRules()) {
        if (rule.scene == sceneIndex)
            rule.check(view, errors);
    }
}

void addShippedDataCheckers(data::AssetLibrary& assets) {
    static bool added = false;
    if (added)
        return;
    added = true;
    assets.addChecker([](World& world, int sceneIndex, std::vector<std::string>& errors) {
        auto* lib = world.service<data::AssetLibrary>();
        auto files = lib ? lib->sceneFiles() : std::vector<std::string>{};
        // An index outside the library's list, or a missing library, still gets a label: 7 with
        // three files gives "scene 7".
        std::string file = sceneIndex >= 0 && sceneIndex < static_cast<int>(files.size())
                               ? "scenes/" + files[static_cast<std::size_t>(sceneIndex)]
                               : "scene " + std::to_string(sceneIndex);
        checkScene(world, sceneIndex, file, errors);
    });
}

bool canBeShown(const SceneView& view, const SceneObject& o, std::string* why) {
    auto heldNear = [&](const SceneObject& at) {
        const SceneObject* p = &at;
        for (int up = 0; p && up < 3; ++up, p = p->parent()) {
            if (view.referenced(*p))
                return true;
        }
        return false;
    };
    // Reads each object's own flag, not the inherited one, so the reason names the object that
    // blocks and not a child hidden by it.
    for (const SceneObject* at = &o; at; at = at->parent()) {
        if (!at->activeSelf() && !heldNear(*at)) {
            if (why)
                *why = objectPath(*at) + " is inactive and nothing in the scene can switch it on";
            return false;
        }
        // Unlike the inactive case, a reference to a parent does not count here.
        if (auto* g = at->component<ui::CanvasGroup>(); g && (g->alpha <= 0 || !g->interactable)) {
            if (!view.referenced(*at)) {
                if (why)
                    *why = objectPath(*at) +
                           " blocks input through its CanvasGroup and nothing changes it";
                return false;
            }
        }
    }
    return true;
}

}  // namespace sky::checks
