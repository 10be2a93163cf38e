// What scene data may set on each interface component and which operations its events call.
#include "app/ui/ui.h"
#include "app/ui/axis_controls.h"
#include "app/ui/key_shortcut.h"

namespace sky::ui {

// Friend of the widgets whose values are clamped behind setters: scene data writes the stored
// values directly and the widget clamps them when it is enabled or read.
struct UiFields {
    // Naming a base member through a derived class still yields a pointer to a member of
    // Selectable, so the builder for T could not match it. The casts are valid because T derives
    // from Selectable, and a new widget gets the shared fields by calling this first.
    template <class T>
    static void selectable(data::TypeBuilder<T>& t) {
        // Members of the base, seen as members of T so the builder can take them.
        t.field("interactable", static_cast<bool T::*>(&Selectable::interactable));
        t.field("pressedTint", static_cast<data::Color T::*>(&Selectable::pressedTint));
        t.field("disabledTint", static_cast<data::Color T::*>(&Selectable::disabledTint));
        t.op("setInteractable", static_cast<void (T::*)(bool)>(&Selectable::setInteractable));
    }
    // The fields bind to the stored members, while the setValue operation goes through the setter.
    // Scene data can therefore leave value outside minValue..maxValue until the widget clamps it,
    // but an event cannot bypass the setter.
    static void slider(data::TypeBuilder<Slider>& t) {
        selectable(t);
        t.field("minValue", &Slider::min_);
        t.field("maxValue", &Slider::max_);
        t.field("value", &Slider::value_);
        t.field("wholeNumbers", &Slider::whole_);
        t.field("direction", &Slider::direction);
        t.field("fillRect", &Slider::fillRect);
        t.field("handleRect", &Slider::handleRect);
        t.field("onValueChanged", &Slider::onValueChanged);
        t.op("setValue", &Slider::setValue);
    }
    // Same split as the slider: value, size and numberOfSteps are stored as written, and events
    // change the value through setValue.
    static void scrollbar(data::TypeBuilder<Scrollbar>& t) {
        selectable(t);
        t.field("value", &Scrollbar::value_);
        t.field("size", &Scrollbar::size_);
        t.field("numberOfSteps", &Scrollbar::steps_);
        t.field("direction", &Scrollbar::direction);
        t.field("handleRect", &Scrollbar::handleRect);
        t.field("onValueChanged", &Scrollbar::onValueChanged);
        t.op("setValue", &Scrollbar::setValue);
    }
    // A button adds only its three events. The one operation it offers to others is the inherited
    // setInteractable.
    static void button(data::TypeBuilder<Button>& t) {
        selectable(t);
        t.field("onClick", &Button::onClick);
        t.field("onPress", &Button::onPress);
        t.field("onRelease", &Button::onRelease);
    }
    // handleRange and deadZone are stored unclamped, since the joystick limits them each time it
    // steers. A knob left out of the scene data falls back to the first child.
    static void joystick(data::TypeBuilder<Joystick>& t) {
        selectable(t);
        t.field("horizontalAxis", &Joystick::horizontalAxis);
        t.field("verticalAxis", &Joystick::verticalAxis);
        t.field("knob", &Joystick::knob);
        t.field("handleRange", &Joystick::handleRange);
        t.field("deadZone", &Joystick::deadZone);
    }
};

// The strings are the keys scene data uses, separate from the member names: a member can be
// renamed freely, but changing a string stops existing scenes from matching.
SKY_REGISTER_COMPONENT(RectTransform, [](data::TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
});

// Values out of range are tolerated when read: a referenceResolution of 0 or less on either axis
// gives a scale of 1, and matchWidthOrHeight is clamped to 0..1.
SKY_REGISTER_COMPONENT(Canvas, [](data::TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("scaleWithScreen", &Canvas::scaleWithScreen);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("sortingOrder", &Canvas::sortingOrder);
});

// alpha is stored as given and clamped in the layout, so 1.5 counts as 1. Of the two flags,
// blocksRaycasts is the one the layout passes down for hit testing.
SKY_REGISTER_COMPONENT(CanvasGroup, [](data::TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.op("setAlpha", &CanvasGroup::setAlpha);
    t.op("setInteractable", &CanvasGroup::setInteractable);
});

// A mask has no fields of its own: its rectangle comes from the object's layout and its effect
// from being enabled.
SKY_REGISTER_COMPONENT(RectMask, [](data::TypeBuilder<RectMask>&) {});

// With raycastTarget on, a label can be the object that is hit. The press still reaches a button
// above it, because the handler search climbs from the hit object.
SKY_REGISTER_COMPONENT(Text, [](data::TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("bold", &Text::bold);
    t.field("wrap", &Text::wrap);
    t.field("bestFit", &Text::bestFit);
    t.field("minFontSize", &Text::minFontSize);
    t.field("raycastTarget", &Text::raycastTarget);
    t.op("setText", &Text::setText);
});

// With raycastTarget off, the image lets pointers through to what is behind it, unless a
// Selectable on the same object takes them.
SKY_REGISTER_COMPONENT(Image, [](data::TypeBuilder<Image>& t) {
    t.field("color", &Image::color);
    t.field("picture", &Image::picture);
    t.field("sprite", &Image::sprite);
    t.field("cornerRadius", &Image::cornerRadius);
    t.field("gradient", &Image::gradient);
    t.field("gradientBottom", &Image::gradientBottom);
    t.field("outlineWidth", &Image::outlineWidth);
    t.field("outlineColor", &Image::outlineColor);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillReverse", &Image::fillReverse);
    t.field("raycastTarget", &Image::raycastTarget);
    t.op("setSprite", &Image::setSprite);
    t.op("setFillAmount", &Image::setFillAmount);
});

// These four pass functions of UiFields instead of lambdas because only that struct is a friend of
// the widgets; a lambda written here could not name members such as Slider::value_.
SKY_REGISTER_COMPONENT(Button, &UiFields::button);
SKY_REGISTER_COMPONENT(Slider, &UiFields::slider);
SKY_REGISTER_COMPONENT(Scrollbar, &UiFields::scrollbar);
SKY_REGISTER_COMPONENT(Joystick, &UiFields::joystick);

// SKY_REGISTER_COMPONENT describes a type's fields and operations, and the add here puts the type
// into the given registry. A new interface component therefore needs both, wherever its
// description is written: KeyShortcut's, for one, sits beside its own class.
void registerUiComponents(data::Registry& registry) {
    registry.add<RectTransform>();
    registry.add<Canvas>();
    registry.add<CanvasGroup>();
    registry.add<RectMask>();
    registry.add<Text>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<Slider>();
    registry.add<Scrollbar>();
    registry.add<Joystick>();
    registry.add<BarAxis>();
    registry.add<TiltAxes>();
    registry.add<KeyShortcut>();
}

}  // namespace sky::ui
