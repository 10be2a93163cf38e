/*
 * Shows the consent question or skips it, depending on a mark in the settings store. Either button
 * goes through answer, which writes the mark, hands the choice to the ads controller and then
 * opens the menu. The controller must already have registered itself by then, or the choice is
 * only met with a warning.
 */
#include "ads/consent_dialog.h"

#include "ads/ads_controller.h"
#include "core/links.h"
#include "app/scenedata/registry.h"
#include "app/store/store.h"
#include "core/stored_keys.h"

void ConsentDialog::onStart() {
    // Taken from the hierarchy, as dialog is not among the registered fields; the question must
    // therefore stay the first child.
    if (object().childCount() > 0) dialog = &object().child(0);
    auto* store = world().service<sky::SettingsStore>();
    int accepted = store ? sky::keys::read(*store, sky::keys::kConsentAccepted) : 0;
    if (accepted != 0) {
        // initialized() is static and outlives this dialog, so coming back to the menu does not
        // start the network again. Before the network has reported back, a repeated call is still
        // possible, and the controller's own flag then keeps the startup adverts from being
        // requested twice.
        if (!AdsController::initialized()) initializeSdks(true);
        if (dialog) dialog->setActive(false);
        if (mainMenu) mainMenu->setActive(true);
        return;
    }
    if (dialog) dialog->setActive(true);
}

void ConsentDialog::answer(bool consent) {
    // With no store the answer still takes effect for this run, but the next start asks again.
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kConsentAccepted, 1);
    }
    if (!AdsController::initialized()) initializeSdks(consent);
    if (mainMenu) mainMenu->setActive(true);
    if (dialog) dialog->setActive(false);
}

void ConsentDialog::acceptConsent() { answer(true); }
void ConsentDialog::declineConsent() { answer(false); }

void ConsentDialog::openPrivacyPolicy() { sky::links::open(world(), sky::links::kPrivacyPolicy, "the privacy policy"); }
void ConsentDialog::openTerms() { sky::links::open(world(), termsLink, "the terms of use"); }

void ConsentDialog::initializeSdks(bool consent) {
    if (auto* ads = AdsController::instance.get()) {
        ads->initialize(consent);
    } else {
        sky::log::warn("Consent: no ads controller to initialise");
    }
}

SKY_REGISTER_COMPONENT(ConsentDialog, [](sky::data::TypeBuilder<ConsentDialog>& t) {
    t.field("termsLink", &ConsentDialog::termsLink);
    t.field("mainMenu", &ConsentDialog::mainMenu);
    t.op("acceptConsent", &ConsentDialog::acceptConsent);
    t.op("declineConsent", &ConsentDialog::declineConsent);
    t.op("openPrivacyPolicy", &ConsentDialog::openPrivacyPolicy);
    t.op("openTerms", &ConsentDialog::openTerms);
    t.op("initializeSdks", &ConsentDialog::initializeSdks);
});
