#pragma once

namespace eng {

// What a render device keeps for a texture it has uploaded (an SDL texture, for instance).
// Owned by the Texture; destroyed with it.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
};

}  // namespace eng
