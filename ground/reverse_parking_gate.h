// Opens a level's next target once the player's vehicle has reverse-parked (back end first,
// indicator full). A nose-first "Wrong Parking" opens nothing, so the reverse parking is
// required before the level can be finished.
#pragma once

#include "app/engine/engine.h"

class ReverseParkingGate : public sky::Component {
    SKY_COMPONENT(ReverseParkingGate)
public:
    sky::Ref<sky::SceneObject> target;  ///< activated once the parking is done
    bool opened = false;

    void onUpdate() override;
};
