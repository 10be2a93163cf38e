/*
 * Checks that a character touched by a vehicle's front or back trigger falls at once and fails the
 * level later, while other tags do nothing. Tests hand tagged colliders straight to
 * onTriggerEnter, then run time and look at the controller and its fail dialog.
 */
#include "app/packages/animator.h"
#include "app/physics/components.h"
#include "flight/roadside_character.h"
#include "tests/flight/cutscene_roadside_fixture.h"

namespace {

class RoadsideTest : public ControllerOnlyFixture {
protected:
    void SetUp() override {
        ControllerOnlyFixture::SetUp();
        sky::SceneObject& c = world.createObject("Pedestrian");
        anim = &c.addComponent<sky::Animator>();
        character = &c.addComponent<RoadsideCharacter>();
    }
    sky::Collider& colliderTagged(const char* tag) {
        sky::SceneObject& o = world.createObject(tag);
        o.setTag(tag);
        return o.addComponent<sky::Collider>();
    }
    sky::Animator* anim = nullptr;
    RoadsideCharacter* character = nullptr;
};

TEST_F(RoadsideTest, AVehicleEndKnocksTheCharacterDownAndFailsTheLevelAfter2_5s) {
    character->onTriggerEnter(colliderTagged("FrontTrigger"));
    EXPECT_TRUE(anim->getBool("isDeath"));
    // The checks at 2.45 and 2.55 s bracket the 2.5 s delay.
    run(2.45);
    EXPECT_FALSE(controller->levelEnded);
    run(0.1);
    EXPECT_TRUE(controller->levelEnded);
    EXPECT_TRUE(levelFail->activeSelf());
}

TEST_F(RoadsideTest, BothEndsPassingFailOnceThroughTheLevelEndGuard) {
    character->onTriggerEnter(colliderTagged("FrontTrigger"));
    run(0.2);
    // The requests fall due at 2.5 and 2.7 s. The dialog is hidden by hand at 2.6 s, so a second
    // failure would show it again before the last check at 2.9 s.
    character->onTriggerEnter(colliderTagged("BackTrigger"));
    run(2.4);
    EXPECT_TRUE(levelFail->activeSelf());
    levelFail->setActive(false);
    run(0.3);
    EXPECT_FALSE(levelFail->activeSelf()) << "the second request is ignored";
}

TEST_F(RoadsideTest, TheAeroplaneOrAnythingElseLeavesTheCharacterStanding) {
    character->onTriggerEnter(colliderTagged("Player"));
    character->onTriggerEnter(colliderTagged("Body"));
    run(3);
    EXPECT_FALSE(anim->getBool("isDeath"));
    EXPECT_FALSE(controller->levelEnded);
}

}  // namespace
