// What the clumsy player's eyes take from the screen: the texts shown on the HUD, where an
// interface element sits, and where a thing of the 3D world appears in the picture of the
// camera that renders (the eye's own projection; nothing about the thing but its place).
// Screen places are in window pixels from the screen's centre, +x to the right, +y up.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"

namespace sky::bot {

/// Where a world point appears in the current camera's picture; nullopt when it lies behind
/// the camera (or there is no camera). The place may lie beyond the screen's edges.
std::optional<glm::vec2> seenAt(World& world, const glm::vec3& point);
/// Half the window's size in pixels.
glm::vec2 screenHalf(World& world);
/// The centre of a shown interface element (nullopt when it is hidden or missing).
std::optional<glm::vec2> elementAt(World& world, SceneObject* element);
/// The text an element shows (its own Text, or its first child's); empty when hidden.
std::string textShown(SceneObject* element);
/// The first number in a shown text ("640 m" reads 640); nullopt when there is none.
std::optional<float> numberIn(const std::string& text);

}  // namespace sky::bot
