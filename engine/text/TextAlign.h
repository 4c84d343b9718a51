/*
 * Names where lines sit across and down their text box.
 */
#pragma once

namespace eng {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

}  // namespace eng
