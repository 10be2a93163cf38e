// Keeping a layout up to date without laying out again. A layout reads the hierarchy (which
// the world's scene generation follows), the canvases, each object's own transform (its change
// stamp) and plain fields of the interface components, which game code and tweens write
// directly; those values are kept beside each node and compared. Screen rects asked for
// several times between two changes then cost one comparison pass, and a change (a slider's
// handle moving) recomputes only the subtree below it, with the same code as a whole layout.
#include <algorithm>

#include "app/engine/scene_object.h"
#include "app/engine/world.h"
#include "app/ui/canvas.h"
#include "app/ui/canvas_group.h"
#include "app/ui/rect_mask.h"
#include "app/ui/rect_transform.h"
#include "app/ui/ui_system.h"

namespace sky::ui {
namespace {

// Exact comparison on purpose: any change of a value, however small, counts. A NaN never
// compares equal, so a field holding one is recomputed every time, as a whole layout would.
bool same(glm::vec2 a, glm::vec2 b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

UiSystem::NodeInputs UiSystem::inputsOf(SceneObject& object) {
    NodeInputs in;
    in.rect = object.component<RectTransform>();
    in.group = object.component<CanvasGroup>();
    in.mask = object.component<RectMask>();
    readValues(in, object);
    return in;
}

void UiSystem::readValues(NodeInputs& in, const SceneObject& object) {
    in.transformStamp = object.transform().ownStamp();
    if (const RectTransform* rt = in.rect) {
        in.anchorMin = rt->anchorMin;
        in.anchorMax = rt->anchorMax;
        in.pivot = rt->pivot;
        in.anchoredPosition = rt->anchoredPosition;
        in.sizeDelta = rt->sizeDelta;
    }
    if (const CanvasGroup* g = in.group) {
        in.groupEnabled = g->enabled();
        in.alpha = g->alpha;
        in.blocksRaycasts = g->blocksRaycasts;
    }
    if (in.mask) in.maskEnabled = in.mask->enabled();
}

bool UiSystem::valuesChanged(const NodeInputs& in, const SceneObject& object) {
    if (object.transform().ownStamp() != in.transformStamp) return true;
    if (const RectTransform* rt = in.rect) {
        if (!same(rt->anchorMin, in.anchorMin) || !same(rt->anchorMax, in.anchorMax) ||
            !same(rt->pivot, in.pivot) || !same(rt->anchoredPosition, in.anchoredPosition) ||
            !same(rt->sizeDelta, in.sizeDelta)) {
            return true;
        }
    }
    if (const CanvasGroup* g = in.group) {
        if (g->enabled() != in.groupEnabled || !(g->alpha == in.alpha) ||
            g->blocksRaycasts != in.blocksRaycasts) {
            return true;
        }
    }
    return in.mask && in.mask->enabled() != in.maskEnabled;
}

UiSystem::CanvasInputs UiSystem::inputsOf(const Canvas& canvas) {
    CanvasInputs in;
    in.canvas = &canvas;
    in.enabled = canvas.enabled();
    in.scaleWithScreen = canvas.scaleWithScreen;
    in.sortingOrder = canvas.sortingOrder;
    in.referenceResolution = canvas.referenceResolution;
    in.matchWidthOrHeight = canvas.matchWidthOrHeight;
    return in;
}

bool UiSystem::structureHolds() const {
    if (!world_ || world_ != laidOutWorld_ || world_->sceneGeneration() != laidOutGeneration_ ||
        screen_ != laidOutScreen_) {
        return false;
    }
    // The same generation means the same objects and components: the pointers kept are live.
    for (const CanvasInputs& c : canvasInputs_) {
        const Canvas& now = *c.canvas;
        if (now.enabled() != c.enabled || now.scaleWithScreen != c.scaleWithScreen ||
            now.sortingOrder != c.sortingOrder || !same(now.referenceResolution, c.referenceResolution) ||
            !(now.matchWidthOrHeight == c.matchWidthOrHeight)) {
            return false;
        }
    }
    return true;
}

void UiSystem::refreshChangedNodes() {
    // Nodes are in parents-first order and each knows where its subtree ends: a changed node
    // is recomputed with everything below it, from its parent's node as it now stands.
    std::size_t dirtyEnd = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        NodeInputs& in = nodeInputs_[i];
        SceneObject& object = *nodes_[i].object;
        if (i >= dirtyEnd && !valuesChanged(in, object)) continue;
        readValues(in, object);
        Node parent;
        if (in.parent == kNoParent)
            parent.space = canvasSpace(*in.canvas);
        else
            parent = inheritedBy(nodes_[in.parent], nodeInputs_[in.parent]);
        std::size_t end = nodes_[i].end;
        nodes_[i] = makeNode(object, parent, in);
        nodes_[i].end = end;
        dirtyEnd = std::max(dirtyEnd, end);
    }
}

}  // namespace sky::ui
