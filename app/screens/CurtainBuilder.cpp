#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/BackCurtainAnimation.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace eng;
using namespace screenkit;

BackCurtainAnimation* BuildCurtain(Transform* parent)
{
    RectTransform* root = Ui("BackCurtain", parent);
    Stretch(root);
    root->gameObject()->SetActive(false);
    Image* left = Img("Left", root, "curtain_left.png");
    Place(left->rectTransform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {600, 0});
    left->raycastTarget = true;
    Image* right = Img("Right", root, "curtain_right.png");
    Place(right->rectTransform(), {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {600, 0});
    right->raycastTarget = true;
    auto* curtain = root->gameObject()->AddComponent<BackCurtainAnimation>();
    curtain->leftRT = left->rectTransform();
    curtain->rightRT = right->rectTransform();
    // The canvas is always 1080 units wide, so the panels overlap by the same amount on every
    // shape; the taller shapes get a little more so the seam's shadow stays hidden.
    curtain->sizeX_Def = 580;
    curtain->sizeX_RATIO_4_X_3 = 570;
    curtain->sizeX_RATIO_3_X_2 = 570;
    curtain->sizeX_RATIO_16_X_10 = 575;
    curtain->sizeX_RATIO_5_X_3 = 575;
    curtain->sizeX_RATIO_17_X_10 = 575;
    curtain->sizeX_RATIO_16_X_9 = 580;
    curtain->sizeX_RATIO_18_5_X_9 = 585;
    curtain->sizeX_RATIO_19_5_X_10 = 585;
    curtain->sizeX_RATIO_18_X_9 = 585;
    curtain->sizeX_RATIO_18_7_X_9 = 590;
    curtain->sizeX_RATIO_19_X_9 = 590;
    curtain->sizeX_RATIO_19_3_X_9 = 590;
    curtain->sizeX_RATIO_19_5_X_9 = 590;
    return curtain;
}
