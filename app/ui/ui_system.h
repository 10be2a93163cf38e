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

    void layout();
    void layoutObject(SceneObject& object, const Node& parent, bool isCanvas);
    static Space childSpace(const Space& parent, SceneObject& child);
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
    std::map<PointerId, Ref<Component>> captures_;
    std::map<PointerId, glm::vec2> positions_;
};

}  // namespace sky::ui
