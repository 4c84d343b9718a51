#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class TextLabel;
}

// "Level N" in the HUD, in the player's language.
class LevelText : public eng::Component
{
public:
    static constexpr const char* kKey = "key_ingame_level_panel";

    eng::Ref<eng::TextLabel> text;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void show(int level);
};
