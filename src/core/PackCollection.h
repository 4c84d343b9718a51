#pragma once

#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

// A content record that lists the sprites of one pack.
class PackCollection
{
public:
    int32_t PackID = 0;
    std::vector<std::shared_ptr<eng::Sprite>> PackSprites;

    int SpritesCount() const { return static_cast<int>(PackSprites.size()); }
    // The sprite at `num`; none outside the list.
    std::shared_ptr<eng::Sprite> GetSpriteByNum(int num) const
    {
        if (num < 0 || num >= SpritesCount())
            return nullptr;
        return PackSprites[static_cast<size_t>(num)];
    }
};
