/*
 * Collects callbacks in a list created on first use, so static initialisers in any file can add to
 * it.
 */
#include "app/engine/start_hooks.h"

#include <vector>

namespace sky {
namespace {
std::vector<StartHook>& hooks() {
    static std::vector<StartHook> h;
    return h;
}
}  // namespace

void addStartHook(StartHook hook) { hooks().push_back(std::move(hook)); }

void runStartHooks(World& world) {
    for (auto& h : hooks()) h(world);
}

}  // namespace sky
