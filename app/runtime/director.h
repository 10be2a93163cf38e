// The bot director behind --demo N and --campaign: it plays the game the way a player does,
// pressing the menu's buttons to choose a level, dismissing the objective, handing the
// controls to the flying or driving bot, closing adverts, and watching for the level's end.
// Object paths come from assets/bots/*.json, so the scenes can change without touching it.
#pragma once

#include <memory>
#include <vector>

namespace sky {

class Runtime;

struct DirectorPlan {
    std::vector<int> levels;     ///< played in order
    double levelTimeout = 420;   ///< real seconds one level may take before it counts as failed
    double stageTimeout = 120;   ///< real seconds any other stage (the menu, waiting for the
                                 ///< gameplay scene, leaving a level) may take
};

/// Installs the director on the runtime (as a frame hook). It writes progress lines to
/// standard output and ends the program with 0 when every level was completed, 1 otherwise;
/// the last line is "level N completed" or "level N failed: REASON".
void installDirector(Runtime& runtime, DirectorPlan plan);

/// Prepares a data folder so that the levels of the plan can be chosen from the menu.
void prepareStoreForDemo(Runtime& runtime, const DirectorPlan& plan);

}  // namespace sky
