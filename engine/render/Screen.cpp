/*
 * Keeps the output size, 1080 by 1920 at start and after its registered reset.
 */
#include "engine/render/Screen.h"

#include "engine/core/StaticState.h"

namespace eng {

namespace {
int s_width = 1080;
int s_height = 1920;
const bool s_registered = StaticState::Register([] {
    s_width = 1080;
    s_height = 1920;
});
}  // namespace

int Screen::width() { return s_width; }
int Screen::height() { return s_height; }

void Screen::SetSize(int width, int height)
{
    // A non-positive dimension is ignored; the other still applies.
    if (width > 0) s_width = width;
    if (height > 0) s_height = height;
}

}  // namespace eng
