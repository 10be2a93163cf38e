/*
 * Adds the advertising, banner, consent and test screen component types to the caller's registry,
 * keeping no state itself.
 */
#include "ads/registration.h"

#include "ads/ads_controller.h"
#include "ads/big_banner_ad.h"
#include "ads/consent_dialog.h"
#include "ads/advert_test_screen.h"

void registerAdsComponents(sky::data::Registry& registry) {
    registry.add<AdsController>();
    registry.add<BigBannerAd>();
    registry.add<ConsentDialog>();
    registry.add<AdvertTestScreen>();
}
