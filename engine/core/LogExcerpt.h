#pragma once
// A piece of outside text made safe for a log line: at most maxBytes of it, every byte that is
// not printable ASCII written as \xNN (quotes and backslashes escaped), and "..." where it was cut.
// Damaged files and key names from them go through this, never into the log as they are.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

std::string LogExcerpt(std::string_view text, std::size_t maxBytes = 64);
// The part of text around byte offset `at` (where a parser stopped), at most maxBytes of it.
std::string LogExcerptAround(std::string_view text, std::size_t at, std::size_t maxBytes = 64);

} // namespace eng
