// The on-screen joystick and the sink its axes go to.
#include <algorithm>

#include "app/engine/scene_object.h"
#include "app/ui/joystick.h"
#include "app/ui/rect_transform.h"
#include "app/ui/virtual_axis.h"

namespace sky::ui {

// The pointer lives in a function-local static, so it is ready on first use whatever the order of
// static initialisation. Returning a reference to the pointer lets install() write the same slot
// that installed() reads.
static VirtualAxisSink*& sinkSlot() {
    static VirtualAxisSink* sink = nullptr;
    return sink;
}

void VirtualAxisSink::install(VirtualAxisSink* sink) {
    sinkSlot() = sink;
}
VirtualAxisSink* VirtualAxisSink::installed() {
    return sinkSlot();
}

// An explicitly set knob wins over the first child. The result is null when there is neither,
// which write() checks.
SceneObject* Joystick::knobObject() const {
    if (SceneObject* k = knob.get())
        return k;
    return object().childCount() > 0 ? &object().child(0) : nullptr;
}

void Joystick::pointerDown(const PointerInput& in) {
    if (pointers().size() != 1)
        return;  // a second finger on the stick does not steer
    driver_ = in.id;
    steer(in);
}

void Joystick::pointerDrag(const PointerInput& in) {
    if (in.id == driver_)
        steer(in);
}

void Joystick::pointerUp(const PointerInput& in, bool) {
    if (in.id == driver_)
        write({0, 0}, {0, 0});
}

void Joystick::pointerLost(PointerId id) {
    if (id == driver_)
        write({0, 0}, {0, 0});
}

void Joystick::steer(const PointerInput& in) {
    float radius = in.rect.w * 0.5f * std::max(handleRange, 0.0f);
    // A zero-width rect or a handleRange of 0 or less would divide by zero below.
    if (radius <= 0)
        return;
    glm::vec2 d = in.position - in.rect.centre();
    glm::vec2 v{d.x / radius, -d.y / radius};  // window y runs down, the axis runs up
    float len = glm::length(v);
    if (len > 1) {
        v /= len;
        len = 1;
    }
    // v is a fraction of the radius, so this converts back to pixels and then to canvas units, as
    // anchoredPosition expects. With a radius of 100 px and 2 px per unit, full deflection moves
    // the knob 50 units.
    glm::vec2 knobUnits = v * radius / in.pixelsPerUnit;
    // Stopping at 0.999 keeps 1 - dz above zero.
    float dz = std::clamp(deadZone, 0.0f, 0.999f);
    glm::vec2 axes{0.0f};
    // Since dz is at least 0, len is positive here and v / len is defined. With a dead zone of
    // 0.2, a length of 0.6 reads (0.6 - 0.2) / 0.8 = 0.5.
    if (len > dz)
        axes = v / len * ((len - dz) / (1 - dz));  // rescaled so the edge still reads 1
    write(axes, knobUnits);
}

void Joystick::write(glm::vec2 v, glm::vec2 knobUnits) {
    value_ = v;
    if (SceneObject* k = knobObject()) {
        if (auto* rt = k->component<RectTransform>())
            rt->anchoredPosition = knobUnits;
    }
    if (VirtualAxisSink* sink = VirtualAxisSink::installed()) {
        sink->set(horizontalAxis, v.x);
        sink->set(verticalAxis, v.y);
    }
}

}  // namespace sky::ui
