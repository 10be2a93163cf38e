// A world with one canvas at the reference resolution, and builders for laid-out objects.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/ui.h"

namespace sky::ui::test {

/// Records the operations events call on it.
class Recorder : public Component {
    SKY_COMPONENT(Recorder)
public:
    std::vector<std::string> calls;
    void hit() { calls.push_back("hit"); }
    void level(float v) { calls.push_back("level " + std::to_string(v)); }
    bool wantsUpdate() const override { return false; }
};

class UiTest : public ::testing::Test {
protected:
    UiTest();

    /// An object under `parent` (the canvas when null) with a RectTransform.
    SceneObject& make(const std::string& name, SceneObject* parent, glm::vec2 anchorMin,
                      glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size);
    /// Centre-anchored, centre-pivoted object at `pos` from the parent's centre.
    SceneObject& centred(const std::string& name, SceneObject* parent, glm::vec2 pos,
                         glm::vec2 size);
    /// A centred object with an Image and a Button.
    Button& button(const std::string& name, SceneObject* parent, glm::vec2 pos, glm::vec2 size);
    /// A second root canvas.
    SceneObject& addCanvas(const std::string& name, int sortingOrder);

    World world;
    UiSystem ui{world};
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

inline void expectRect(const UiRect& r, float x, float y, float w, float h, float tol = 0.01f) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.w, w, tol);
    EXPECT_NEAR(r.h, h, tol);
}

}  // namespace sky::ui::test
