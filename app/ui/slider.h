// A slider: a value in a range, dragged along the widget.
#pragma once

#include "app/engine/component.h"
#include "app/ui/direction.h"
#include "app/ui/float_event.h"
#include "app/ui/selectable.h"

namespace sky::ui {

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

}  // namespace sky::ui
