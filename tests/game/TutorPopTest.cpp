/*
 * Runs one shared timing check over three tutorial elements: a continue button, an info text and
 * an arrow. Each is wrapped in a table row of functions that create, show and hide it, so the test
 * needs no knowledge of the concrete type. The test then steps the world's clock and looks at
 * scale, active state and the completion callbacks part way through and after each animation. One
 * element goes through show, hide, show again and an interrupted hide in that order, so each stage
 * starts from the state the previous one left.
 */
#include "../ui/UiTestWorld.h"

#include "game/gameplay/TutorArrow.h"
#include "game/gameplay/TutorContinueBtn.h"
#include "game/gameplay/TutorInfoText.h"

#include "engine/core/Vector3.h"
#include "engine/objects/Transform.h"

#include <functional>
#include <string>
#include <vector>

using namespace uitest;

namespace {

using Done = std::function<void()>;

// One tutorial element: how to make it, show it and hide it, and the scale it pops to.
struct PopCase
{
    std::string name;
    // Adds the component to the object that owns the given transform. The static_cast in show and
    // hide is valid only for a component made by the same row.
    std::function<eng::Component*(eng::Transform*)> make;
    std::function<void(eng::Component*, Done)> show;
    std::function<void(eng::Component*, Done)> hide;
    eng::Vector3 shownScale;
};

std::vector<PopCase> Cases()
{
    return {
        {"continue button",
         [](eng::Transform* t) { return t->gameObject()->AddComponent<TutorContinueBtn>(); },
         [](eng::Component* c, Done d) { static_cast<TutorContinueBtn*>(c)->Show(std::move(d)); },
         [](eng::Component* c, Done d) { static_cast<TutorContinueBtn*>(c)->Hide(std::move(d)); },
         eng::Vector3::one()},
        {"info text",
         [](eng::Transform* t) { return t->gameObject()->AddComponent<TutorInfoText>(); },
         [](eng::Component* c, Done d) {
             static_cast<TutorInfoText*>(c)->Show("key_tutor", {10, 20}, {0, 5}, std::move(d));
         },
         [](eng::Component* c, Done d) { static_cast<TutorInfoText*>(c)->Hide(std::move(d)); },
         eng::Vector3::one()},
        {"arrow, mirrored",
         [](eng::Transform* t) { return t->gameObject()->AddComponent<TutorArrow>(); },
         [](eng::Component* c, Done d) {
             // The scale passed in is also the scale the pop must end at. With x at -1, an
             // animation that always grew to one would turn the arrow the wrong way round and fail
             // here.
             static_cast<TutorArrow*>(c)->ShowArrow({10, 20}, {0, 5}, {-1, 1, 1}, {0, 0, 90}, std::move(d));
         },
         [](eng::Component* c, Done d) { static_cast<TutorArrow*>(c)->HideArrow(std::move(d)); },
         {-1, 1, 1}},
    };
}

class TutorPopTest : public UiWorld {};

TEST_F(TutorPopTest, TutorElementsGrowInFromNothingAndShrinkAwayBeforeTheyGo)
{
    for (const PopCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        eng::RectTransform* rt = Rect("Element", canvasGo->transform());
        // The object starts switched off, so the check after show proves that showing switches it
        // on.
        rt->gameObject()->SetActive(false);
        eng::Component* element = c.make(rt);

        int shown = 0;
        c.show(element, [&shown] { ++shown; });
        EXPECT_TRUE(rt->gameObject()->activeSelf());
        // Checked before any time passes: the scale must be zero at once, or the element would
        // flash at full size for a frame.
        EXPECT_EQ(rt->localScale(), eng::Vector3::zero()) << "the pop starts from nothing";
        // The checks bracket the growth: unfinished at 0.15 s and finished by 0.15 + 0.25 = 0.4 s.
        // A new duration has to stay between these two.
        Seconds(0.15f);
        EXPECT_EQ(shown, 0) << "still growing";
        Seconds(0.25f);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(rt->localScale(), c.shownScale);

        int hidden = 0;
        c.hide(element, [&hidden] { ++hidden; });
        // The hide is bracketed in the same way, between 0.1 s and 0.3 s.
        Seconds(0.1f);
        EXPECT_EQ(hidden, 0) << "still shrinking";
        EXPECT_TRUE(rt->gameObject()->activeSelf());
        Seconds(0.2f);
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(rt->localScale(), eng::Vector3::zero());
        EXPECT_FALSE(rt->gameObject()->activeSelf()) << "put away once it has shrunk";

        // A show in the middle of a hide wins: the element stays up and the hide never reports.
        c.show(element, {});
        Seconds(0.4f);
        // The finished hide above left the counter at 1, so it is cleared before the interrupted
        // one.
        hidden = 0;
        c.hide(element, [&hidden] { ++hidden; });
        Seconds(0.1f);
        c.show(element, {});
        // By now 0.5 s have passed since the hide began, well beyond the 0.3 s it may take, so a
        // hide that was still alive would have reported and switched the object off.
        Seconds(0.4f);
        EXPECT_EQ(hidden, 0);
        EXPECT_TRUE(rt->gameObject()->activeSelf());
        EXPECT_EQ(rt->localScale(), c.shownScale);
    }
}

} // namespace
