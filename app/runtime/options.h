// Command-line options of the skyport program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sky {

struct RuntimeOptions {
    bool headless = false;
    bool help = false;
    bool checkData = false;
    bool campaign = false;
    int demo = 0;                      ///< level played by the bot (0: none)
    int vehicle = -1;                  ///< vehicle the bots choose where the game offers one (-1: as stored)
    std::string bot;                   ///< which of the game's bots plays (empty: its usual ones)
    int startScene = 0;                ///< build index to start at (developers)
    long long frames = -1;             ///< stop after this many frames (-1: run until quit)
    std::filesystem::path dataDir;     ///< empty: the platform's per-user folder
    std::filesystem::path assetDir;    ///< empty: found next to the program or in the source tree
    std::filesystem::path screenshot;  ///< write the frame after `frames` frames as PNG
    bool headlessDrawing = false;      ///< headless runs still draw offscreen (test screenshots)
    std::optional<std::uint64_t> seed; ///< seeds the engine's random source
    double fixedDt = 1.0 / 60;         ///< frame time of headless runs
    bool fixedDtGiven = false;         ///< --dt given: a window run uses it too (benchmarks)
    int width = 1280, height = 720;
    bool fullscreen = false;
    int quality = -1;                  ///< -1: the stored or default quality level
    bool testAds = false;              ///< deterministic advertising stand-in
    bool quiet = false;                ///< standard error: errors and progress lines only
    bool verbose = false;              ///< standard error: every line the log file gets
    bool developer = false;            ///< the game's developer tools (test switches, test screens)
};

/// Parses argv; on a bad option returns nullopt and puts the message in *error.
std::optional<RuntimeOptions> parseOptions(int argc, char** argv, std::string* error);
/// The --help text.
std::string usageText();

}  // namespace sky
