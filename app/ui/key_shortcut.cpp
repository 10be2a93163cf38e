/*
 * Registers the shortcut component with the single field scene data sets, its action.
 */
#include "app/ui/key_shortcut.h"

#include "app/scenedata/registry.h"

namespace sky::ui {

SKY_REGISTER_COMPONENT(KeyShortcut, [](data::TypeBuilder<KeyShortcut>& t) { t.field("action", &KeyShortcut::action); });

}  // namespace sky::ui
