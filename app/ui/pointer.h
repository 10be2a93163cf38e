// Pointers as the interface sees them: a mouse or a finger, by id, in window pixels.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace sky::ui {

using PointerId = std::int64_t;

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

struct PointerEvent {
    PointerId id = 0;       ///< mouse or finger id
    glm::vec2 position{0};  ///< window pixels
    PointerPhase phase = PointerPhase::Down;
};

}  // namespace sky::ui
