#pragma once
// Building blocks of the main scene's screens: art from <content>/ui, rectangles, labels with
// localized text, buttons with the press animation and click sound, and the popup frame (dimming
// image, window panel, title) every screen shares.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Vector4.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class TextLabel;
class Transform;
} // namespace eng
class BaseScreen;

namespace screenkit {

extern const eng::Color kInk;       // light text on dark panels
extern const eng::Color kDarkInk;   // dark text on light buttons
extern const eng::Color kGold;
extern const eng::Color kPanel;

// Floors for a phone 412 CSS pixels wide, in canvas units (1080 wide): no text is set under 12
// CSS pixels, and no control a finger taps is under 44. A label that must shrink to fit stops at
// the text floor; its box is then made large enough.
constexpr int kMinTextSize = 32;
constexpr float kMinTapSize = 116.0f;

std::shared_ptr<eng::Sprite> Art(const std::string& file, eng::Vector4 border = {});
eng::RectTransform* Ui(const char* name, eng::Transform* parent);
// The canvas the screens and popups live on ("MainCanvas"), drawn above the level HUD.
eng::Canvas* ScreensCanvas(eng::Transform* parent);
void Place(eng::RectTransform* rt, eng::Vector2 anchorMin, eng::Vector2 anchorMax, eng::Vector2 pivot,
           eng::Vector2 pos, eng::Vector2 size);
void Stretch(eng::RectTransform* rt);
// Centred in the parent at pos with this size.
void Center(eng::RectTransform* rt, eng::Vector2 pos, eng::Vector2 size);
eng::Image* Img(const char* name, eng::Transform* parent, const std::string& file, eng::Vector4 border = {});
eng::TextLabel* Text(const char* name, eng::Transform* parent, int size, eng::Color color = kInk,
                     bool bold = true);
// A label showing a key's text now (the strings table is loaded before the scene is built).
eng::TextLabel* LocText(const char* name, eng::Transform* parent, const std::string& key, int size,
                        eng::Color color = kInk, std::vector<std::string> params = {});
// A 9-sliced button with a label (key may be empty) and an optional icon on its left; the icon
// "icon_ad.png" stands for the "AD" badge.
eng::Button* TextButton(const char* name, eng::Transform* parent, const std::string& back, const std::string& key,
                        eng::Vector2 size, const std::string& icon = {}, eng::Color ink = kDarkInk);
eng::Button* IconButton(const char* name, eng::Transform* parent, const std::string& back, const std::string& icon,
                        float size, float iconSize);
// The "AD" badge of a control that plays a video: a dark plate with "AD" set as text (never
// under the text floor), height tall; its width follows.
eng::RectTransform* AdBadge(eng::Transform* parent, float height);

// Marks a button whose action needs the network: touched while offline, it shows the no-internet banner.
void NeedsInternet(eng::Button* button);

// Puts a full-screen holder's content below the lives and coins panels, shrinking it on the
// shorter phone shapes (4:3 .. 5:3).
void FitBelowPanels(eng::RectTransform* holder, float extraShrink = 1.0f);

// A finish screen's time row shows only after a level with its timer; the stars row then moves
// from starsY to starsAloneY.
void HideTimeRowWithoutTimer(eng::RectTransform* window, eng::RectTransform* starsRow, eng::RectTransform* timeRow,
                             float starsY, float starsAloneY);

// The popup frame: a full-screen root (inactive) with the dimming image and a window panel of
// the given size, with a title. Fills the BaseScreen's fader and window.
struct Frame {
    eng::GameObject* root = nullptr;
    eng::Image* fader = nullptr;
    eng::RectTransform* window = nullptr;
    eng::TextLabel* title = nullptr;
};
// extraShrink scales the window further on every shape (a tall window on the short shapes).
Frame MakeFrame(const char* name, eng::Transform* parent, eng::Vector2 windowSize, const std::string& titleKey,
                float extraShrink = 1.0f);
void UseFrame(BaseScreen* screen, const Frame& frame, bool popup);

} // namespace screenkit
