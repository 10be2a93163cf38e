// The consent question on the first start of the main menu. Until it is answered the menu
// stays inactive and the advertising network is not started; later starts go straight on.
#pragma once

#include <string>

#include "app/engine/engine.h"

class Consent : public sky::Component {
    SKY_COMPONENT(Consent)
public:
    sky::Ref<sky::SceneObject> dilog;
    std::string TermConditionsLink;
    sky::Ref<sky::SceneObject> mainmenuscript;

    static constexpr const char* kPrivacyPolicyLink = "https://skyport.example/privacy";

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
    void InitilizedSDKs(bool consent);

    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    void answer(bool consent);
};
