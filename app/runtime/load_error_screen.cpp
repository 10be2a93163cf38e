/*
 * Turns a failed scene load into text and picks how the run ends. Runtime::stopAfterFailedLoad()
 * asks the world for a failed scene, has describeFailedLoad() build the lines, and then either
 * logs the reason and stops a headless run or hands the lines to showLoadErrorScreen() for a
 * window. The first line is the heading, which both the log and the screen rely on.
 */
#include "app/runtime/load_error_screen.h"

#include <algorithm>
#include <memory>

#include "app/engine/log.h"
#include "app/render/render.h"
#include "app/render/render_system.h"
#include "app/runtime/runtime.h"
#include "app/runtime/systems.h"
#include "app/scenedata/scenedata.h"

namespace sky {
namespace {

constexpr std::size_t kMaxErrors = 8;
constexpr std::size_t kMaxLineLength = 110;

// Breaks a long error into screen lines at spaces; past three lines the rest is cut.
std::vector<std::string> wrapped(const std::string& text) {
    // An error of 300 characters without spaces becomes pieces of 110, 110 and 80. An empty error
    // yields no line at all.
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size() && lines.size() < 3) {
        std::size_t end = std::min(text.size(), at + kMaxLineLength);
        if (end < text.size()) {
            std::size_t space = text.rfind(' ', end);
            // A space in the first half of the line is ignored, as breaking there would leave it
            // mostly empty; the word is cut at the limit instead.
            if (space != std::string::npos && space > at + kMaxLineLength / 2) end = space;
        }
        lines.push_back((lines.empty() ? "" : "    ") + text.substr(at, end - at));
        // Skips the space the line was broken at, so the next one doesn't start with it.
        at = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    // Text can only be left over when three lines were filled, so back() has a line to extend.
    if (at < text.size()) lines.back() += "...";
    return lines;
}

}  // namespace

std::vector<std::string> describeFailedLoad(int sceneIndex, const std::string& file,
                                            const std::vector<std::string>& errors) {
    std::vector<std::string> lines;
    lines.push_back("Scene " + std::to_string(sceneIndex) + " (" + (file.empty() ? "unknown file" : file) +
                    ") could not be loaded:");
    for (std::size_t i = 0; i < errors.size() && i < kMaxErrors; ++i) {
        for (auto& line : wrapped(errors[i])) lines.push_back(std::move(line));
    }
    // Counts errors, not screen lines: with 10 errors, 8 are shown and this says 2 more.
    if (errors.size() > kMaxErrors) {
        lines.push_back("... and " + std::to_string(errors.size() - kMaxErrors) + " more (see skyport.log)");
    }
    if (errors.empty()) lines.push_back("(no reason was given; see skyport.log)");
    return lines;
}

void showLoadErrorScreen(RenderSystem& render, std::vector<std::string> lines) {
    // The overlay is drawn long after this call returns, so the callback shares ownership of the
    // lines.
    auto shown = std::make_shared<std::vector<std::string>>(std::move(lines));
    render.addOverlaySource([shown](gfx::UiList& out, int width, int height) {
        gfx::Rect screen{0, 0, float(width), float(height)};
        out.gradientRect(screen, 0, {0.16f, 0.05f, 0.06f, 1.f}, {0.06f, 0.02f, 0.03f, 1.f});
        float x = 48, y = 48;
        out.text("Skyport cannot go on", x, y, 34, {1.f, 0.85f, 0.8f, 1.f}, gfx::TextAlign::Left,
                 gfx::FontFace::Bold);
        y += 64;
        for (std::size_t i = 0; i < shown->size(); ++i) {
            bool head = i == 0;
            out.text((*shown)[i], x, y, head ? 20.f : 16.f, head ? glm::vec4{1.f, 1.f, 1.f, 1.f}
                                                              : glm::vec4{1.f, 0.75f, 0.7f, 1.f});
            y += head ? 36.f : 26.f;
        }
        out.text("The game's files may be damaged; reinstalling it should help. Close the window to quit.",
                 x, float(height) - 56, 16, {0.85f, 0.85f, 0.9f, 1.f});
    });
}

// True tells the caller to stop now. A window gets false, so it keeps running and the player can
// read the screen, while the exit code is already set to failure.
bool Runtime::stopAfterFailedLoad() {
    int failed = world_->failedSceneLoad();
    // A negative index means no load has failed. The flag keeps later calls from adding the
    // overlay again.
    if (failed < 0 || loadErrorShown_) return false;
    std::vector<std::string> lines = describeFailedLoad(failed, assets_->lastSceneFile(), assets_->lastSceneErrors());
    exitCode_ = 1;
    if (options_.headless) {
        std::string reason = assets_->lastSceneErrors().empty() ? std::string("no reason given") : assets_->lastSceneErrors()[0];
        log::error("cannot go on: " + lines[0] + " " + reason);
        return true;
    }
    // Logged before the lines are moved into the screen, which leaves the vector unusable here.
    log::error("showing the player: " + lines[0]);
    showLoadErrorScreen(*systems_->render, std::move(lines));
    loadErrorShown_ = true;
    return false;
}

}  // namespace sky
