#pragma once

#include "engine/core/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <string>

namespace eng {
class TextLabel;
}

// A text label with an optional copy behind it that flashes as a glow and fades out.
class GlowText : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> mainText;
    eng::Ref<eng::TextLabel> glowText;
    eng::Tween seq;

    void SetText(const std::string& text);
    void SetColor(eng::Color c);
    void GlowAnim(float dur);

protected:
    void OnDisable() override;
    void OnDestroy() override;
};
