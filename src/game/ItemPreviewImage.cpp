/*
 * Shows one searched item as a picture with an optional bomb badge and countdown slider. Init
 * fills the cell, UpdateBombProgress turns the badge on, and ClosePreview fades the picture out,
 * after which the inactive game object itself marks the item as found. Fade and finish animation
 * share mSeq, and each method that changes visibility kills it first, so that an old animation
 * cannot finish over the new state.
 */
#include "game/ItemPreviewImage.h"

#include "core/GlobalGameData.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <exception>

void ItemPreviewImage::Awake()
{
    ResetBomb();
}

void ItemPreviewImage::OnDestroy()
{
    mSeq.Kill();
}

// The name is still returned during the fade, because the object is switched off only when the
// fade completes.
std::string ItemPreviewImage::Status() const
{
    return gameObject()->activeSelf() ? mName : std::string(kFoundStatus);
}

bool ItemPreviewImage::IsBomb() const
{
    const eng::Slider* slider = bombProgress.Get();
    return slider != nullptr && slider->gameObject()->activeSelf();
}

void ItemPreviewImage::Init(const std::string& name, std::shared_ptr<eng::Sprite> spr, bool setSilhouetteMode)
{
    // A fade still running would deactivate the newly filled cell when it completes.
    mSeq.Kill();
    if (eng::Image* image = img.Get()) {
        // Restores full alpha, which an earlier fade may have left at 0.
        image->color = eng::Color::white();
        image->sprite = std::move(spr);
        // Assigned in both cases so that a reused cell does not keep the silhouette material.
        image->material = setSilhouetteMode ? silhuetteMatAndroid : nullptr;
    }
    mName = name;
    gameObject()->SetActive(true);
    ResetBomb();
}

void ItemPreviewImage::ResetBomb()
{
    if (eng::GameObject* badge = bombContainer.Get())
        badge->SetActive(false);
    if (eng::Slider* slider = bombProgress.Get()) {
        slider->gameObject()->SetActive(false);
        slider->SetValueWithoutNotify(1.0f);
    }
}

// Takes the elapsed percentage and shows what is left: 25 sets the slider to 0.75. The first call
// also makes the badge and slider visible.
void ItemPreviewImage::UpdateBombProgress(float progressProc)
{
    if (eng::GameObject* badge = bombContainer.Get())
        badge->SetActive(true);
    if (eng::Slider* slider = bombProgress.Get()) {
        slider->gameObject()->SetActive(true);
        slider->SetValueWithoutNotify(1.0f - progressProc / 100.0f);
    }
}

void ItemPreviewImage::ClosePreview()
{
    ResetBomb();
    hideImage();
}

void ItemPreviewImage::hideImage()
{
    mSeq.Kill();
    eng::Image* image = img.Get();
    // With no picture, or a cell already off, there is nothing to fade, so the object is switched
    // off directly.
    if (!image || !gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
        return;
    }
    // The tween callbacks run later and test this Ref on each use, as the image may be gone by
    // then.
    eng::Ref<eng::Image> ref = image;
    mSeq = eng::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                           [ref](float a) {
                               if (ref)
                                   ref->color.a = a;
                           },
                           0.0f, 0.3f)
               .SetEase(eng::Ease::Linear)
               .SetLink(this)
               .OnComplete([this] { gameObject()->SetActive(false); });
}

void ItemPreviewImage::HideImageImmediate()
{
    mSeq.Kill();
    gameObject()->SetActive(false);
}

void ItemPreviewImage::Clear()
{
    ResetBomb();
    HideImageImmediate();
    if (eng::Image* image = img.Get()) {
        image->sprite = nullptr;
        image->material = nullptr;
    }
    mName.clear();
}

// Pops the cell in from zero scale and zero alpha. Scaling takes 0.3 s and the joined alpha tween
// 0.25 s, so the callback comes after 0.3 s. Without an image the scaling still plays and the
// callback still follows.
void ItemPreviewImage::ShowFinishAnim(std::function<void()> completeCallback)
{
    mSeq.Kill();
    eng::Image* image = img.Get();
    if (image) {
        image->material = nullptr;
        image->color.a = 0.0f;
    }
    transform()->SetLocalScale(eng::Vector3::zero());
    ResetBomb();
    gameObject()->SetActive(true);
    const int ms = GlobalGameData::VibroItemPreviewFinisAnimMS();
    if (GlobalGameData::VibroEnabled() && ms > 0) {
        // A vibration error is logged and swallowed here, so that the animation and its callback
        // still happen.
        try {
            eng::Device::Vibrate(ms);
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("[ItemPreviewImage] vibrate error: ") + e.what());
        }
    }
    eng::Ref<eng::Image> ref = image;
    eng::Sequence s = eng::Sequence::Create();
    s.Append(eng::Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(eng::Ease::OutBack, 10.0f));
    s.Join(eng::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                           [ref](float a) {
                               if (ref)
                                   ref->color.a = a;
                           },
                           1.0f, 0.25f)
               .SetEase(eng::Ease::Linear));
    s.SetLink(this);
    s.OnComplete([completeCallback = std::move(completeCallback)] {
        if (completeCallback)
            completeCallback();
    });
    // Stored so that Init, hiding or destruction can stop the animation midway.
    mSeq = s;
}
