// A read-only view of one loaded scene for the data checks: object paths, the calls every
// widget event makes, and which objects the scene's fields and calls point at.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/scenedata/scenedata.h"

namespace sky::checks {

/// One call a widget event makes, with where it comes from.
struct SceneCall {
    const SceneObject* source = nullptr;  ///< the widget's object
    std::string event;                    ///< "Button.onClick", "Slider.onValueChanged"
    const Component* target = nullptr;    ///< null when the call did not resolve
    std::string op;
    std::string arg;  ///< the fixed argument as text ("" for none)
};

class SceneView {
public:
    /// Indexes a loaded scene. `file` is the scene file messages name ("scenes/menu.json").
    SceneView(World& world, std::string file);

    World& world() const { return world_; }
    const std::string& file() const { return file_; }
    /// Every object, roots first, depth first.
    const std::vector<SceneObject*>& objects() const { return objects_; }
    const std::vector<SceneCall>& calls() const { return calls_; }

    /// The objects a component's field points at (one for a reference, several for a list);
    /// empty when the field is unset or holds no references.
    std::vector<SceneObject*> targets(const Component& c, const std::string& field) const;
    /// Some field or call of the scene points at the object (so something can switch it on).
    bool referenced(const SceneObject& o) const { return referenced_.count(&o) > 0; }

    /// "file: /A/B: text [rule]".
    std::string message(const SceneObject* at, const std::string& text,
                        const std::string& rule) const;

private:
    void indexReferences();
    void indexCalls();
    World& world_;
    std::string file_;
    std::vector<SceneObject*> objects_;
    std::vector<SceneCall> calls_;
    std::map<std::pair<const Component*, std::string>, std::vector<SceneObject*>> fieldTargets_;
    std::set<const SceneObject*> referenced_;
};

/// "/Root/Child/Grandchild".
std::string objectPath(const SceneObject& o);
/// The first component with the registered type name, or null.
Component* componentNamed(const SceneObject& o, const std::string& type);
/// Every component of that type at or below `from` (inactive objects included).
std::vector<Component*> componentsBelow(const SceneObject& from, const std::string& type);
/// A field read through the registry (null when unknown).
data::Json fieldValue(const Component& c, const std::string& field);

}  // namespace sky::checks
