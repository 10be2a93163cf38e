/*
 * Builds small widget trees from JSON text and checks that the data reaches the widgets and that
 * wrong data gives an exact error. load() parses and builds a tree, resolves its references and
 * hangs it under the fixture's canvas, then hands back the errors the load context gathered. One
 * test drives the loaded widgets through their events and named operations. The other feeds one
 * fault per case and matches the message, which starts with the context's name and the JSON
 * pointer to the fault.
 */
#include <filesystem>

#include "app/scenedata/scenedata.h"
#include "tests/app/ui/ui_test_util.h"

namespace sky::ui::test {
namespace {

class SceneDataTest : public UiTest {
protected:
    /// Builds a tree under the canvas; returns the load errors.
    std::vector<std::string> load(const char* text, SceneObject** root = nullptr) {
        data::LoadContext ctx("ui.json");
        ctx.setWorld(&world);
        SceneObject* obj = library.buildTree(world, data::Json::parse(text), ctx, "");
        if (obj) {
            // The root is set before the fixups run, since bindings name objects inside the tree,
            // such as "Settings" for the root itself. When buildTree returns null these steps are
            // skipped, and the errors still go back to the caller.
            ctx.setRoot(obj);
            ctx.runFixups();
            world.attach(*obj, canvasObject);
        }
        if (root)
            *root = obj;
        return ctx.errors();
    }
    data::AssetLibrary library{std::filesystem::temp_directory_path()};
};

TEST_F(SceneDataTest, BuildsWidgetsAndPassesSliderValuesToBoundOperations) {
    SceneObject* root = nullptr;
    auto errors = load(R"({
        "name": "Settings",
        "components": [{"type": "Recorder"}],
        "children": [
          {"name": "Volume", "components": [
             {"type": "RectTransform", "sizeDelta": [400, 40], "anchoredPosition": [0, -100]},
             {"type": "Image", "sprite": "rounded", "color": "#ff000080", "cornerRadius": 6},
             {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 3,
              "direction": "RightToLeft",
              "onValueChanged": [{"target": "Settings", "op": "level"},
                                 {"target": "Settings", "op": "hit"}]}]},
          {"name": "Label", "components": [
             {"type": "Text", "text": "Volume", "alignment": "UpperRight", "bestFit": true}]}
        ]})",
                       &root);
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(root, nullptr);
    Slider* s = root->find("Volume")->component<Slider>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->value(), 1);  // the stored 3 is clamped to the range
    EXPECT_EQ(s->direction, Direction::RightToLeft);
    EXPECT_EQ(root->find("Label")->component<Text>()->alignment, TextAnchor::UpperRight);
    EXPECT_EQ(data::readField(*s, "direction"), "RightToLeft");

    s->setValue(0.25f);
    auto* rec = root->component<Recorder>();
    // Exactly two entries: loading called nothing, even though the stored 3 was clamped to 1. The
    // bindings run in list order, `level` with the new value and `hit` without it.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"level 0.250000", "hit"}));
    // Scene events may call widget operations too.
    EXPECT_TRUE(data::callOperation(*s, "setValue", 0.5f));
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    auto* img = root->find("Volume")->component<Image>();
    EXPECT_TRUE(data::callOperation(*img, "setSprite", std::string("lock")));
    EXPECT_EQ(img->spriteName(), "lock");
}

TEST_F(SceneDataTest, BadWidgetDataIsReportedWithItsPointer) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Slider", "direction": "Sideways"}]})",
         "ui.json: /components/0/direction: expected a direction: one of LeftToRight, "
         "RightToLeft, BottomToTop, TopToBottom"},
        {R"({"components": [{"type": "Image", "sprite": "banana"}]})",
         "ui.json: /components/0/sprite: unknown picture 'banana'"},
        {R"({"components": [{"type": "Image", "fillMethod": 2}]})",
         "ui.json: /components/0/fillMethod: expected a fill method"},
        {R"({"name": "S", "components": [{"type": "Text"},
             {"type": "Scrollbar", "onValueChanged": [{"target": "S", "op": "setText"}]}]})",
         "ui.json: /components/1/onValueChanged/0/op: 'setText' must take no argument or a number"},
        {R"({"name": "S", "components": [{"type": "Recorder"},
             {"type": "Slider", "onValueChanged": [{"target": "S", "op": "hit", "arg": 1}]}]})",
         "ui.json: /components/1/onValueChanged/0/arg: 'hit' takes no argument"},
        {R"({"name": "S", "components": [{"type": "Slider",
             "onValueChanged": [{"target": "Nowhere", "op": "hit"}]}]})",
         "ui.json: /components/0/onValueChanged/0/target: dangling reference 'Nowhere'"},
    };
    for (const Case& c : cases) {
        auto errors = load(c.json);
        // One fault must give one error, without further messages in its wake. ASSERT also guards
        // the errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        // rfind from position 0 can match only at the start, so this is a prefix test; text after
        // the expected part is allowed.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
}

}  // namespace
}  // namespace sky::ui::test
