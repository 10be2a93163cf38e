// Rules every scene follows whatever it holds: a button does something when pressed, a
// slider or bar that takes pointers feeds something, and every call a widget makes reaches
// a live component that has the operation.
#include "app/ui/ui.h"
#include "checks/scene_names.h"
#include "checks/shipped_data_checks.h"

namespace sky::checks {
namespace {

// Compares object identity, so a call made by a child object does not count for its parent.
bool hasCallFrom(const SceneView& view, const SceneObject& o) {
    for (const auto& c : view.calls()) {
        if (c.source == &o)
            return true;
    }
    return false;
}

// Looks only for the presence of a call. Whether its target and operation exist is left to
// callsResolve, so a button whose one call is broken is reported there and not here.
void buttonsBound(const SceneView& view, std::vector<std::string>& errors,
                  const std::string& rule) {
    for (auto* o : view.objects()) {
        if (!componentNamed(*o, names::kButton))
            continue;
        // A pedal button is read by its own component while held, not through calls.
        if (componentNamed(*o, names::kVehiclePedal))
            continue;
        if (!hasCallFrom(view, *o))
            errors.push_back(view.message(o, "a button that calls nothing", rule));
    }
}

void valueWidgetsBound(const SceneView& view, std::vector<std::string>& errors,
                       const std::string& rule) {
    for (auto* o : view.objects()) {
        // An object holding both widget types is judged for each, so it can be reported twice.
        for (const char* type : {names::kSlider, names::kScrollbar}) {
            // The cast needs both named types to derive from ui::Selectable. A missing component
            // stays null through it and is skipped by the test below, along with a widget set not
            // to be interactable, such as a bar used only as a display.
            auto* w = static_cast<ui::Selectable*>(componentNamed(*o, type));
            if (!w || !w->interactable)
                continue;
            // A bar axis turns the bar into an input axis without calls.
            if (componentNamed(*o, names::kBarAxis))
                continue;
            if (!hasCallFrom(view, *o)) {
                errors.push_back(view.message(
                    o, std::string("a ") + type + " that takes pointers and feeds nothing", rule));
            }
        }
    }
}

void callsResolve(const SceneView& view, std::vector<std::string>& errors,
                  const std::string& rule) {
    const auto& registry = data::Registry::instance();
    for (const auto& c : view.calls()) {
        // Must come first, since the lookup below reads the target's type name.
        if (!c.target) {
            errors.push_back(
                view.message(c.source, c.event + " calls '" + c.op + "' on nothing", rule));
            continue;
        }
        // The registry is asked by the target's type name. A type it does not know is reported in
        // the same words as one that lacks the operation.
        const data::TypeInfo* type = registry.find(c.target->typeName());
        if (!type || !type->ops.count(c.op)) {
            errors.push_back(view.message(c.source,
                                          c.event + " calls '" + c.op + "', which " +
                                              std::string(c.target->typeName()) + " does not have",
                                          rule));
        }
    }
}

}  // namespace

// Builds three rules for each of three scenes, nine in all, with ids such as
// "widgets/menu/buttons-bound".
std::vector<Rule> widgetRules() {
    std::vector<Rule> rules;
    const std::pair<int, const char*> scenes[] = {
        {0, "splash"}, {names::kMenuScene, "menu"}, {names::kGameplayScene, "gameplay"}};
    for (const auto& [scene, name] : scenes) {
        std::string base = std::string("widgets/") + name;
        // The lambda keeps its own copy of the id, because base is gone by the time a rule runs.
        rules.push_back({base + "/buttons-bound", scene,
                         [id = base + "/buttons-bound"](const SceneView& v, auto& e) {
                             buttonsBound(v, e, id);
                         }});
        rules.push_back({base + "/values-bound", scene,
                         [id = base + "/values-bound"](const SceneView& v, auto& e) {
                             valueWidgetsBound(v, e, id);
                         }});
        rules.push_back({base + "/calls-resolve", scene,
                         [id = base + "/calls-resolve"](const SceneView& v, auto& e) {
                             callsResolve(v, e, id);
                         }});
    }
    return rules;
}

}  // namespace sky::checks
