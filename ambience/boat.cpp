#include "ambience/boat.h"

#include <cmath>

#include "app/scenedata/registry.h"

void Boat::onStart() { restY = transform().position().y; }

void Boat::onFixedUpdate() {
    // The game time of this physics step, so the motion does not depend on the frame rate.
    const double t = world().time().fixedTime;
    const double phase = t * static_cast<double>(waveSpeed);

    sky::Transform& tr = transform();
    glm::vec3 p = tr.position();
    p.y = restY + bobHeight * static_cast<float>(std::sin(phase));
    tr.setPosition(p);

    glm::vec3 euler = tr.localEulerDegrees();
    euler.z = kRollDegrees * static_cast<float>(std::sin(phase + kRollLead));
    tr.setLocalEulerDegrees(euler);
}

SKY_REGISTER_COMPONENT(Boat, [](sky::data::TypeBuilder<Boat>& t) {
    t.field("restY", &Boat::restY);
    t.field("waveSpeed", &Boat::waveSpeed);
    t.field("bobHeight", &Boat::bobHeight);
});
