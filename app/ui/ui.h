// The interface: canvases laid out like a phone-game canvas, widgets as components, pointer
// routing with multi-touch, and a draw list for the render glue. docs/ui.md has the rules.
//
// Coordinates: a canvas works in canvas units with the origin at its bottom-left corner and
// y up (anchors (0,0) bottom left, (1,1) top right). Everything handed to or from the outside
// world (pointer positions, screen rectangles, draw commands) is in window pixels with the
// origin at the top left and y down.
//
// A UI object's position is its RectTransform; of its Transform only the local scale (x, y)
// and the rotation about z are used, so scale tweens work on the Transform as elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "app/ui/draw_list.h"

namespace sky {
struct InputEvent;  // app/platform/events.h
}

namespace sky::ui {

class UiSystem;
using PointerId = std::int64_t;

// ---------------------------------------------------------------------------------------------
// Scene-data types of the widgets.

/// One call a value-changed event makes. Without a fixed argument a float operation receives
/// the new value.
struct FloatBinding {
    Ref<Component> target;
    std::string op;
    bool takesArgument = true;  ///< false for an operation with no argument
    bool fixed = false;         ///< true: `fixedValue` is passed instead of the new value
    float fixedValue = 0;
};

/// A value-changed event: bindings from scene data plus listeners added from C++.
class FloatEvent {
public:
    std::vector<FloatBinding> bindings;
    /// Calls every binding whose target still exists, then every listener.
    void invoke(float value) const;
    void addListener(std::function<void(float)> listener);
    void clearListeners() { listeners_.clear(); }

private:
    std::vector<std::function<void(float)>> listeners_;
};

/// A procedural picture by name; scene data naming an unknown one is a load error.
struct PictureName {
    std::string name;
    bool empty() const { return name.empty(); }
};
/// The procedural pictures the render glue draws without an image file.
const std::vector<std::string_view>& proceduralPictures();
bool isProceduralPicture(std::string_view name);

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The way a slider or scrollbar grows as its value rises.
enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// Names of enum values as scene data writes them (the C++ names).
template <class E>
struct EnumNames;
template <>
struct EnumNames<FillMethod> {
    static constexpr const char* kType = "fill method";
    static constexpr std::array<std::string_view, 4> kNames{"None", "Horizontal", "Vertical",
                                                            "Radial360"};
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* kType = "text anchor";
    static constexpr std::array<std::string_view, 9> kNames{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
template <>
struct EnumNames<Direction> {
    static constexpr const char* kType = "direction";
    static constexpr std::array<std::string_view, 4> kNames{"LeftToRight", "RightToLeft",
                                                            "BottomToTop", "TopToBottom"};
};
template <class E>
concept NamedEnum = requires {
    EnumNames<E>::kNames;
};

// ---------------------------------------------------------------------------------------------
// Layout.

/// The layout rectangle of a UI object, relative to its parent's rectangle. An object under a
/// canvas without one fills its parent.
class RectTransform : public Component {
    SKY_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};  ///< 0..1 of the parent rect
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};             ///< 0..1 of the own rect; scale happens about it
    glm::vec2 anchoredPosition{0.0f};  ///< pivot offset from the anchor point, canvas units
    glm::vec2 sizeDelta{100.0f};       ///< size minus the anchors' span, canvas units

    /// Anchors at the parent's corners, no offset: the rect fills its parent.
    void stretch();
    /// Both anchors at one point of the parent (0..1), keeping size and position.
    void setAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    /// The rect in window pixels at the last layout (empty before the first one).
    UiRect lastScreenRect() const { return lastRect_; }
    bool wantsUpdate() const override { return false; }

private:
    friend class UiSystem;
    UiRect lastRect_;
};

/// The root of a UI tree. Scales its tree from the reference resolution to the screen.
class Canvas : public Component {
    SKY_COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    bool scaleWithScreen = true;      ///< false: one canvas unit is one pixel
    float matchWidthOrHeight = 0.5f;  ///< 0 follows the width, 1 the height (log-blended)
    int sortingOrder = 0;             ///< higher canvases draw over and take pointers before lower

    /// Pixels per canvas unit on a screen of this size (pixels).
    float scaleFactor(glm::vec2 screen) const;
    bool wantsUpdate() const override { return false; }
};

/// Alpha and input switches that apply to an object and everything below it.
class CanvasGroup : public Component {
    SKY_COMPONENT(CanvasGroup)
public:
    float alpha = 1;             ///< 0..1, multiplied down the hierarchy; 0 also stops pointers
    bool interactable = true;    ///< false: widgets below ignore pointers (they still block)
    bool blocksRaycasts = true;  ///< false: pointers pass through to whatever lies beneath

