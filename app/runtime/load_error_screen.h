// What the program does when a scene cannot be loaded: a headless run reports it and stops
// with a failure; a window shows the player a screen with the file and the reason instead of
// an empty game.
#pragma once

#include <string>
#include <vector>

namespace sky {

class RenderSystem;

/// The lines that explain a failed scene load: the scene's file, then its errors (at most a
/// screenful, each shortened to fit).
std::vector<std::string> describeFailedLoad(int sceneIndex, const std::string& file,
                                            const std::vector<std::string>& errors);

/// Draws the error screen with these lines over everything else from now on.
void showLoadErrorScreen(RenderSystem& render, std::vector<std::string> lines);

}  // namespace sky
