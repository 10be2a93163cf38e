/*
 * Checks the timing of the intro cutscene, from its first stage to the objective dialog it asks
 * the controller for. The base fixture supplies the world, the controller and a closed dialog; the
 * tests start the cutscene, advance the world frame by frame and read which objects are active.
 * Times add up from the start: the stages swap between 4.05 and 4.15 s, and the dialog opens at
 * 4.71 s.
 */
#include "flight/intro_cutscene.h"
#include "tests/flight/cutscene_roadside_fixture.h"

namespace {

class CutsceneTest : public ControllerOnlyFixture {
protected:
    void SetUp() override {
        ControllerOnlyFixture::SetUp();
        sky::SceneObject& root = world.createObject("Cutscene");
        cutscene = &root.addComponent<IntroCutscene>();
        // No field of the cutscene is set, so it has to find its stages through this arrangement:
        // the first below a holder, the second directly under the root.
        sky::SceneObject& holder = world.createObject("Stage1Holder", &root);
        first = &world.createObject("Stage1", &holder);
        second = &world.createObject("Stage2", &root);
        first->setActive(false);
        second->setActive(false);
    }
    IntroCutscene* cutscene = nullptr;
    sky::SceneObject* first = nullptr;
    sky::SceneObject* second = nullptr;
};

TEST_F(CutsceneTest, TwoStagesThenTheObjectiveDialog) {
    cutscene->startCutscene();
    EXPECT_FALSE(first->activeSelf()) << "the first stage waits 0.01 s";
    run(0.05);
    EXPECT_TRUE(first->activeSelf());
    run(4.0);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    run(0.1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    run(0.5);
    EXPECT_FALSE(objective->activeSelf());
    run(0.1);
    EXPECT_TRUE(objective->activeSelf());
    EXPECT_TRUE(second->activeSelf()) << "the second stage stays on";
}

TEST_F(CutsceneTest, StartingTwiceAsksForTheDialogTwice) {
    cutscene->startCutscene();
    run(1);
    cutscene->startCutscene();
    run(4);
    EXPECT_TRUE(objective->activeSelf()) << "the first run opened it at 4.71 s";
    // Closed at 5 s so that the second run, started at 1 s and due at 5.71 s, has to open it anew.
    objective->setActive(false);
    run(1);
    EXPECT_TRUE(objective->activeSelf()) << "the second run opens it again";
}

}  // namespace
