// A button: clicks, and press and release for hold buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/scenedata/registry.h"
#include "app/ui/selectable.h"

namespace sky::ui {

/// Fires onClick when a pointer that pressed it lifts over it. onPress / onRelease mark the
/// first pointer down and the last pointer up (also when the button goes away while held), for
/// hold buttons such as a brake. Plays no sound itself.
class Button : public Selectable {
    SKY_COMPONENT(Button)
public:
    data::Event onClick;
    data::Event onPress;
    data::Event onRelease;

    void addClickListener(std::function<void()> fn) { clickListeners_.push_back(std::move(fn)); }
    void addPressListener(std::function<void()> fn) { pressListeners_.push_back(std::move(fn)); }
    void addReleaseListener(std::function<void()> fn) {
        releaseListeners_.push_back(std::move(fn));
    }
    /// Clicks fired so far.
    std::uint64_t clickCount() const { return clicks_; }

protected:
    void pointerDown(const PointerInput& in) override;
    void pointerUp(const PointerInput& in, bool inside) override;
    void pointerLost(PointerId id) override;

private:
    void release();
    std::vector<std::function<void()>> clickListeners_, pressListeners_, releaseListeners_;
    std::uint64_t clicks_ = 0;
};

}  // namespace sky::ui
