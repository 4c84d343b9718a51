#pragma once

namespace eng {

// How a looping tween starts its next loop: from the start again, or back from the end.
enum class LoopType { Restart, Yoyo };

} // namespace eng