    void setAlpha(float a) { alpha = a; }
    void setInteractable(bool on) { interactable = on; }
    bool wantsUpdate() const override { return false; }
};

/// Clips the drawing of everything below the object, and pointers, to its rectangle.
class RectMask : public Component {
    SKY_COMPONENT(RectMask)
public:
    bool wantsUpdate() const override { return false; }
};

// ---------------------------------------------------------------------------------------------
// Graphics.

class Text : public Component {
    SKY_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 24;  ///< canvas units; the upper bound when best fit is on
    data::Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;            ///< break lines at spaces to fit the width ('\n' always breaks)
    bool bestFit = false;        ///< shrink (down to minFontSize) until the text fits the rect
    float minFontSize = 10;      ///< canvas units
    bool raycastTarget = false;  ///< true: the text blocks pointers like an image

    void setText(std::string value) { text = std::move(value); }
    bool wantsUpdate() const override { return false; }
};

class Image : public Component {
    SKY_COMPONENT(Image)
public:
    data::Color color{1, 1, 1, 1};
    data::AssetRef picture;  ///< a PNG below assets/; wins over `sprite`
    PictureName sprite;      ///< a procedural picture; empty or "rounded": a plain panel
    float cornerRadius = 0;  ///< canvas units, for plain panels
    bool gradient = false;   ///< plain panels: `color` at the top blending to gradientBottom
    data::Color gradientBottom{1, 1, 1, 1};
    float outlineWidth = 0;  ///< canvas units, plain panels
    data::Color outlineColor{0, 0, 0, 1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  ///< 0..1 (values outside are clamped when drawn)
    bool fillReverse = false;
    bool raycastTarget = true;  ///< false: pointers pass through the image

    /// A procedural picture name or an asset path ("textures/x.png"); an unknown procedural
    /// name is logged and changes nothing.
    void setSprite(std::string name);
    /// The picture shown: the asset path, else the procedural name ("" for a plain panel).
    const std::string& spriteName() const;
    void setFillAmount(float amount) { fillAmount = amount; }
    bool wantsUpdate() const override { return false; }
};

// ---------------------------------------------------------------------------------------------
// Widgets.

/// What a widget learns about a pointer that pressed it.
struct PointerInput {
    UiSystem& ui;
    PointerId id = 0;
    glm::vec2 position{0.0f};       ///< window pixels
    UiRect rect;                    ///< the widget's own rect, window pixels
    glm::vec2 pixelsPerUnit{1.0f};  ///< of the widget's own space (absolute values)
};

/// Base of the widgets that take pointers. Each pointer that pressed it is held until it
/// lifts, is cancelled, or the widget stops being interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    data::Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};  ///< multiplies the own Image
    data::Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, enabled, active, and no CanvasGroup above switches input off.
    bool isInteractable() const;
    bool pressed() const { return !pointers_.empty(); }
    bool holds(PointerId id) const;
    /// The tint for the Image on this object in its current state.
    glm::vec4 tint() const;
    void setInteractable(bool on) { interactable = on; }
    bool wantsUpdate() const override { return false; }
    void onDisabled() final;

protected:
    virtual void pointerDown(const PointerInput&) {}
    virtual void pointerDrag(const PointerInput&) {}
    /// `inside`: the pointer lifted over this same widget.
    virtual void pointerUp(const PointerInput&, bool /*inside*/) {}
    /// The pointer went away without a release (cancel, disable, no longer interactable).
    virtual void pointerLost(PointerId) {}
    const std::vector<PointerId>& pointers() const { return pointers_; }

private:
    friend class UiSystem;
    bool handleDown(const PointerInput& in);
    void handleDrag(const PointerInput& in);
    void handleUp(const PointerInput& in, bool inside);
    void handleLost(PointerId id);
    std::vector<PointerId> pointers_;
};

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

/// A value in [minValue, maxValue], dragged along its rect (or its handle's parent rect).
/// The fill and handle objects get their anchors from the value.
class Slider : public Selectable {
    SKY_COMPONENT(Slider)
public:
    Direction direction = Direction::LeftToRight;
    Ref<SceneObject> fillRect;    ///< stretched from the start to the value
    Ref<SceneObject> handleRect;  ///< anchored at the value
    FloatEvent onValueChanged;

    float value() const;
    /// Clamps (and rounds with whole numbers); fires onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Changes the range and re-clamps the value (notifying when it moves).
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);
    /// 0..1 along the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    void onEnabled() override;

protected:
    void pointerDown(const PointerInput& in) override;
    void pointerDrag(const PointerInput& in) override;

private:
    friend struct UiFields;
    float clampValue(float v) const;
    void set(float v, bool notify);
    void apply(float v, bool notify, float before);
    void updateVisuals();
    void dragTo(const PointerInput& in);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    float grab_ = 0;  // pixels from the handle centre to the pointer along the axis
};

