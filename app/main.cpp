#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "platform/AppPlatform.h"

#include "engine/sdk/PlatformSettings.h"

int main(int argc, char** argv)
{
    // The local SDKs' options (--offline, --ads-*, --platform) go to their settings first; they stay on
    // top of the settings files, which are read once the game's folders are known.
    std::vector<std::string> args(argv, argv + argc);
    if (args.empty())
        args.emplace_back("seekcozy");
    std::vector<std::string> rest = eng::PlatformSettings::ApplyCommandLine({args.begin() + 1, args.end()});
    rest.insert(rest.begin(), args.front());
    std::vector<const char*> gameArgs;
    for (const std::string& a : rest)
        gameArgs.push_back(a.c_str());

    AppOptions options;
    std::string error;
    if (!AppOptions::Parse(static_cast<int>(gameArgs.size()), gameArgs.data(), options, error)) {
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
    // Static: where the host drives the frames, main returns and the game lives on.
    static std::unique_ptr<AppPlatform> host = AppPlatform::Create();
    return host->Main(options);
}
