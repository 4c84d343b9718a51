#pragma once

namespace eng {

// The few keys the game reads besides text (text input arrives as UTF-8).
enum class Key { Backspace, Return };

}  // namespace eng
