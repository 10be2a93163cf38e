/*
 * Copies the advert settings of a scene component into the running network when the component is
 * created. It starts from the network's current configuration, so values the component has no
 * field for, such as the seed, keep theirs. The registration below gives the fields their names in
 * the data.
 */
#include "app/packages/ads/settings.h"

#include "app/packages/ads/ads.h"
#include "app/scenedata/registry.h"

namespace sky::ads {

void AdNetworkSettings::onCreated() {
    auto* network = world().service<AdNetwork>();
    if (!network) {
        log::warn("AdNetworkSettings on '" + object().name() + "': no advertising network");
        return;
    }
    NetworkConfig config = network->config();
    config.fillRate = fillRate;
    config.loadDelaySeconds = loadDelay;
    config.rewardedSeconds = rewardedSeconds;
    config.interstitialSeconds = interstitialSeconds;
    config.autoCloseSeconds = autoCloseSeconds;
    // The component's list replaces the network's, so failures injected earlier are lifted unless
    // named here.
    config.failFormats.clear();
    for (const auto& name : failFormats) {
        // Written only when the name is known; an unknown one is logged and skipped, and the rest
        // still apply.
        AdFormat format;
        if (formatFromName(name, &format)) {
            config.failFormats.push_back(format);
        } else {
            log::error("AdNetworkSettings on '" + object().name() + "': failFormats names '" +
                       name + "', expected banner, medium_rectangle, interstitial, rewarded or " +
                       "app_open");
        }
    }
    network->configure(config);
}

}  // namespace sky::ads

SKY_REGISTER_COMPONENT(sky::ads::AdNetworkSettings, [](sky::data::TypeBuilder<sky::ads::AdNetworkSettings>& t) {
    using S = sky::ads::AdNetworkSettings;
    t.field("fillRate", &S::fillRate);
    t.field("loadDelay", &S::loadDelay);
    t.field("rewardedSeconds", &S::rewardedSeconds);
    t.field("interstitialSeconds", &S::interstitialSeconds);
    t.field("autoCloseSeconds", &S::autoCloseSeconds);
    t.field("failFormats", &S::failFormats);
});

namespace sky::ads {

void registerAdNetworkComponents(data::Registry& registry) { registry.add<AdNetworkSettings>(); }

}  // namespace sky::ads
