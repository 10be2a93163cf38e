// Looks at one frame of the interface as a player sees it and lists what is wrong with its
// layout: two visible controls or texts on top of each other, an advert over a control, an
// overlay (the minimap) drawn over a dialog, a text wider or taller than its box, the same
// text drawn twice.
//
// What counts as visible: an active object under an enabled root canvas with a group alpha
// above zero and not wholly clipped away, that no opaque panel painted after it covers
// (dialogs hide the screen beneath them behind their backdrop). Controls are the widgets
// that take pointers (buttons, sliders, scrollbars, joysticks); texts count with the box of
// their ink (the measured width of each line at the size the layout picks, one em high),
// so a wide box with a short word does not collide with its neighbours. Text is measured
// with the runtime's text-measure hook, which in a headless run is the renderer's own font
// metrics of the shipped fonts (the fonts load without GL).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sky {
class World;
namespace ads {
class AdNetwork;
}
namespace ui {
class UiSystem;
}
}  // namespace sky

namespace sky::test {

/// Every layout fault of the frame now on screen, one readable line each (empty: none).
/// Lays the interface out for the screen size given.
std::vector<std::string> auditScreen(World& world, ui::UiSystem& ui, const ads::AdNetwork* network,
                                     glm::ivec2 screen);

}  // namespace sky::test
