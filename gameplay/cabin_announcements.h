// Cabin announcements: three lists of clips, one picked at random per announcement and
// played on the audio source of this component's object, cutting off any still playing.
#pragma once

#include <vector>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

class CabinAnnouncements : public sky::Component {
    SKY_COMPONENT(CabinAnnouncements)
public:
    std::vector<sky::data::AssetRef> preTakeOff;
    std::vector<sky::data::AssetRef> inFlight;
    std::vector<sky::data::AssetRef> preLanding;

    void playPreTakeOff();
    void playInFlight();
    void playPreLanding();
    /// Starts the source's current clip from the beginning.
    void restartClip();
    bool wantsUpdate() const override { return false; }

private:
    void playRandom(const std::vector<sky::data::AssetRef>& clips);
};
