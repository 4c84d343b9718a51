#pragma once
// .NET composite formatting for the game's texts: "{0}", "{1}", "{0:D2}", "{0,5}", "{0:F1}",
// "{0:N0}", "{0:X}", "{0:0.00}", "{{" and "}}". Invariant culture. A malformed format or a missing
// argument is logged and the placeholder is kept as written, so a bad string never loses the text.
#include "engine/core/FormatArg.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

std::string FormatArgs(std::string_view format, const FormatArg* args, size_t count);

// One value formatted as "{0:<fmt>}" would.
std::string FormatValue(const FormatArg& arg, std::string_view fmt = {});

// Plain decimal digits with a comma between each group of three, as "N" formats do: "1234567" -> "1,234,567".
std::string GroupThousands(std::string_view digits);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(format, list, sizeof...(Args));
    }
}

} // namespace eng
