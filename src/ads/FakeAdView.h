#pragma once

#include "ads/IAdsProvider.h"

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Button;
}

// The full-screen placeholder of the fake ad source: a cancel and a complete button.
class FakeAdView : public eng::Component
{
public:
    eng::Ref<eng::Button> cancelBtn;
    eng::Ref<eng::Button> completeBtn;
    IAdsProvider::ShowCompleteCallback onShowCompleteResult;

    // Makes "FakeAdView" known to templates (fields "cancelBtn", "completeBtn": object references).
    static void RegisterTemplateType();

    void Cancel();
    void Complete();

protected:
    void OnEnable() override;

private:
    void finish(AdShowResTypes result);

    bool mWired = false;
};
