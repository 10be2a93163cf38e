/*
 * Each late update this finds the next checkpoint from the level, hides the guide when there is
 * nothing to point at, and otherwise writes the counter and places the marker. The counter comes
 * from walking the ring links, measured against a total kept from the first visible update. The
 * marker comes from turning the target into camera space, projecting it onto the canvas and, when
 * it falls outside the margins, pulling it to the edge and swapping the frame for a chevron.
 * Distance and height are measured from the aeroplane, not from the camera.
 */
#include "flight/course_guide.h"

#include <algorithm>
#include <cmath>

#include "app/render/components.h"
#include "app/scenedata/registry.h"
#include "flight/landing_rule.h"
#include "flight/level_link.h"
#include "flight/ring.h"
#include "gameplay/gameplay_controller.h"

namespace {

// Rings still to fly from this checkpoint on, following the course's links.
int ringsFrom(sky::SceneObject* at) {
    // The guard ends the walk after 100 rings, so links that form a loop cannot hang the frame. A
    // checkpoint without a Ring counts as 0, which is how the counter learns that the rings are
    // done.
    int n = 0;
    for (int guard = 0; at && guard < 100; ++guard) {
        auto* ring = at->component<Ring>();
        if (!ring) break;
        ++n;
        at = ring->nextRing.get();
    }
    return n;
}

}  // namespace

std::string CourseGuide::counterText(int total, int remaining, bool landing) {
    if (total <= 0) return landing ? "LAND" : "TARGET";
    if (remaining <= 0) return landing ? "LAND" : "TARGET";
    // With 5 rings and 4 left, 5 - 4 + 1 = 2 gives "RING 2/5". The clamp keeps the number within
    // the course if more rings remain than were first counted.
    const int next = std::clamp(total - remaining + 1, 1, total);
    return "RING " + std::to_string(next) + "/" + std::to_string(total);
}

std::string CourseGuide::heightText(float metres, float levelBand) {
    if (std::abs(metres) < levelBand) return "LEVEL";
    // Rounds to the nearest 5 m: 7 reads 5 and 8 reads 10. The floor of 5 matters when levelBand
    // is small, as 2 m would otherwise read as an arrow with 0.
    const long rounded = std::max(5L, std::lround(std::abs(metres) / 5.f) * 5);
    return std::string(metres > 0 ? "\u2191 " : "\u2193 ") + std::to_string(rounded) + " m";
}

CourseGuide::Placement CourseGuide::place(glm::vec3 local, float tanHalfFov, glm::vec2 screenHalf,
                                          glm::vec2 half) {
    Placement p;
    const float aspect = screenHalf.x / std::max(1.f, screenHalf.y);
    if (local.z > 0.1f) {
        // Perspective division: the field of view is vertical, so only x is also divided by the
        // aspect. Both results are -1 to 1 across the picture, and the depth test above keeps the
        // divisor away from zero.
        glm::vec2 ndc(local.x / (local.z * tanHalfFov * aspect), local.y / (local.z * tanHalfFov));
        glm::vec2 at = ndc * screenHalf;
        if (std::abs(at.x) <= half.x && std::abs(at.y) <= half.y) {
            p.at = at;
            p.onScreen = true;
            return p;
        }
        // In front but beyond the edge: towards where it is on the screen's plane.
        local = glm::vec3(at, local.z);
    }
    // Off screen: along the direction of the point as seen from the screen's centre. Behind:
    // at the side to turn to, halfway up, as "up" or "down" says nothing about turning back.
    glm::vec2 dir(local.x, local.y);
    if (local.z <= 0.1f) dir = {local.x < 0 ? -1.f : 1.f, 0.f};
    // Takes the smaller of the two stretches that reach an edge, so the point stays inside on the
    // other axis. With half = (550, 250) and dir = (1100, 100), sx is 0.5 and sy 2.5, giving (550,
    // 50). The huge value stands for an axis with no direction, which must not set the limit.
    const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e9f;
    const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e9f;
    p.at = dir * std::min(sx, sy);
    return p;
}

