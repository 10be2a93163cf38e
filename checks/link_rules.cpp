// Every link the game opens: one the platform agrees to open (the desktop opens web and mail
// links, and files) and a real address, not a placeholder of the reserved example domains; a
// document shipped with the game ("asset:PATH") must be there.
#include "app/platform/platform_common.h"
#include "checks/scene_names.h"
#include "checks/shipped_data_checks.h"
#include "core/links.h"

namespace sky::checks {
namespace {

using namespace names;

/// Hosts reserved for examples: a link there opens nothing real.
bool placeholder(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? url.find(':') + 1 : start + 3;
    std::string host = url.substr(start, url.find_first_of("/?#", start) - start);
    if (std::size_t at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);
    auto endsWith = [&](const std::string& s) {
        return host.size() >= s.size() && host.compare(host.size() - s.size(), s.size(), s) == 0;
    };
    auto isDomain = [&](const std::string& d) { return host == d || endsWith("." + d); };
    return host.empty() || isDomain("example") || isDomain("example.com") ||
           isDomain("example.org") || isDomain("example.net") || isDomain("invalid") ||
           isDomain("test") || isDomain("localhost");
}

void checkLink(World& world, const std::string& where, const std::string& url, const std::string& rule,
               std::vector<std::string>& errors) {
    if (url.rfind("asset:", 0) == 0) {
        if (links::resolve(world, url).empty())
            errors.push_back(where + ": '" + url + "' names no document in the asset folder [" + rule + "]");
        return;
    }
    if (!platform::isOpenableUrl(url)) {
        errors.push_back(where + ": '" + url +
                         "' uses a scheme the desktop platform does not open [" + rule + "]");
    } else if (placeholder(url)) {
        errors.push_back(where + ": '" + url + "' is a placeholder address [" + rule + "]");
    }
}

struct CodeLink {
    const char* id;
    int scene;
    const char* where;
    const char* url;
};
// clang-format off
const CodeLink kCodeLinks[] = {
    {"link/gameplay-rate", kGameplayScene, "links::kStorePage", links::kStorePage},
    {"link/menu-more-apps", kMenuScene, "links::kDeveloperPage", links::kDeveloperPage},
    {"link/privacy", kMenuScene, "links::kPrivacyPolicy", links::kPrivacyPolicy},
    {"link/terms", kMenuScene, "links::kTerms", links::kTerms},
};
// clang-format on

}  // namespace

std::vector<Rule> linkRules() {
    std::vector<Rule> rules;
    for (const auto& link : kCodeLinks) {
        rules.push_back(
            {link.id, link.scene, [&link](const SceneView& v, std::vector<std::string>& e) {
                 checkLink(v.world(), link.where, link.url, link.id, e);
             }});
    }
    rules.push_back(
        {"link/consent-terms", kMenuScene, [](const SceneView& v, std::vector<std::string>& e) {
             for (auto* o : v.objects()) {
                 Component* c = componentNamed(*o, kConsent);
                 if (!c)
                     continue;
                 auto url = fieldValue(*c, kConsentTermsLink);
                 checkLink(v.world(),
                     v.file() + ": " + objectPath(*o) + ": " + kConsent + "." + kConsentTermsLink,
                     url.is_string() ? url.get<std::string>() : "", "link/consent-terms", e);
             }
         }});
    return rules;
}

/// For the tests: the same rule on any address.
bool linkIsOpenable(const std::string& url) {
    return platform::isOpenableUrl(url) && !placeholder(url);
}

}  // namespace sky::checks
