/*
 * Writes one text to a main label and its glow copy, and flashes the copy by fading its alpha from
 * 1 to 0. The labels are optional, and seq holds the fade so that a new flash or a disable can
 * kill it.
 */
#include "ui/GlowText.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"

void GlowText::SetText(const std::string& text)
{
    if (mainText)
        mainText->SetText(text);
    if (glowText)
        glowText->SetText(text);
}

// The glow label keeps its own colour.
void GlowText::SetColor(eng::Color c)
{
    if (mainText)
        mainText->color = c;
}

void GlowText::GlowAnim(float dur)
{
    seq.Kill();
    eng::TextLabel* glow = glowText.Get();
    if (!glow)
        return;
    glow->gameObject()->SetActive(true);
    // The previous fade may have left the alpha at 0 or part of the way down.
    glow->color.a = 1.0f;
    eng::Ref<eng::TextLabel> ref = glow;
    seq = eng::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                          [ref](float a) {
                              if (ref)
                                  ref->color.a = a;
                          },
                          0.0f, dur)
              .SetEase(eng::Ease::Linear)
              .SetLink(glow)
              .OnComplete([ref] {
                  if (ref)
                      ref->gameObject()->SetActive(false);
              });
}

void GlowText::OnDisable()
{
    seq.Kill();
}

void GlowText::OnDestroy()
{
    seq.Kill();
}
