// Pointer routing: the top-most object under a pointer that takes or blocks pointers is hit;
// the nearest widget at or above it receives the press and holds the pointer until it lifts.
#include <limits>

#include "app/engine/log.h"
#include "app/engine/scene_object.h"
#include "app/engine/world.h"
#include "app/platform/events.h"
#include "app/ui/button.h"
#include "app/ui/canvas.h"
#include "app/ui/image.h"
#include "app/ui/selectable.h"
#include "app/ui/text.h"
#include "app/ui/ui_system.h"

namespace sky::ui {

// The pointer the test helper presses with; no device reports it.
constexpr PointerId kClickPointer = std::numeric_limits<PointerId>::min();

// An object blocks pointers when it is visible and has an enabled raycast-target Image or Text, or
// an enabled Selectable. A Selectable's interactable flag plays no part here, so a
// disabled-looking control still covers what lies behind it.
bool UiSystem::takesPointers(const Node& n) const {
    if (!n.blocks || n.alpha <= 0)
        return false;
    const SceneObject& o = *n.object;
    if (auto* img = o.component<Image>(); img && img->enabled() && img->raycastTarget) {
        return true;
    }
    if (auto* t = o.component<Text>(); t && t->enabled() && t->raycastTarget)
        return true;
    auto* s = o.component<Selectable>();
    return s && s->enabled();
}

SceneObject* UiSystem::hitTest(glm::vec2 p) {
    layout();
    // Later nodes draw over earlier ones, so the search runs backwards.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->rect.contains(p) || (it->clipped && !it->clip.contains(p)))
            continue;
        if (takesPointers(*it))
            return it->object;
    }
    return nullptr;
}

// The object carrying the nearest canvas is still searched before the climb stops, so a press does
// not reach widgets outside that canvas. A null hit gives null, which pointerUp() relies on.
Selectable* UiSystem::handlerFor(SceneObject* hit) const {
    for (SceneObject* o = hit; o; o = o->parent()) {
        for (auto* s : o->componentsOfType<Selectable>()) {
            if (s->enabled())
                return s;
        }
        if (o->component<Canvas>())
            break;
    }
    return nullptr;
}

// The scale is made positive because canvas y runs against window y. A widget outside the current
// layout gets its rect through its ancestors and keeps 1 pixel per unit.
PointerInput UiSystem::inputFor(Selectable& widget, PointerId id, glm::vec2 position) {
    PointerInput in{*this, id, position, {}, glm::vec2(1.0f)};
    if (const Node* n = nodeOf(widget.object())) {
        in.rect = n->rect;
        in.pixelsPerUnit = glm::abs(n->space.scale);
    } else {
        in.rect = screenRect(widget.object());
    }
    return in;
}

bool UiSystem::pointer(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down:
            return pointerDown(e.id, e.position);
        case PointerPhase::Move:
            return pointerMove(e.id, e.position);
        case PointerPhase::Up:
            return pointerUp(e.id, e.position);
        case PointerPhase::Cancel: {
            auto it = captures_.find(e.id);
            bool held = it != captures_.end();
            if (held) {
                if (auto* s = dynamic_cast<Selectable*>(it->second.get()))
                    s->handleLost(e.id);
                captures_.erase(e.id);
            }
            positions_.erase(e.id);
            return held;
        }
    }
    return false;
}

// Returns true whenever the interface was hit, even if no widget took the press, so a plain
// picture also keeps the press from what is behind it. The pointer is captured only when
// handleDown() accepts it.
bool UiSystem::pointerDown(PointerId id, glm::vec2 position) {
    // A down without the up before it (a lost event): the old press ends without a click.
    if (auto it = captures_.find(id); it != captures_.end()) {
        if (auto* s = dynamic_cast<Selectable*>(it->second.get()))
            s->handleLost(id);
        captures_.erase(it);
    }
    positions_[id] = position;
    SceneObject* hit = hitTest(position);
    if (!hit)
        return false;
    if (Selectable* s = handlerFor(hit)) {
        if (s->handleDown(inputFor(*s, id, position)))
            captures_[id] = Ref<Component>(s);
    }
    return true;
}

