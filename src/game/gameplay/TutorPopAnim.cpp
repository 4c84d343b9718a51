/*
 * Builds the two scale tweens and returns them, leaving the caller to store and kill them.
 */
#include "game/gameplay/TutorPopAnim.h"

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/tween/Tweens.h"

eng::Tween TutorPopAnim::PopIn(eng::Transform* t, eng::Vector3 scale, std::function<void()> complete)
{
    t->SetLocalScale(eng::Vector3::zero());
    return eng::Tweens::Scale(t, scale, 0.3f).SetEase(eng::Ease::OutBack).OnComplete([complete = std::move(complete)] {
        if (complete)
            complete();
    });
}

// The tween keeps a raw pointer to the element, so the owner must kill it before the element is
// destroyed.
eng::Tween TutorPopAnim::ShrinkAway(eng::Component* element, std::function<void()> complete)
{
    return eng::Tweens::Scale(element->transform(), 0.0f, 0.2f)
        .SetEase(eng::Ease::InSine)
        .OnComplete([element, complete = std::move(complete)] {
            if (complete)
                complete();
            // Comes after the callback, so showing the element again from within it would be
            // undone here.
            element->gameObject()->SetActive(false);
        });
}
