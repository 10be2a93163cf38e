/*
 * Decides at the start of the menu whether to show the consent question or to go straight on.
 * onStart reads the stored mark; if it is missing, the dialog waits for Yes or No, and both end in
 * answer, which stores the mark, starts the advertising and swaps the dialog for the menu.
 */
#include "ads/consent.h"

#include "ads/ads_controller.h"
#include "ads/links.h"
#include "app/scenedata/registry.h"
#include "app/store/store.h"
#include "core/stored_keys.h"

void Consent::onStart() {
    // The object's first child serves as the dialog. Without children the reference may stay
    // empty, which is why each use tests it.
    if (object().childCount() > 0) dilog = &object().child(0);
    auto* store = world().service<sky::SettingsStore>();
    // Without a settings store the question counts as unanswered and is shown.
    int accepted = store ? sky::keys::read(*store, sky::keys::kConsentAccepted) : 0;
    if (accepted != 0) {
        if (!AdsController::IsInitialized()) InitilizedSDKs(true);
        if (dilog) dilog->setActive(false);
        if (mainmenuscript) mainmenuscript->setActive(true);
        return;
    }
    if (dilog) dilog->setActive(true);
}

void Consent::answer(bool consent) {
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kConsentAccepted, 1);
    }
    if (!AdsController::IsInitialized()) InitilizedSDKs(consent);
    if (mainmenuscript) mainmenuscript->setActive(true);
    if (dilog) dilog->setActive(false);
}

void Consent::Yes() { answer(true); }
void Consent::No() { answer(false); }

void Consent::openPrivacyPolicy() { sky::openLink(world(), kPrivacyPolicyLink); }
void Consent::openTermPolicy() { sky::openLink(world(), TermConditionsLink); }

void Consent::InitilizedSDKs(bool consent) {
    // A missing controller costs only a warning; the callers carry on and still open the menu.
    if (auto* ads = AdsController::AdUtility.get()) {
        ads->Initialize(consent);
    } else {
        sky::log::warn("Consent: no ads controller to initialise");
    }
}

SKY_REGISTER_COMPONENT(Consent, [](sky::data::TypeBuilder<Consent>& t) {
    t.field("TermConditionsLink", &Consent::TermConditionsLink);
    t.field("mainmenuscript", &Consent::mainmenuscript);
    t.op("Yes", &Consent::Yes);
    t.op("No", &Consent::No);
    t.op("openPrivacyPolicy", &Consent::openPrivacyPolicy);
    t.op("openTermPolicy", &Consent::openTermPolicy);
    t.op("InitilizedSDKs", &Consent::InitilizedSDKs);
});
