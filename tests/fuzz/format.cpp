// The composite formatter with a format string from outside (a strings table, a server config):
// any text must format without a fault, whatever placeholders, alignments and format specifiers
// it holds, against arguments of every kind.
#include "FuzzSupport.h"

#include "engine/core/Format.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const std::string_view format = fuzz::AsText(data, size);
    const eng::FormatArg args[] = {
        eng::FormatArg(std::numeric_limits<int64_t>::min()),
        eng::FormatArg(std::numeric_limits<uint64_t>::max()),
        eng::FormatArg(-1234.5678),
        eng::FormatArg(std::numeric_limits<double>::infinity()),
        eng::FormatArg(std::nan("")),
        eng::FormatArg(1e300),
        eng::FormatArg(3.25f),
        eng::FormatArg(true),
        eng::FormatArg('x'),
        eng::FormatArg(std::string_view("text")),
        eng::FormatArg(0),
    };
    (void)eng::FormatArgs(format, args, std::size(args));
    (void)eng::FormatArgs(format, nullptr, 0);
    // The same text as the specifier of one value ("{0:<fmt>}").
    for (const eng::FormatArg& arg : args)
        (void)eng::FormatValue(arg, format.substr(0, 64));
    return 0;
}
