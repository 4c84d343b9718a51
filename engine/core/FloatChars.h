#pragma once
// Fixed-point text of a double, for toolchains whose standard library lacks floating-point
// std::to_chars (the Emscripten libc++). Where std::to_chars exists it is used, so the text is
// the same everywhere the game has been built before.
#include <string>

namespace eng::FloatChars {

// |v| in fixed notation with exactly `decimals` digits after the point, correctly rounded
// ("%.*f" of the exact binary value). Finite values only.
std::string Fixed(double v, int decimals);
// v in fixed notation with the fewest digits that read back as the same double ("0.1", "2.675",
// "100"). Finite values only.
std::string ShortestFixed(double v);

// The same two built on printf and strtod alone: what Fixed and ShortestFixed are where
// std::to_chars has no floating-point overloads. Always built, so the tests hold them to std::to_chars.
std::string PrintfFixed(double v, int decimals);
std::string PrintfShortestFixed(double v);

}  // namespace eng::FloatChars
