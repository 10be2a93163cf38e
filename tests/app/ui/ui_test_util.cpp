/*
 * Builds the world the UI tests run in: one canvas made by the constructor, and helpers that add
 * laid-out objects to it. button() goes through centred() and that through make(), so they share
 * its rule that a null parent means the canvas.
 */
#include "tests/app/ui/ui_test_util.h"

namespace sky::ui::test {

// Bindings and scene data reach the recorder's methods by these names.
SKY_REGISTER_COMPONENT(Recorder, [](data::TypeBuilder<Recorder>& t) {
    t.op("hit", &Recorder::hit);
    t.op("level", &Recorder::level);
});

UiTest::UiTest() {
    data::Registry::instance().add<Recorder>();
    log::setQuiet(true);
    canvasObject = &world.createObject("Canvas");
    canvas = &canvasObject->addComponent<Canvas>();
}

SceneObject& UiTest::make(const std::string& name, SceneObject* parent, glm::vec2 anchorMin,
                          glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
    SceneObject& o = world.createObject(name, parent ? parent : canvasObject);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    // Added to the span between the anchors: equal anchors make it the size itself, while
    // stretched anchors with 0 fill the parent.
    rt.sizeDelta = size;
    return o;
}

SceneObject& UiTest::centred(const std::string& name, SceneObject* parent, glm::vec2 pos,
                             glm::vec2 size) {
    return make(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

Button& UiTest::button(const std::string& name, SceneObject* parent, glm::vec2 pos,
                       glm::vec2 size) {
    SceneObject& o = centred(name, parent, pos, size);
    o.addComponent<Image>();
    return o.addComponent<Button>();
}

SceneObject& UiTest::addCanvas(const std::string& name, int sortingOrder) {
    SceneObject& o = world.createObject(name);
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

}  // namespace sky::ui::test
