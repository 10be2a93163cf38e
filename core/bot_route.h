// Where the bots find the on-screen controls: the object paths of assets/bots/*.json, read
// once per world, so the scenes can change without touching the bots.
#pragma once

#include <string>

#include "app/engine/engine.h"

namespace sky::bot {

/// The path under `key` with "{N}" / "{P}" replaced by n; empty when the routes lack it. A
/// key may list several places of one control: the one shown wins.
std::string routePath(World& world, const std::string& key, int n = 0);
/// The object at that path in the live scene; nullptr when the path or the object is missing.
SceneObject* routeObject(World& world, const std::string& key, int n = 0);
/// A number under `key` (a level whose button opens a screen, say); fallback when missing.
int routeNumber(World& world, const std::string& key, int fallback);
/// Shown: the object exists and is active in the hierarchy.
bool routeShown(World& world, const std::string& key, int n = 0);

}  // namespace sky::bot
