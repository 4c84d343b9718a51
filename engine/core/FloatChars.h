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
// "100"); "inf", "-inf", "nan" as std::to_chars writes them.
std::string ShortestFixed(double v);

// v with the fewest digits that read back as the same double, in fixed or scientific notation,
// whichever is shorter (fixed on a tie): "0.99", "100", "1e+21", "1e-07"; "inf", "-inf", "nan".
std::string Shortest(double v);
// The double nearest to the shortest decimal that reads back as this float (0.1f gives 0.1).
double ShortestDecimalOf(float v);

// The same built on printf and strtod alone: what the functions above are where std::to_chars has
// no floating-point overloads. Always built, so the tests hold them to std::to_chars.
std::string PrintfFixed(double v, int decimals);
std::string PrintfShortestFixed(double v);
std::string PrintfShortest(double v);
double PrintfShortestDecimalOf(float v);

}  // namespace eng::FloatChars
