// The game's input actions and their default keys, gamepad buttons and axes.
#pragma once

#include "app/input/input.h"

namespace sky::game {

sky::input::BindingTable gameBindings();

}  // namespace sky::game
