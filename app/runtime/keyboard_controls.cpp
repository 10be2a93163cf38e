#include "app/runtime/keyboard_controls.h"

#include <cmath>
#include <limits>

#include "app/input/input.h"
#include "app/render/render.h"
#include "app/ui/key_shortcut.h"
#include "app/ui/ui.h"

namespace sky {
namespace {

// Pointer ids far above any finger, one per action, so a key and a finger never collide.
ui::PointerId pointerFor(const std::string& action) {
    return 1'000'000 + static_cast<ui::PointerId>(std::hash<std::string>{}(action) % 100000);
}

bool onScreen(ui::UiSystem& ui, SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    ui::UiRect r = ui.screenRect(o);
    if (r.empty()) return false;
    // Only what a finger could reach: nothing else (a dialog, say) covers its centre.
    SceneObject* hit = ui.hitTest(r.centre());
    return hit && (hit == &o || hit->isDescendantOf(o));
}

}  // namespace

void KeyboardControls::shortcuts(World& world, input::InputState& input, ui::UiSystem& ui) {
    for (auto* k : world.findComponents<ui::KeyShortcut>()) {
        if (k->action.empty()) continue;
        SceneObject& o = k->object();
        ui::PointerId id = pointerFor(k->action);
        // After an advert an action held all along presses again, as a finger kept down would.
        const bool press = input.buttonDown(k->action) || (wasCovered_ && input.buttonHeld(k->action));
        if (press && !held_.count(k->action) && onScreen(ui, o)) {
            glm::vec2 c = ui.screenRect(o).centre();
            ui.pointerDown(id, c);
            held_[k->action] = c;
        }
    }
    for (auto it = held_.begin(); it != held_.end();) {
        if (!input.buttonHeld(it->first)) {
            ui.pointerUp(pointerFor(it->first), it->second);
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
}

void KeyboardControls::navigate(World& world, input::InputState& input, ui::UiSystem& ui) {
    glm::vec2 dir(0.f);
    if (input.buttonDown("MenuUp")) dir = {0, -1};
    if (input.buttonDown("MenuDown")) dir = {0, 1};
    if (input.buttonDown("MenuLeft")) dir = {-1, 0};
    if (input.buttonDown("MenuRight")) dir = {1, 0};
    bool confirm = input.buttonDown("Confirm");
    if (dir == glm::vec2(0.f) && !confirm) return;
    std::vector<SceneObject*> candidates;
    for (auto* b : world.findComponents<ui::Button>()) {
        if (b->interactable && onScreen(ui, b->object())) candidates.push_back(&b->object());
    }
    SceneObject* current = focus_.get();
    if (current && std::find(candidates.begin(), candidates.end(), current) == candidates.end()) current = nullptr;
    if (confirm) {
        if (current) ui.click(*current);
        return;
    }
    if (candidates.empty()) return;
    if (!current) {
        focus_ = candidates.front();
        return;
    }
    // The nearest button in the pressed direction, favouring those straight ahead.
    glm::vec2 from = ui.screenRect(*current).centre();
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (SceneObject* c : candidates) {
        if (c == current) continue;
        glm::vec2 d = ui.screenRect(*c).centre() - from;
        float along = glm::dot(d, dir);
        if (along <= 1.f) continue;
        float across = std::abs(dir.x != 0 ? d.y : d.x);
        float score = along + across * 2.f;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (best) focus_ = best;
    lastNavigation_ = world.time().realTime;
}

void KeyboardControls::update(World& world, input::InputState& input, ui::UiSystem& ui) {
    shortcuts(world, input, ui);
    navigate(world, input, ui);
    wasCovered_ = false;
}

void KeyboardControls::covered(ui::UiSystem& ui) {
    // Let go far off screen, so no button takes the release as a click.
    for (const auto& [action, position] : held_) ui.pointerUp(pointerFor(action), glm::vec2(-1e6f));
    held_.clear();
    wasCovered_ = true;
}

void KeyboardControls::draw(ui::UiSystem& ui, gfx::UiList& out) {
    SceneObject* f = focus_.get();
    if (!f || !f->activeInHierarchy()) return;
    ui::UiRect r = ui.screenRect(*f);
    if (r.empty()) return;
    out.outlineRect({r.x - 4, r.y - 4, r.w + 8, r.h + 8}, 12, 3, {1.f, 0.85f, 0.25f, 1.f});
}

}  // namespace sky
