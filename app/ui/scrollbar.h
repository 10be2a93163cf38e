// A scrollbar: a value in 0..1 with a sized handle and optional steps.
#pragma once

#include "app/engine/component.h"
#include "app/ui/direction.h"
#include "app/ui/float_event.h"
#include "app/ui/selectable.h"

namespace sky::ui {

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

}  // namespace sky::ui
