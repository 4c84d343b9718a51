#include <cstdio>
#include <string>

#include "App.h"
#include "AppOptions.h"

int main(int argc, char** argv)
{
    AppOptions options;
    std::string error;
    if (!AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "seekcozy: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", AppOptions::Usage());
        return 0;
    }
    if (options.version) {
        std::printf("seekcozy %s\n", SEEKCOZY_VERSION);
        return 0;
    }
    return App::Run(options);
}
