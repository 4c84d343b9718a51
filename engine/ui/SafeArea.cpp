/*
 * Holds the screen insets in one shared value, clamped at zero when set and returned as a copy.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/StaticState.h"

namespace eng {

namespace {
SafeArea::Insets s_insets;
// The registered callback puts the insets back to zero.
const bool s_registered = StaticState::Register([] { s_insets = {}; });
}  // namespace

SafeArea::Insets SafeArea::Current() { return s_insets; }

void SafeArea::SetInsets(int left, int top, int right, int bottom)
{
    s_insets = {std::max(0, left), std::max(0, top), std::max(0, right), std::max(0, bottom)};
}

}  // namespace eng