bool UiSystem::pointerMove(PointerId id, glm::vec2 position) {
    positions_[id] = position;
    auto it = captures_.find(id);
    if (it == captures_.end())
        return hitTest(position) != nullptr;
    // The capture is a Ref to Component, so it is resolved and cast again on each event. Null
    // means the widget is gone.
    auto* s = dynamic_cast<Selectable*>(it->second.get());
    if (!s || !s->holds(id)) {
        captures_.erase(it);  // the widget went away or let go meanwhile
        return hitTest(position) != nullptr;
    }
    // inputFor() reads the node directly, so the layout must be current before the drag is
    // measured. The other branches get this from hitTest().
    layout();
    s->handleDrag(inputFor(*s, id, position));
    return true;
}

bool UiSystem::pointerUp(PointerId id, glm::vec2 position) {
    positions_[id] = position;
    SceneObject* hit = hitTest(position);
    auto it = captures_.find(id);
    if (it == captures_.end())
        return hit != nullptr;
    // The reference is copied and the capture dropped before handleUp(), so whatever the release
    // sets off finds the pointer already free.
    Ref<Component> held = it->second;
    captures_.erase(it);
    auto* s = dynamic_cast<Selectable*>(held.get());
    if (!s || !s->holds(id))
        return hit != nullptr;
    // Comparing handlers rather than hit objects lets a release over a child of the widget, such
    // as a button's label, count as inside.
    bool inside = handlerFor(hit) == s;
    s->handleUp(inputFor(*s, id, position), inside);
    return true;
}

void UiSystem::handleEvents(World& world, const std::vector<InputEvent>& events) {
    world_ = &world;
    for (const InputEvent& e : events) {
        glm::vec2 p{e.x, e.y};
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                pointerDown(e.pointerId, p);
                break;
            case InputEvent::Type::PointerMove:
                pointerMove(e.pointerId, p);
                break;
            case InputEvent::Type::PointerUp:
                pointerUp(e.pointerId, p);
                break;
            case InputEvent::Type::FocusLost:
                cancelAllPointers();
                break;
            default:
                break;
        }
    }
}

void UiSystem::cancelAllPointers() {
    // The captures are moved out first, so a handleLost() that changes captures_ cannot disturb
    // this loop. The clear() is needed because a moved-from map is left in an unspecified state.
    auto held = std::move(captures_);
    captures_.clear();
    for (auto& [id, ref] : held) {
        if (auto* s = dynamic_cast<Selectable*>(ref.get()))
            s->handleLost(id);
    }
}

// A held pointer counts as over the interface even after it slides off its widget, so a drag that
// began on a control stays with it. Otherwise the last known position is tested against the
// current layout.
bool UiSystem::pointerOverUi(PointerId id) {
    if (auto it = captures_.find(id); it != captures_.end() && it->second)
        return true;
    auto p = positions_.find(id);
    return p != positions_.end() && hitTest(p->second) != nullptr;
}

// Goes through the same routing as a real pointer, so a button that is covered, clipped or fully
// transparent is not clicked. Success is judged by the click count: 3 before and 4 after returns
// true, 3 and 3 returns false.
bool UiSystem::click(SceneObject& object) {
    auto* button = object.component<Button>();
    if (!button) {
        log::error("ui: click on '" + object.name() + "', which has no Button");
        return false;
    }
    if (!object.activeInHierarchy())
        return false;
    std::uint64_t before = button->clickCount();
    glm::vec2 centre = screenRect(object).centre();
    pointerDown(kClickPointer, centre);
    pointerUp(kClickPointer, centre);
    // Without this the helper's pointer would keep a last position, and pointerOverUi() would go
    // on testing it.
    positions_.erase(kClickPointer);
    return button->clickCount() > before;
}

}  // namespace sky::ui
