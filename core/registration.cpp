/*
 * Hands the shared developer, wallet, sound and link-notice component types to the registry in one
 * explicit call.
 */
#include "core/registration.h"

#include "core/developer_mode.h"
#include "core/link_notice.h"
#include "core/coin_wallet.h"
#include "core/sound_manager.h"

void registerCoreComponents(sky::data::Registry& registry) {
    registry.add<DeveloperOnly>();
    registry.add<CoinWallet>();
    registry.add<SoundManager>();
    registry.add<LinkNotice>();
}
