/*
 * Turns a link into an address and hands it to the platform to open. Both ways of failing, an
 * address that does not resolve and a platform that is absent or refuses, end in one message for
 * the player, shown by LinkNotice or else only logged.
 */
#include "core/links.h"

#include <filesystem>

#include "core/link_notice.h"
#include "app/platform/platform.h"
#include "app/scenedata/scenedata.h"

namespace sky::links {

namespace {
constexpr std::string_view kAsset = "asset:";
}

std::string resolve(World& world, const std::string& link) {
    // Searching from position 0 only makes this a prefix test; other links pass through unchecked.
    if (link.rfind(kAsset, 0) != 0) return link;
    auto* assets = world.service<data::AssetLibrary>();
    if (!assets) return {};
    std::filesystem::path path = assets->resolve(std::string_view(link).substr(kAsset.size()));
    std::error_code ec;
    // With the error_code overload a failed file check counts as not found instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return {};
    path = std::filesystem::absolute(path, ec).lexically_normal();
    return "file://" + path.generic_string();
}

bool open(World& world, const std::string& link, const std::string& what) {
    std::string url = resolve(world, link);
    bool opened = false;
    std::string why;
    if (url.empty()) {
        why = "it is missing from this copy of the game";
        log::error("link " + link + ": no such document in the asset folder");
    } else if (auto* platform = world.service<Platform>()) {
        opened = platform->openUrl(url);
        if (!opened) why = "this device has no way to open it";
    } else {
        why = "this device has no way to open it";
        log::error("link " + url + ": no platform to open it with");
    }
    // Each failing branch above has set why by now, so the sentence is complete.
    if (!opened) {
        std::string text = "Cannot open " + what + ": " + why + ".";
        if (auto* notice = world.findComponent<LinkNotice>()) {
            notice->show(text);
        } else {
            log::warn("showing the player: " + text + " (no notice panel in this scene)");
        }
    }
    return opened;
}

}  // namespace sky::links
