// Reaching scene objects by position in the hierarchy ("child 1 of child 1 of the dialog"),
// as the gameplay scene's dialogs are wired. A missing link is bad scene data: it is logged
// with the path asked for and reads as nullptr instead of throwing.
#pragma once

#include <initializer_list>
#include <string>

#include "app/engine/engine.h"

namespace sky {

/// Follows child indices down from `from`; nullptr (logged) when a step is missing.
inline SceneObject* childPath(SceneObject* from, std::initializer_list<std::size_t> path) {
    SceneObject* at = from;
    std::string walked;
    for (std::size_t index : path) {
        walked += "/" + std::to_string(index);
        if (!at || index >= at->childCount()) {
            log::error(std::string("scene layout: '") + (from ? from->name() : "(none)") +
                       "' has no child at " + walked);
            return nullptr;
        }
        at = &at->child(index);
    }
    return at;
}

/// Activates or deactivates an object that may be missing.
inline void setActive(SceneObject* object, bool active) {
    if (object)
        object->setActive(active);
}
inline void setActive(const Ref<SceneObject>& object, bool active) {
    setActive(object.get(), active);
}

}  // namespace sky
