/*
 * Routes SDL events to Input and Application, bringing positions into one space on the way. Mouse
 * positions arrive in window units from the top-left and go through the scales kept by SetSizes,
 * while finger positions arrive as fractions of the window and are multiplied by the output size.
 * SetSizes therefore has to be called before the first positions are translated and again when the
 * window or output size changes.
 */
#include "engine/backend/sdl/SdlEventTranslator.h"

#include "engine/device/Application.h"
#include "engine/input/Input.h"

namespace eng {

// A 540x960 window with 1080x1920 output gives scales of 2, so a mouse at (100, 100) becomes (200,
// 1720). A size of zero or less never divides: the output counts as 1 and a bad window side gives
// scale 1.
void SdlEventTranslator::SetSizes(int windowW, int windowH, int outputW, int outputH)
{
    mOutputW = outputW > 0 ? outputW : 1;
    mOutputH = outputH > 0 ? outputH : 1;
    mScaleX = windowW > 0 ? static_cast<float>(mOutputW) / static_cast<float>(windowW) : 1.0f;
    mScaleY = windowH > 0 ? static_cast<float>(mOutputH) / static_cast<float>(windowH) : 1.0f;
}

bool SdlEventTranslator::Translate(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        return false;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Held pointers are cancelled first, since their release may never arrive once focus
            // is gone.
            Input::FeedCancelAll();
            Application::SetFocused(false);
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        Input::FeedCancelAll();
        Application::SetFocused(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        Application::SetFocused(true);
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            // A held key sends repeats; Back counts once per press, while Backspace and Return
            // pass their repeats on.
            if (!e.key.repeat) Input::FeedBack();
        } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
            Input::FeedKey(Key::Backspace);
        } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
            Input::FeedKey(Key::Return);
        }
        break;
    case SDL_TEXTINPUT:
        Input::FeedText(e.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; the finger events already carry those touches.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Input::FeedMouseDown(MouseX(e.button.x), MouseY(e.button.y), (SDL_GetModState() & KMOD_CTRL) != 0);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::FeedMouseMove(MouseX(e.motion.x), MouseY(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Input::FeedMouseUp(MouseX(e.button.x), MouseY(e.button.y));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Smooth wheels and trackpads report fractions in preciseY; when it is zero the whole-step
        // y is used.
        float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        // Flipped events carry the opposite sign, so negating them gives one meaning for up and
        // down.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        int mx = 0, my = 0;
        // The pointer position is read from the mouse state, in window units, and converted like a
        // click's.
        SDL_GetMouseState(&mx, &my);
        // A purely sideways scroll has no vertical notches and is dropped.
        if (notches != 0.0f) Input::FeedWheel(MouseX(mx), MouseY(my), notches);
        break;
    }
    case SDL_FINGERDOWN:
        // Fractions count down from the top, so y is turned over: (0.5, 0.25) on 1080x1920 becomes
        // (540, 1440). The finger id keeps simultaneous touches apart through move and up.
        Input::FeedPointerDown(static_cast<long long>(e.tfinger.fingerId), e.tfinger.x * mOutputW,
                               (1.0f - e.tfinger.y) * mOutputH);
        break;
    case SDL_FINGERMOTION:
        Input::FeedPointerMove(static_cast<long long>(e.tfinger.fingerId), e.tfinger.x * mOutputW,
                               (1.0f - e.tfinger.y) * mOutputH);
        break;
    case SDL_FINGERUP:
        Input::FeedPointerUp(static_cast<long long>(e.tfinger.fingerId), e.tfinger.x * mOutputW,
                             (1.0f - e.tfinger.y) * mOutputH);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace eng