void CourseGuide::setShown(sky::SceneObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

void CourseGuide::onLateUpdate() {
    auto* g = sky::flight::level();
    sky::SceneObject* plane = sky::flight::player();
    sky::SceneObject* target = g ? g->nextCheckpoint.get() : nullptr;
    const bool visible = plane && plane->activeInHierarchy() && target &&
                         target->activeInHierarchy() && (!showWith || showWith->activeInHierarchy());
    if (auto* c = counter.get()) setShown(c->object().parent() ? c->object().parent() : &c->object(), visible);
    setShown(marker.get(), visible);
    if (!visible) return;

    const int remaining = ringsFrom(target);
    // Counted once, while -1 marks it as unset; recounting would shrink the total along with the
    // remaining rings and the counter would stay at 1.
    if (total_ < 0) total_ = remaining;
    auto* zone = plane->component<LandingRule>();
    if (auto* c = counter.get()) c->setText(counterText(total_, remaining, zone && zone->requiresLanding));

    auto* camera = sky::Camera::current(world());
    auto* m = marker.get();
    auto* rect = m ? m->component<sky::ui::RectTransform>() : nullptr;
    // The counter is already written by now, so it stays current even when no camera or marker
    // exists.
    if (!camera || !rect) return;
    const sky::Transform& view = camera->transform();
    glm::vec3 local = glm::inverse(view.rotation()) * (target->transform().position() - view.position());
    // The camera's +x is the screen's right, +y up and +z ahead.
    // The marker's parent fills the canvas: the canvas is the window scaled to canvas units.
    const sky::ui::Canvas* canvas = nullptr;
    for (sky::SceneObject* o = m; o && !canvas; o = o->parent()) canvas = o->component<sky::ui::Canvas>();
    auto* uiSystem = world().service<sky::ui::UiSystem>();
    const glm::vec2 screen = uiSystem ? glm::vec2(uiSystem->screenSize()) : glm::vec2(1280.f, 720.f);
    const float scale = canvas ? canvas->scaleFactor(screen) : 1.f;
    // Half the window in canvas units: 1280 x 720 at a scale of 2 gives 320 x 180.
    const glm::vec2 screenHalf = screen / (2.f * std::max(scale, 1e-3f));
    // The lower bound of 10 keeps the rectangle positive on a tiny window, as the chevron test
    // below divides by it.
    const glm::vec2 half = glm::max(screenHalf - edgeMargin, glm::vec2(10.f));
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.f);
    const Placement p = place(local, tanHalf, screenHalf, half);
    rect->anchoredPosition = p.at;
    setShown(frame.get(), p.onScreen);
    if (auto* ch = chevron.get()) {
        setShown(&ch->object(), !p.onScreen);
        // Comparing shares of the half-size, not raw units, finds the edge the marker sits on; a
        // corner counts as left or right.
        if (std::abs(p.at.x) / half.x >= std::abs(p.at.y) / half.y)
            ch->setText(p.at.x > 0 ? ">" : "<");
        else
            ch->setText(p.at.y > 0 ? "^" : "v");
    }
    const glm::vec3 toTarget = target->transform().position() - plane->transform().position();
    if (auto* d = distance.get())
        d->setText(std::to_string(static_cast<int>(std::lround(glm::length(toTarget) / 10.f)) * 10) + " m");
    if (auto* h = height.get()) h->setText(heightText(toTarget.y, levelBand));
}

SKY_REGISTER_COMPONENT(CourseGuide, [](sky::data::TypeBuilder<CourseGuide>& t) {
    t.field("counter", &CourseGuide::counter);
    t.field("marker", &CourseGuide::marker);
    t.field("frame", &CourseGuide::frame);
    t.field("chevron", &CourseGuide::chevron);
    t.field("distance", &CourseGuide::distance);
    t.field("height", &CourseGuide::height);
    t.field("levelBand", &CourseGuide::levelBand);
    t.field("showWith", &CourseGuide::showWith);
    t.field("edgeMargin", &CourseGuide::edgeMargin);
});
