/*
 * Covers the screen while the main scene is built, then fades out and destroys itself. Awake keeps
 * the object across scene loads and resets its look, and the first OnEnable starts loadScene.
 * Later progress arrives through SetProgressValue, until Hide ends the splash for good.
 */
#include "ui/GamePrestartScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/objects/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

GamePrestartScreen* GamePrestartScreen::m_instance = nullptr;

GamePrestartScreen::GamePrestartScreen(const GamePrestartScreen& other)
    : eng::Component(other), BackColor(other.BackColor), cg(other.cg), backImg(other.backImg),
      progressSlider(other.progressSlider), loadMainScene(other.loadMainScene)
{
}

GamePrestartScreen::~GamePrestartScreen()
{
    eng::SingleInstance<GamePrestartScreen>::Release(m_instance, this);
}

void GamePrestartScreen::Awake()
{
    eng::Object::DontDestroyOnLoad(transform()->root()->gameObject());
    eng::SingleInstance<GamePrestartScreen>::Take(m_instance, this);
    Show();
}

void GamePrestartScreen::Show()
{
    // A fade still running would keep lowering the alpha that is set to 1 below.
    mSeq.Kill();
    mSeq = {};
    gameObject()->SetActive(true);
    if (backImg)
        backImg->color = BackColor;
    if (cg)
        cg->alpha = 1.0f;
    SetProgressValue(0.0f);
}

void GamePrestartScreen::OnEnable()
{
    // Later enables, such as one caused by Show, must not build the main scene twice.
    if (mLoadStarted)
        return;
    mLoadStarted = true;
    StartTask(loadScene());
}

eng::Task GamePrestartScreen::loadScene()
{
    // Gives the splash a frame to appear before the loading work begins.
    co_await eng::NextFrame();
    if (loadMainScene)
        loadMainScene();
    SetProgressValue(0.2f);
}

void GamePrestartScreen::SetProgressValue(float val)
{
    if (progressSlider)
        progressSlider->SetValueWithoutNotify(val);
}

void GamePrestartScreen::Hide(std::function<void()> complete)
{
    // Cleared at the start of the fade, so Instance() returns null while the splash is still
    // fading.
    m_instance = nullptr;
    mSeq.Kill();
    eng::Ref<eng::CanvasGroup> group = cg;
    mSeq = eng::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                           [group](float v) {
                               if (group)
                                   group->alpha = v;
                           },
                           0.0f, 0.5f)
               .SetEase(eng::Ease::Linear)
               .SetLink(this)
               .OnComplete([this, complete = std::move(complete)] {
                   // The local copy keeps the callback alive even if running it drops the tween
                   // that owns this closure.
                   auto done = complete;
                   if (done)
                       done();
                   eng::Object::Destroy(gameObject());
               });
}

void GamePrestartScreen::OnDestroy()
{
    mSeq.Kill();
    eng::SingleInstance<GamePrestartScreen>::Release(m_instance, this);
}
