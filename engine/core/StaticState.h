#pragma once
// Every class with static state registers a reset here, so a test can return the process to its
// start state with ResetAll(). Register from a static initializer:
//   static const bool s_registered = eng::StaticState::Register([] { s_instance = nullptr; });
// Resets run by ascending order (ties: registration order). The object world resets at
// order -100 (destroying every object, running their OnDestroy) before anything else.
#include <functional>

namespace eng {

class StaticState {
public:
    static bool Register(std::function<void()> reset, int order = 0);
    static void ResetAll();
};

} // namespace eng
