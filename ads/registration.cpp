#include "ads/registration.h"

#include "ads/ads_controller.h"
#include "ads/big_banner_ad.h"
#include "ads/consent.h"
#include "ads/demo.h"

void registerAdsComponents(sky::data::Registry& registry) {
    registry.add<AdsController>();
    registry.add<BigBannerAd>();
    registry.add<Consent>();
    registry.add<Demo>();
}
