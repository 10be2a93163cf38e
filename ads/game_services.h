// Fills the gameplay controller's service slots (banner, interstitial, big banner, analytics)
// with calls into this module. Runs by itself at start-up; call it again after the slots
// have been emptied (GameServices::reset()).
#pragma once

void connectAdsGameServices();
