// Where to fly next, on the flight HUD: a ring counter ("RING 2/5", then "LAND" or "TARGET"
// once the rings are done), and a marker on the next ring or target zone with its distance,
// held at the screen's edge with a chevron when the target is off screen or behind, and how
// far above or below the aeroplane it lies ("↑ 20 m", under the distance), which a chase
// view alone hides.
#pragma once

#include <string>

#include "app/engine/engine.h"
#include "app/ui/ui.h"

class CourseGuide : public sky::Component {
    SKY_COMPONENT(CourseGuide)
public:
    sky::Ref<sky::ui::Text> counter;          ///< "RING 2/5"; shown and hidden with its parent panel
    sky::Ref<sky::SceneObject> marker;        ///< moved over the target (centre-anchored)
    sky::Ref<sky::SceneObject> frame;         ///< shown while the target is on screen
    sky::Ref<sky::ui::Text> chevron;          ///< shown at the edge: "<", ">", "^" or "v"
    sky::Ref<sky::ui::Text> distance;         ///< "640 m"
    sky::Ref<sky::ui::Text> height;           ///< "↑ 20 m", "↓ 15 m" or "LEVEL"
    float levelBand = 5.f;                    ///< metres above or below that still read "LEVEL"
    sky::Ref<sky::SceneObject> showWith;      ///< the guide shows only while this is shown
    glm::vec2 edgeMargin{90.f, 110.f};        ///< canvas units kept clear at the screen's edges

    void onLateUpdate() override;

    /// What the counter reads with `total` rings of which `remaining` are still to fly.
    static std::string counterText(int total, int remaining, bool landing);
    /// What the height reading says for a target `metres` above the aeroplane (negative: below).
    static std::string heightText(float metres, float levelBand);
    /// Where a point seen by a camera (camera-local, +z ahead, +x to the screen's right) appears, in canvas units from
    /// the screen's centre (half-size `screenHalf`), and whether it lies inside the rectangle
    /// `half` (the screen less its margins). Outside it or behind, the point is pulled onto that
    /// rectangle in its direction.
    struct Placement {
        glm::vec2 at{0.f};
        bool onScreen = false;
    };
    static Placement place(glm::vec3 local, float tanHalfFov, glm::vec2 screenHalf, glm::vec2 half);

private:
    int total_ = -1;  ///< rings in the course, counted at the first sight of it
    void setShown(sky::SceneObject* o, bool shown);
};
