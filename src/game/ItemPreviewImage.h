#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class GameObject;
class Image;
class Material;
class Slider;
class Sprite;
} // namespace eng

// One slot of the items panel: the picture (or silhouette) of an item to find, with its bomb
// badge and fuse slider in bomb levels.
class ItemPreviewImage : public eng::Component
{
public:
    static constexpr const char* kFoundStatus = "found";

    eng::Ref<eng::Image> img;
    eng::Ref<eng::GameObject> bombContainer;
    eng::Ref<eng::Slider> bombProgress;
    std::shared_ptr<eng::Material> silhuetteMatAndroid;
    std::shared_ptr<eng::Material> silhouetteMatIOS;
    std::string mName;
    eng::Tween mSeq;

    const std::string& ItemName() const { return mName; }
    std::string Status() const;
    bool IsBomb() const;

    void Init(const std::string& name, std::shared_ptr<eng::Sprite> spr, bool setSilhouetteMode);
    void ResetBomb();
    void UpdateBombProgress(float progressProc);
    void ClosePreview();
    void hideImage();
    void HideImageImmediate();
    // Empties the slot: hidden, no name, and the item's picture let go.
    void Clear();
    void ShowFinishAnim(std::function<void()> completeCallback);

protected:
    void Awake() override;
    void OnDestroy() override;
};
