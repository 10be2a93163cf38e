// Geometry shared by the slider and the scrollbar: distances along the direction in which the
// value grows, and anchoring a part of the widget along that direction. Internal.
#pragma once

#include <glm/glm.hpp>

#include "app/engine/scene_object.h"
#include "app/ui/direction.h"
#include "app/ui/draw_list.h"
#include "app/ui/rect_transform.h"

namespace sky::ui {

inline bool isVertical(Direction d) {
    return d == Direction::BottomToTop || d == Direction::TopToBottom;
}

/// Length of the rect along the growth direction, pixels.
inline float trackLength(const UiRect& r, Direction d) {
    return isVertical(d) ? r.h : r.w;
}

/// Pixels from the rect's start edge to p along the growth direction (window y runs down).
inline float alongTrack(const UiRect& r, glm::vec2 p, Direction d) {
    switch (d) {
        case Direction::LeftToRight:
            return p.x - r.x;
        case Direction::RightToLeft:
            return r.x + r.w - p.x;
        case Direction::BottomToTop:
            return r.y + r.h - p.y;
        case Direction::TopToBottom:
            return p.y - r.y;
    }
    return 0;
}

/// Sets the anchors of `part` along the growth axis to span the fractions [from, to] of its
/// parent, measured from the start edge (canvas anchors run left to right and bottom to top).
inline void anchorAlong(SceneObject* part, Direction d, float from, float to) {
    if (!part)
        return;
    auto* rt = part->component<RectTransform>();
    if (!rt)
        return;
    bool reversed = d == Direction::RightToLeft || d == Direction::TopToBottom;
    float a = reversed ? 1 - to : from;
    float b = reversed ? 1 - from : to;
    int axis = isVertical(d) ? 1 : 0;
    rt->anchorMin[axis] = a;
    rt->anchorMax[axis] = b;
}

}  // namespace sky::ui
