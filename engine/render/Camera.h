#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Rect.h"

namespace eng {

enum class CameraClearFlags { SolidColor, Nothing };

// Orthographic camera looking down +z from its transform's position (its rotation is not used).
// orthographicSize is half the view height in world units; rect is the normalised part of the
// screen it draws into. Screen points are pixels with the origin at the bottom-left.
class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    float orthographicSize = 5.0f;
    Rect rect{0, 0, 1, 1};
    float depth = 0.0f;  // cameras draw in ascending depth
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    float aspect() const;
    // The part of the screen it draws into, in pixels.
    Rect pixelRect() const;
    PixelRect pixelRectInt() const;
    // The world area it sees.
    Rect worldView() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // The camera marked main, else the first enabled one.
    static Camera* main();
    void SetAsMain();
    // Enabled cameras by ascending depth.
    static std::vector<Camera*> allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace eng
