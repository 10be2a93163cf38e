// Opens a web or store link through the platform (never a shell). Without a platform (tests,
// bots) the link is only logged.
#pragma once

#include <string>

#include "app/engine/engine.h"
#include "app/platform/platform.h"

namespace sky {

inline void openLink(World& world, const std::string& url) {
    if (auto* platform = world.service<Platform>()) {
        platform->openUrl(url);
    } else {
        log::info("open link (no platform): " + url);
    }
}

}  // namespace sky
