// Layout: every active canvas is walked parents first, each object's rect is placed inside its
// parent's from anchors, pivot, position and size, and its Transform scale is applied about
// its pivot. The result is one flat list of nodes in painter's order that drawing and hit
// testing share.
#include <algorithm>
#include <cmath>

#include "app/engine/log.h"
#include "app/engine/scene_object.h"
#include "app/engine/world.h"
#include "app/ui/canvas.h"
#include "app/ui/canvas_group.h"
#include "app/ui/rect_mask.h"
#include "app/ui/rect_transform.h"
#include "app/ui/ui_system.h"

namespace sky::ui {

// Rects that only touch count as disjoint: {0,0,10,10} and {10,0,5,5} give {10,0,0,0}. The size is
// never negative, so the result can be intersected again for nested masks.
UiRect UiRect::intersect(const UiRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0)
        return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

float Canvas::scaleFactor(glm::vec2 screen) const {
    if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
        screen.x <= 0 || screen.y <= 0) {
        return 1.0f;
    }
    // Blending the logarithms keeps the match symmetric: a screen twice as wide and half as
    // tall as the reference scales by 1 at a match of 0.5.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A match of 0 uses the width ratio alone and 1 the height ratio alone. With the width doubled
    // and the height unchanged, lw is 1 and lh is 0, so a match of 0.5 gives 2^0.5, about 1.41.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

void UiSystem::setScreenSize(int width, int height) {
    // At least one pixel each way keeps the screen from being empty, even for a minimised window.
    screen_ = {std::max(width, 1), std::max(height, 1)};
}

UiSystem::Space UiSystem::canvasSpace(const Canvas& canvas) const {
    glm::vec2 screen(screen_);
    float k = canvas.scaleFactor(screen);
    Space s;
    // The canvas always covers the whole screen. At 1920x1080 with k = 2 it measures 960x540
    // units; the offset and the negative y scale then send canvas y 0 to window y 1080 and y 540
    // to 0.
    s.local = {0, 0, screen.x / k, screen.y / k};
    s.offset = {0, screen.y};  // canvas y runs up, window y runs down
    s.scale = {k, -k};
    return s;
}

UiSystem::Space UiSystem::childSpace(const Space& parent, SceneObject& child) {
    return childSpace(parent, child, child.component<RectTransform>());
}

UiSystem::Space UiSystem::childSpace(const Space& parent, SceneObject& child, const RectTransform* rt) {
    const UiRect& p = parent.local;
    Space s;
    glm::vec2 pivot{0.5f};
    if (rt) {
        glm::vec2 pmin{p.x, p.y}, psize{p.w, p.h};
        // The anchors mark out a span of the parent, sizeDelta grows or shrinks it, and the pivot
        // decides which side the change goes to. In a parent 400 wide with anchors 0 and 1,
        // sizeDelta -20 and pivot 0.5, the size is 380, the pivot sits at 200 and the left edge at
        // 10.
        glm::vec2 amin = pmin + rt->anchorMin * psize;
        glm::vec2 amax = pmin + rt->anchorMax * psize;
        glm::vec2 size = (amax - amin) + rt->sizeDelta;
        glm::vec2 pivotPos = amin + (amax - amin) * rt->pivot + rt->anchoredPosition;
        glm::vec2 min = pivotPos - size * rt->pivot;
        s.local = {min.x, min.y, size.x, size.y};
        pivot = rt->pivot;
    } else {
        s.local = p;
    }
    // Scale about the pivot: p ↦ q + k·(p − q), then the parent's mapping.
    glm::vec2 q{s.local.x + s.local.w * pivot.x, s.local.y + s.local.h * pivot.y};
    glm::vec3 ls = child.transform().localScale();
    glm::vec2 k{ls.x, ls.y};
    // Expanding q + k·p − k·q leaves the constant q·(1 − k) for the offset and k for the scale.
    // The local rect itself stays unscaled, so children resolve their anchors in unscaled units
    // and the scale reaches them through the mapping. With q = 100 and k = 2, the pivot maps to
    // -100 + 200 = 100 and so stays in place.
    s.offset = parent.offset + parent.scale * (q * (glm::vec2(1.0f) - k));
    s.scale = parent.scale * k;
    return s;
}

// The canvas y scale is negative, and a local scale may be too, so the mapped corners can swap.
// Sorting them keeps width and height from going negative.
UiRect UiSystem::toScreen(const Space& s) {
    glm::vec2 a = s.offset + s.scale * glm::vec2(s.local.x, s.local.y);
    glm::vec2 b = s.offset + s.scale * glm::vec2(s.local.x + s.local.w, s.local.y + s.local.h);
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A canvas below another one is laid out as an ordinary object of the outer canvas, so only those
// without one above become roots.
static bool hasCanvasAbove(const SceneObject& object) {
    for (SceneObject* p = object.parent(); p; p = p->parent()) {
        if (p->component<Canvas>())
            return true;
    }
    return false;
}

// Queries call this first, so it has to be cheap when nothing changed: a full walk happens only
// when the world, its scene generation, the screen size or a canvas setting differs from the last
// one.
void UiSystem::layout() {
    if (structureHolds())
        refreshChangedNodes();
    else
        layoutAll();
}

void UiSystem::layoutAll() {
    nodes_.clear();
    nodeInputs_.clear();
    canvasInputs_.clear();
    laidOutWorld_ = world_;
    if (!world_)
        return;
    laidOutGeneration_ = world_->sceneGeneration();
    laidOutScreen_ = screen_;
    std::vector<Canvas*> canvases;
    for (Canvas* c : world_->findComponents<Canvas>(false)) {
        // Disabled and nested canvases are recorded too, though they start no walk. Otherwise
        // structureHolds() would not notice a disabled one being switched on.
        canvasInputs_.push_back(inputsOf(*c));
        if (c->enabled() && !hasCanvasAbove(c->object()))
            canvases.push_back(c);
    }
    // The stable sort keeps canvases of equal sortingOrder in the order the world listed them.
    // Later canvases land later in nodes_, so they draw on top and are hit first.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : canvases) {
        Node root;
        root.space = canvasSpace(*c);
        layoutObject(c->object(), root, kNoParent, c);
    }
}

UiSystem::Node UiSystem::makeNode(SceneObject& object, const Node& parent, const NodeInputs& in) const {
    // A root canvas takes its space straight from canvasSpace(): its own RectTransform, scale and
    // rotation do not affect the result.
    const bool isCanvas = in.parent == kNoParent;
    Node n;
    n.object = &object;
    n.space = isCanvas ? parent.space : childSpace(parent.space, object, in.rect);
    n.rect = toScreen(n.space);
    n.clip = parent.clip;
    n.clipped = parent.clipped;
    n.alpha = parent.alpha;
    n.blocks = parent.blocks;
    // Group alphas multiply down the tree, so 0.5 inside 0.5 gives 0.25. Blocking can only be
    // taken away: a group below one that does not block cannot turn it back on.
    if (const CanvasGroup* g = in.group; g && g->enabled()) {
        n.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        n.blocks = n.blocks && g->blocksRaycasts;
    }
    // Most interface objects are not turned: their roll is exactly 0 without the trigonometry.
    glm::quat turn = object.transform().localRotation();
    bool turned = turn != glm::quat(1, 0, 0, 0);
    n.rotation = parent.rotation + (isCanvas || !turned ? 0.0f : object.transform().localEulerDegrees().z);
    if (in.rect)
        in.rect->lastRect_ = n.rect;
    return n;
}

// A mask clips what lies below it, not itself.
UiSystem::Node UiSystem::inheritedBy(const Node& n, const NodeInputs& in) {
    // Works on a copy, so the masked object keeps its parent's clip. A mask inside another narrows
    // the clip to the overlap of both.
    Node inherited = n;
    if (const RectMask* m = in.mask; m && m->enabled()) {
        inherited.clip = n.clipped ? n.clip.intersect(n.rect) : n.rect;
        inherited.clipped = true;
    }
    return inherited;
}

void UiSystem::layoutObject(SceneObject& object, const Node& parent, std::uint32_t parentIndex,
                            const Canvas* canvas) {
    NodeInputs in = inputsOf(object);
    in.parent = parentIndex;
    in.canvas = canvas;
    Node n = makeNode(object, parent, in);

    // The node is remembered by index, not by reference, because the recursion below appends to
    // nodes_ and may move its storage.
    std::size_t self = nodes_.size();
    std::uint32_t slot = object.id().index;
    // Grows with half as much again to spare, so rising ids do not resize each time: slot 100
    // makes 151 entries.
    if (slot >= index_.size()) index_.resize(slot + 1 + slot / 2);
    index_[slot] = static_cast<std::uint32_t>(self);
    nodes_.push_back(n);
    nodeInputs_.push_back(in);

    Node inherited = inheritedBy(n, in);
    for (SceneObject* child : object.children()) {
        if (child->activeInHierarchy())
            layoutObject(*child, inherited, static_cast<std::uint32_t>(self), nullptr);
    }
    // One past the last descendant, known only after the children are appended.
    // refreshChangedNodes() relies on it to recompute a whole subtree.
    nodes_[self].end = nodes_.size();
}

const UiSystem::Node* UiSystem::nodeOf(const SceneObject& object) const {
    std::uint32_t slot = object.id().index;
    if (slot >= index_.size())
        return nullptr;
    std::size_t at = index_[slot];
    // index_ is not cleared between layouts, so an entry may be left from an earlier one. It
    // counts only if it is in range and the node there still belongs to this object.
    if (at >= nodes_.size() || nodes_[at].object != &object)
        return nullptr;
    return &nodes_[at];
}

UiRect UiSystem::screenRect(SceneObject& object) {
    // Asking for a rect also makes the object's world the one being laid out.
    world_ = &object.world();
    layout();
    if (const Node* n = nodeOf(object))
        return n->rect;
    // Not laid out (inactive, or its canvas is): place it through its ancestors.
    std::vector<SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (SceneObject* o = &object; o; o = o->parent()) {
        // Only the outermost canvas ends the climb. A nested one joins the chain as an ordinary
        // object, as in layoutObject().
        if (auto* c = o->component<Canvas>(); c && !hasCanvasAbove(*o)) {
            canvas = c;
            break;
        }
        chain.push_back(o);
    }
    if (!canvas) {
        log::warn("ui: '" + object.name() + "' is not under a canvas; it has no screen rect");
        return {};
    }
    Space s = canvasSpace(*canvas);
    // The chain was collected from the object upwards, while each space needs its parent's first,
    // hence the reverse walk.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        s = childSpace(s, **it);
    return toScreen(s);
}

}  // namespace sky::ui
