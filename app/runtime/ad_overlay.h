// Placeholder adverts of the stand-in network, drawn over the interface, and the player's
// side of them: a press on a full-screen advert's close button closes it, and while one is on
// screen the game beneath takes no pointers.
#pragma once

#include <optional>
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
/// The full-screen advert on screen with its close button, where a press closes it.
struct FullScreenAdvert {
    CloseButton close;
    bool closable = false;  ///< the countdown is over: a press on the button closes it
};
/// Nothing when no full-screen advert is on screen.
std::optional<FullScreenAdvert> fullScreenAdvert(const ads::AdNetwork& network);
/// Handles pointer events aimed at a full-screen advert; returns the events the interface
/// should still see (all of them when no full-screen advert is showing).
std::vector<InputEvent> filterAdvertPointers(ads::AdNetwork& network, const std::vector<InputEvent>& events);

}  // namespace sky
