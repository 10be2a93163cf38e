// The consent question on the first start of the main menu. Until it is answered the menu
// stays inactive and the advertising network is not started; later starts go straight on.
#pragma once

#include <string>

#include "app/engine/engine.h"

class ConsentDialog : public sky::Component {
    SKY_COMPONENT(ConsentDialog)
public:
    sky::Ref<sky::SceneObject> dialog;
    std::string termsLink;
    sky::Ref<sky::SceneObject> mainMenu;


    void acceptConsent();
    void declineConsent();
    void openPrivacyPolicy();
    void openTerms();
    void initializeSdks(bool consent);

    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    void answer(bool consent);
};
