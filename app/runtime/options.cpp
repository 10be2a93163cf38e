/*
 * Turns the command line into a RuntimeOptions and holds the help text that describes it.
 * parseOptions walks argv once, fills the struct option by option and checks each value as it is
 * read, so the first bad one ends the parse with a message and no options. Rules that span several
 * options wait until the walk is done, when conflictOf looks at the list of option names collected
 * on the way. Limits that depend on loaded data, such as the highest scene or level, are left to
 * the callers.
 */
#include "app/runtime/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

namespace sky {
namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves p before the end and is refused, as are empty text and a value too large for T.
// Leading spaces and a plus sign are not accepted, nor is a minus sign when T is unsigned.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The shortest frame time a run accepts: below it a bot's level would take millions of frames.
constexpr double kMinDt = 0.001;

// Options that choose what the program does exclude one another, and no option may be given
// twice: a run that silently took one of two answers would do something nobody asked for.
std::string conflictOf(const std::vector<std::string_view>& given) {
    // The views point into argv or at string literals, so nothing is copied until a message is
    // built.
    std::set<std::string_view> seen;
    for (std::string_view a : given) {
        // Both spellings count as one option, so "-h --help" is reported as --help given twice.
        if (a == "-h") a = "--help";
        if (!seen.insert(a).second) return std::string(a) + " is given twice";
    }
    // Modes are gathered in the order of this list, not of the command line: "--check-data --demo
    // 3" reports "--demo and --check-data". With all three given, the message names the first two.
    std::vector<std::string_view> modes;
    for (std::string_view m : {"--demo", "--campaign", "--check-data"}) {
        if (seen.count(m)) modes.push_back(m);
    }
    if (modes.size() > 1) {
        return std::string(modes[0]) + " and " + std::string(modes[1]) + " cannot be used together";
    }
    return {};
}

}  // namespace

// The ranges and defaults in this text are typed by hand; a change to kMinDt, to a check in
// parseOptions or to a default in RuntimeOptions has to be repeated here.
std::string usageText() {
    return "Usage: skyport [options]\n"
           "\n"
           "Skyport: fly passenger aeroplanes and drive buses through twelve short levels.\n"
           "\n"
           "Options:\n"
           "  --help              show this text\n"
           "  --headless          run without a window or audio (tests, bots, benchmarks)\n"
           "  --frames N          stop after N frames\n"
           "  --scene N           start at scene N of assets/scenes/scenes.json (0: the first)\n"
           "  --data-dir DIR      keep progress, log and analytics in DIR\n"
           "  --assets DIR        read scenes, templates and levels from DIR\n"
           "  --screenshot FILE   write the frame after --frames N as a PNG file\n"
           "  --demo N            let the bot play level N; exits 0 when it is completed\n"
           "  --campaign          let the bots play every level in order through the menu\n"
           "  --vehicle N         the bots choose vehicle N (0 first) where a level offers a\n"
           "                      choice, as a player would in the menu\n"
           "  --bot NAME          which of the game's bots plays the --demo or --campaign\n"
           "                      (clumsy: a slow, keyboard-only player)\n"
           "  --check-data        load every scene, template and level, report errors, exit\n"
           "  --seed N            seed the random source (repeatable runs)\n"
           "  --dt SECONDS        fixed frame time, 0.001 to 1 (headless default 1/60; a window uses\n"
           "                      real time unless this is given)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --quality N         quality level 0-5\n"
           "  --test-ads          deterministic advertising stand-in\n"
           "  --developer         the game's developer tools (level test keys, advert test screen)\n"
           "  --quiet             standard error: errors and progress only\n"
           "  --verbose           standard error: every diagnostic line (otherwise they go\n"
           "                      to skyport.log in the data folder; warnings, errors and\n"
           "                      progress lines are shown either way)\n";
}

std::optional<RuntimeOptions> parseOptions(int argc, char** argv, std::string* error) {
    RuntimeOptions o;
    // Returning nullopt drops whatever was filled in so far; a caller that passes no error string
    // just gets no message.
    auto fail = [&](const std::string& msg) {
        if (error) *error = msg;
        return std::nullopt;
    };
    std::vector<std::string_view> given;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Only option names get here, because value() steps over the arguments it takes. "--scene
        // 3 --frames 3" is therefore no duplicate.
        given.push_back(a);
        // Takes the next argument and moves the loop's own i past it, so it must be called at most
        // once per option. It returns false when the option is the last argument.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad option later on the line still gives an error
            // instead of the help.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check-data") {
            o.checkData = true;
        } else if (a == "--campaign") {
            o.campaign = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--test-ads") {
            o.testAds = true;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames") {
            if (!value(v) || !parseNumber(v, o.frames) || o.frames < 0) return fail("--frames needs a whole number of frames");
        } else if (a == "--scene") {
            if (!value(v) || !parseNumber(v, o.startScene) || o.startScene < 0) {
                return fail("--scene needs a build index of assets/scenes/scenes.json");
            }
        } else if (a == "--demo") {
            // Zero is refused because demo == 0 stands for "no demo" in the struct and in the
            // --bot check below.
            if (!value(v) || !parseNumber(v, o.demo) || o.demo < 1) return fail("--demo needs a level number");
        } else if (a == "--vehicle") {
            if (!value(v) || !parseNumber(v, o.vehicle) || o.vehicle < 0) return fail("--vehicle needs a vehicle number (0 first)");
        } else if (a == "--bot") {
            // A leading dash means the name was forgotten: in "--bot --demo 3" the bot would
            // otherwise be called "--demo" and the 3 would be an unknown option.
            if (!value(v) || v.empty() || v.front() == '-') return fail("--bot needs a bot's name");
            o.bot = std::string(v);
        } else if (a == "--quality") {
            if (!value(v) || !parseNumber(v, o.quality) || o.quality < 0 || o.quality > 5) return fail("--quality needs a level 0 to 5");
        } else if (a == "--seed") {
            // Parsed into a plain integer first, since o.seed is an optional: that keeps seed 0
            // distinct from no seed.
            std::uint64_t s = 0;
            if (!value(v) || !parseNumber(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--dt") {
            std::string s;
            if (!value(v)) return fail("--dt needs seconds");
            // strtod needs a terminated string, which a string_view does not promise.
            s = std::string(v);
            char* end = nullptr;
            o.fixedDt = std::strtod(s.c_str(), &end);
            // end == s.c_str() means no number was found, and a nonzero *end means text follows
            // it, as in "0.02s". NaN needs the isfinite test because it passes both range
            // comparisons.
            if (end == s.c_str() || *end || !std::isfinite(o.fixedDt) || o.fixedDt < kMinDt || o.fixedDt > 1) {
                return fail("--dt needs seconds from 0.001 to 1");
            }
            o.fixedDtGiven = true;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            // For "1280x720" x is 4, giving "1280" and "720". A second x, as in "1280x720x2",
            // fails because "720x2" is not wholly a number.
            auto x = v.find('x');
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 160 || o.height < 90) {
                return fail("--size needs WxH, for example 1280x720");
            }
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = std::string(v);
        } else if (a == "--assets") {
            if (!value(v) || v.empty()) return fail("--assets needs a folder");
            o.assetDir = std::string(v);
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = std::string(v);
        } else {
            return fail("unknown option '" + std::string(a) + "' (see --help)");
        }
    }
    if (std::string conflict = conflictOf(given); !conflict.empty()) return fail(conflict);
    if (!o.bot.empty() && o.demo == 0 && !o.campaign) return fail("--bot needs --demo N or --campaign");
    return o;
}

}  // namespace sky
