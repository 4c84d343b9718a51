/*
 * Late in each frame, measures how far the banner reaches into the slot and hands that room to the
 * level's top bar and camera. Outside play, and on disable, the room is zero, which puts both
 * back. mAppliedRoom remembers the last value, so an unchanged frame does no layout work.
 */
#include "ui/NoInternetBannerSlot.h"

#include "ui/StartPauseScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

bool NoInternetBannerSlot::InPlay() const
{
    const eng::RectTransform* bar = levelTopBar.Get();
    return bar != nullptr && bar->gameObject()->activeInHierarchy() && !StartPauseScreen::IsShowing();
}

float NoInternetBannerSlot::Room() const
{
    const eng::RectTransform* strip = banner.Get();
    const auto* slot = dynamic_cast<const eng::RectTransform*>(transform());
    if (!strip || !slot || !strip->gameObject()->activeInHierarchy())
        return 0.0f;
    eng::Vector3 s[4], b[4];
    slot->GetWorldCorners(s);
    // Corner 1 serves as the top and corner 0 as the bottom: slot top 1920 and banner bottom 1800
    // give 120.
    strip->GetWorldCorners(b);
    // From the screen's top edge down to the banner's lower edge, its margin above included.
    return std::clamp(s[1].y - b[0].y, 0.0f, s[1].y - s[0].y);
}

void NoInternetBannerSlot::LateUpdate()
{
    applyRoom(InPlay() ? Room() : 0.0f);
}

void NoInternetBannerSlot::OnDisable()
{
    applyRoom(0.0f);
}

void NoInternetBannerSlot::applyRoom(float room)
{
    if (std::fabs(room - mAppliedRoom) < 0.01f)
        return;
    mAppliedRoom = room;
    if (eng::RectTransform* content = levelTopBarContent.Get()) {
        // Read once, before the first shift; a later reading would already include a shift.
        if (!mBarBaseKnown) {
            mBarBaseY = content->anchoredPosition().y;
            mBarBaseKnown = true;
        }
        content->SetAnchoredPosition({content->anchoredPosition().x, mBarBaseY - room});
    }
    const auto* slot = dynamic_cast<const eng::RectTransform*>(transform());
    const float height = slot ? slot->rect().height : 0.0f;
    // Room 120 in a slot 1920 high leaves the view 0.9375 of the height.
    if (eng::Camera* cam = levelCamera.Get(); cam && height > 0.0f)
        cam->rect = eng::Rect(0.0f, 0.0f, 1.0f, 1.0f - room / height);
}
