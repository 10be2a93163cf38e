// Placeholder adverts of the stand-in network, drawn over the interface, and the player's
// side of them: a press on a full-screen advert's close button closes it, and while one is on
// screen the game beneath takes no pointers.
#pragma once

#include <vector>

#include "app/platform/events.h"

namespace sky {

namespace gfx {
class UiList;
}
namespace ads {
class AdNetwork;
}

/// Appends the adverts on screen to the frame's 2D draws.
void drawAdverts(const ads::AdNetwork& network, gfx::UiList& out, int width, int height);
/// The close button of a full-screen advert filling the screen (window pixels).
struct CloseButton {
    float x, y, size;
};
CloseButton closeButtonFor(float x, float y, float w, float h);
/// Handles pointer events aimed at a full-screen advert; returns the events the interface
/// should still see (all of them when no full-screen advert is showing).
std::vector<InputEvent> filterAdvertPointers(ads::AdNetwork& network, const std::vector<InputEvent>& events);

}  // namespace sky
