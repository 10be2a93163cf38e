// The interface's component types, registered with the scene-data registry by the program.
#pragma once

#include "app/engine/engine.h"

namespace sky::ui {

/// Registers the widgets, the axis controls and the key shortcut.
void registerUiComponents(data::Registry& registry);

}  // namespace sky::ui