/// A value in 0..1 with a handle of `size` (0..1 of the track), e.g. a throttle bar running
/// bottom to top. With numberOfSteps > 1 the value snaps to that many evenly spaced steps.
class Scrollbar : public Selectable {
    SKY_COMPONENT(Scrollbar)
public:
    Direction direction = Direction::LeftToRight;
    Ref<SceneObject> handleRect;  ///< its parent's rect is the track; the own rect without it
    FloatEvent onValueChanged;

    float value() const;
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);
    int numberOfSteps() const { return steps_; }
    void setNumberOfSteps(int steps);
    void onEnabled() override;

protected:
    void pointerDown(const PointerInput& in) override;
    void pointerDrag(const PointerInput& in) override;

private:
    friend struct UiFields;
    float clampValue(float v) const;
    void set(float v, bool notify);
    void apply(float v, bool notify, float before);
    void updateVisuals();
    void dragTo(const PointerInput& in);
    float value_ = 0, size_ = 0.2f;
    int steps_ = 0;
    float grab_ = 0;
};

/// Where on-screen controls write their virtual axes; the input glue installs one.
class VirtualAxisSink {
public:
    virtual ~VirtualAxisSink() = default;
    /// Sets a named virtual axis ("Horizontal", "Vertical") to a value in -1..1.
    virtual void set(std::string_view axis, float value) = 0;

    /// Installs the process-wide sink (nullptr: none). The installer owns it and must remove
    /// it before destroying it.
    static void install(VirtualAxisSink* sink);
    static VirtualAxisSink* installed();
};

/// An on-screen joystick: the first pointer that presses it steers; its offset from the centre
/// over the rect's half-width (times handleRange) gives the axes, clamped to the unit circle.
/// Lifting that pointer returns both axes to 0.
class Joystick : public Selectable {
    SKY_COMPONENT(Joystick)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<SceneObject> knob;  ///< moved with the pointer; the first child when not set
    float handleRange = 1;  ///< travel as a fraction of the half-width
    float deadZone = 0;     ///< 0..1 of the travel in which the axes read 0

    /// x right, y up, each -1..1.
    glm::vec2 value() const { return value_; }

protected:
    void pointerDown(const PointerInput& in) override;
    void pointerDrag(const PointerInput& in) override;
    void pointerUp(const PointerInput& in, bool inside) override;
    void pointerLost(PointerId id) override;

private:
    void steer(const PointerInput& in);
    void write(glm::vec2 v, glm::vec2 knobUnits);
    SceneObject* knobObject() const;
    glm::vec2 value_{0.0f};
    PointerId driver_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Text measuring.

/// Width in pixels of one line of text at a pixel size.
using TextMeasure = std::function<float(const std::string& text, float pixelSize, bool bold)>;
/// Installs the runtime's measure (empty: back to the estimate of 0.55 × size per character).
void setTextMeasure(TextMeasure measure);
float measureText(const std::string& text, float pixelSize, bool bold);

// ---------------------------------------------------------------------------------------------
// The system the runtime calls: layout, pointers and the draw list.

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

struct PointerEvent {
    PointerId id = 0;       ///< mouse or finger id
    glm::vec2 position{0};  ///< window pixels
    PointerPhase phase = PointerPhase::Down;
};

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
    std::unordered_map<std::uint64_t, std::size_t> index_;  // object id key → node
    std::map<PointerId, Ref<Component>> captures_;
    std::map<PointerId, glm::vec2> positions_;
};

/// Registers this library's component types with the scene-data registry.
void registerUiComponents(data::Registry& registry);

}  // namespace sky::ui

// ---------------------------------------------------------------------------------------------
// How scene data reads the widgets' own field types.

namespace sky::data {

template <ui::NamedEnum E>
struct FieldTraits<E> {
    static constexpr const char* kName = ui::EnumNames<E>::kType;
    static void read(E& v, const Json& j, LoadContext& ctx, const std::string& p) {
        const auto& names = ui::EnumNames<E>::kNames;
        if (j.is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == j.get<std::string>())
                    return void(v = static_cast<E>(i));
            }
        }
        std::string list;
        for (auto n : names)
            list += (list.empty() ? "" : ", ") + std::string(n);
        ctx.error(p, std::string("expected a ") + kName + ": one of " + list);
    }
    static Json write(const E& v) {
        return std::string(ui::EnumNames<E>::kNames[static_cast<std::size_t>(v)]);
    }
};

template <>
struct FieldTraits<ui::PictureName> {
    static constexpr const char* kName = "picture name";
    static void read(ui::PictureName& v, const Json& j, LoadContext& ctx, const std::string& p);
    static Json write(const ui::PictureName& v) { return v.name; }
};

template <>
struct FieldTraits<ui::FloatEvent> {
    static constexpr const char* kName = "value event";
    static void read(ui::FloatEvent& v, const Json& j, LoadContext& ctx, const std::string& p);
    static Json write(const ui::FloatEvent& v) { return static_cast<int>(v.bindings.size()); }
};

}  // namespace sky::data
