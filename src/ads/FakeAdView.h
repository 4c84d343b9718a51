#pragma once

#include "ads/IAdsProvider.h"

#include "engine/core/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Button;
}

// The full-screen placeholder of the fake ad source: a cancel and a complete button. A template may
// wire its own buttons; otherwise the view makes a plain pair when first shown.
class FakeAdView : public eng::Component
{
public:
    eng::Ref<eng::Button> cancelBtn;
    eng::Ref<eng::Button> completeBtn;
    IAdsProvider::ShowCompleteCallback onShowCompleteResult;
    eng::Color backColor{0.05f, 0.05f, 0.08f, 0.92f};

    // Makes "FakeAdView" known to templates: "cancelBtn", "completeBtn" (object references), "backColor".
    static void RegisterTemplateType();

    void Cancel();
    void Complete();

protected:
    void OnEnable() override;

private:
    void makeWidgets();
    void finish(AdShowResTypes result);

    bool mWired = false;
};
