/*
 * Runs ConsentDialog through a first start, a later start and a start with adverts already
 * initialised. On its first frame the component either shows its dialog or, if ConsentAccepted is
 * stored, goes straight to the menu. An answer stores the key, opens the menu and initialises the
 * AdsController unless that has already happened.
 */
#include "ads/consent_dialog.h"
#include "ads_fixture.h"
#include "core/stored_keys.h"

namespace {

struct ConsentScene {
    ConsentDialog* consent;
    sky::SceneObject* dialog;
    sky::SceneObject* menu;
};

// The consent object with its dialog as child 0, and the main menu, inactive as laid out.
ConsentScene buildConsent(sky::World& world) {
    auto& root = world.createObject("ConsentDialog");
    auto& dialog = world.createObject("Dialog", &root);
    dialog.setActive(false);
    auto& menu = world.createObject("MainMenu");
    menu.setActive(false);
    // Added after the child, so child 0 exists by the time the component looks for its dialog;
    // that field is not set here.
    auto& c = root.addComponent<ConsentDialog>();
    c.mainMenu = &menu;
    return {&c, &dialog, &menu};
}

}  // namespace

TEST(ConsentDialog, FirstStartAsksAndNoStillInitialisesWithoutConsent) {
    AdsWorld w;
    auto s = buildConsent(w.world);
    w.world.frame(1.0 / 60);
    EXPECT_EQ(s.consent->dialog.get(), s.dialog);
    EXPECT_TRUE(s.dialog->activeSelf());
    EXPECT_FALSE(s.menu->activeSelf());
    // A full second of network time passes, so the false below shows that initialisation waits for
    // an answer.
    w.settle();
    EXPECT_FALSE(AdsController::initialized());

    s.consent->declineConsent();
    EXPECT_EQ(w.store->getInt("ConsentAccepted"), 1);
    EXPECT_FALSE(w.ads->consentStatus);
    EXPECT_TRUE(s.menu->activeSelf());
    EXPECT_FALSE(s.dialog->activeSelf());
    w.settle();
    EXPECT_TRUE(AdsController::initialized());
}

TEST(ConsentDialog, LaterStartsSkipTheDialogAndInitialiseWithConsent) {
    AdsWorld w;
    w.store->setInt("ConsentAccepted", 1);
    auto s = buildConsent(w.world);
    w.world.frame(1.0 / 60);
    EXPECT_FALSE(s.dialog->activeSelf());
    EXPECT_TRUE(s.menu->activeSelf());
    EXPECT_TRUE(w.ads->consentStatus);
    w.settle();
    EXPECT_TRUE(AdsController::initialized());
}

TEST(ConsentDialog, YesWhenAlreadyInitialisedDoesNotInitialiseAgain) {
    AdsWorld w;
    w.initialise();
    auto s = buildConsent(w.world);
    w.world.frame(1.0 / 60);
    // Serves as a marker: a repeated initialize(true) would turn it back to true.
    w.ads->consentStatus = false;
    s.consent->acceptConsent();
    EXPECT_FALSE(w.ads->consentStatus);  // Initialize was not called again
    EXPECT_EQ(w.store->getInt("ConsentAccepted"), 1);
    EXPECT_TRUE(s.menu->activeSelf());
}
