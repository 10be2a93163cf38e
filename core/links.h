// The game's links and their opener. A link is a web address or "asset:PATH", a document
// shipped in the asset folder (the privacy text), opened from the disk. The platform opens
// them (never a shell) and refuses schemes it does not know; when a link cannot be opened, the
// scene's LinkNotice tells the player so.
#pragma once

#include <string>

#include "app/engine/engine.h"

namespace sky::links {

/// The game's page in the store, as a web address: it opens in a browser everywhere and in
/// the store app on phones that have one.
inline constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.skyport.game";
/// The maker's page in the same store: the other games.
inline constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/developer?id=Skyport";
/// The privacy text that ships with the game.
inline constexpr const char* kPrivacyPolicy = "asset:legal/privacy.html";
/// The terms of use that ship with the game.
inline constexpr const char* kTerms = "asset:legal/terms.html";

/// The address a link opens as: web addresses unchanged, "asset:PATH" as the file:// address
/// of that file when it is inside the asset folder and exists; empty when there is none.
std::string resolve(World& world, const std::string& link);

/// Opens the link; `what` names it for the player ("the privacy policy"). False, with a notice
/// on screen, when it cannot be opened here.
bool open(World& world, const std::string& link, const std::string& what);

}  // namespace sky::links
