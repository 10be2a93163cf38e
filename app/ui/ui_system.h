// The system the runtime calls: layout of every canvas, pointer routing with multi-touch,
// and the draw list for the render glue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/engine/component.h"
#include "app/ui/draw_list.h"
#include "app/ui/pointer.h"
#include "app/ui/selectable.h"
#include "app/ui/text_measure.h"

namespace sky {
class SceneObject;
class World;
struct InputEvent;  // app/platform/events.h
}  // namespace sky

namespace sky::ui {

class Canvas;
class CanvasGroup;
class RectMask;
class RectTransform;

class UiSystem {
public:
    /// Works on the world named by the last call that takes one (buildDrawList, handleEvents,
    /// click, screenRect); pointer calls before that find nothing.
    UiSystem() = default;
    explicit UiSystem(World& world) : world_(&world) {}

    /// Installs the runtime's text measure (the same hook as ui::setTextMeasure).
    static void setTextMeasure(TextMeasure measure) { ui::setTextMeasure(std::move(measure)); }

    /// The window size in pixels used for layout and pointers (default 1280 × 720).
    void setScreenSize(int width, int height);
    glm::ivec2 screenSize() const { return screen_; }

    /// Routes a pointer event; true when it landed on the interface (or on a widget holding
    /// the pointer), so the game should not take it as its own.
    bool pointer(const PointerEvent& event);
    bool pointerDown(PointerId id, glm::vec2 position);
    bool pointerMove(PointerId id, glm::vec2 position);
    bool pointerUp(PointerId id, glm::vec2 position);
    /// Routes the frame's pointer events (mouse and touches); focus loss cancels every held
    /// pointer. Other events are left to the input module.
    void handleEvents(World& world, const std::vector<InputEvent>& events);
    /// Releases every held pointer without clicks (focus lost, scene change).
    void cancelAllPointers();
    /// True while the pointer is held by a widget or its last position is over the interface.
    bool pointerOverUi(PointerId id);

    /// Lays out every active canvas and appends their draws in painter's order.
    void buildDrawList(std::vector<UiDrawCmd>& out, int screenWidth, int screenHeight);
    void buildDrawList(World& world, std::vector<UiDrawCmd>& out, int screenWidth,
                       int screenHeight);
    /// The object's rect in window pixels (also for inactive objects); empty when it is not
    /// under a canvas.
    UiRect screenRect(SceneObject& object);
    /// Presses and releases a pointer at the button's centre, as a finger would; true when
    /// that fired this button's click. Nothing happens for an inactive object.
    bool click(SceneObject& button);
    /// The top-most object under the point that takes or blocks pointers; nullptr when none.
    SceneObject* hitTest(glm::vec2 position);

private:
    struct Space {
        UiRect local;         // the object's rect in its parent's canvas space
        glm::vec2 offset{0};  // canvas space → window pixels: offset + scale * p
        glm::vec2 scale{1};
    };
    struct Node {
        SceneObject* object = nullptr;
        Space space;
        UiRect rect;  // window pixels
        UiRect clip;  // in force for this node (valid when clipped)
        bool clipped = false;
        float alpha = 1;
        bool blocks = true;
        float rotation = 0;   // degrees
        std::size_t end = 0;  // one past the last node of the subtree
    };

    // What a layout read besides the hierarchy: the components found on each node, and the
    // values of theirs and of the object's own transform that it used. Kept beside each node
    // (nodeInputs_ runs parallel to nodes_) to tell whether the layout still holds.
    static constexpr std::uint32_t kNoParent = ~std::uint32_t{0};
    struct NodeInputs {
        std::uint32_t parent = kNoParent;  // index of the parent node; kNoParent: a canvas root
        const Canvas* canvas = nullptr;    // for a canvas root
        RectTransform* rect = nullptr;
        const CanvasGroup* group = nullptr;
        const RectMask* mask = nullptr;
        std::uint64_t transformStamp = 0;
        glm::vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
        float alpha = 0;
        bool groupEnabled = false, blocksRaycasts = false, maskEnabled = false;
    };
    struct CanvasInputs {
        const Canvas* canvas = nullptr;
        bool enabled = false, scaleWithScreen = false;
        int sortingOrder = 0;
        glm::vec2 referenceResolution{0};
        float matchWidthOrHeight = 0;
    };

    /// Brings the layout up to date: all of it again when the hierarchy, the canvases or the
    /// screen changed, otherwise only the subtrees whose own inputs changed (often none).
    void layout();
    void layoutAll();
    bool structureHolds() const;
    void refreshChangedNodes();
    static NodeInputs inputsOf(SceneObject& object);
    static void readValues(NodeInputs& in, const SceneObject& object);
    static bool valuesChanged(const NodeInputs& in, const SceneObject& object);
    static CanvasInputs inputsOf(const Canvas& canvas);
    /// One node from its parent's inherited node and the components found on it; the one
    /// place a node's values are computed, for a whole layout and for a refresh alike.
    Node makeNode(SceneObject& object, const Node& parent, const NodeInputs& in) const;
    static Node inheritedBy(const Node& node, const NodeInputs& in);
    void layoutObject(SceneObject& object, const Node& parent, std::uint32_t parentIndex,
                      const Canvas* canvas);
    static Space childSpace(const Space& parent, SceneObject& child);
    static Space childSpace(const Space& parent, SceneObject& child, const RectTransform* rt);
    static UiRect toScreen(const Space& s);
    Space canvasSpace(const Canvas& canvas) const;
    const Node* nodeOf(const SceneObject& object) const;
    bool takesPointers(const Node& node) const;
    Selectable* handlerFor(SceneObject* hit) const;
    PointerInput inputFor(Selectable& widget, PointerId id, glm::vec2 position);
    void emitNode(const Node& node, std::vector<UiDrawCmd>& out) const;

    World* world_ = nullptr;
    glm::ivec2 screen_{1280, 720};
    std::vector<Node> nodes_;
    // Object id slot → its node in the last layout. Never cleared: an entry counts only when
    // the node it names is that very object, which holds for every object laid out last.
    std::vector<std::uint32_t> index_;
    // The inputs of the last layout (nodeInputs_ parallel to nodes_), and the world, scene
    // generation and screen size it was made for.
    std::vector<NodeInputs> nodeInputs_;
    std::vector<CanvasInputs> canvasInputs_;
    const World* laidOutWorld_ = nullptr;
    std::uint64_t laidOutGeneration_ = 0;
    glm::ivec2 laidOutScreen_{0};
    std::map<PointerId, Ref<Component>> captures_;
    std::map<PointerId, glm::vec2> positions_;
};

}  // namespace sky::ui
