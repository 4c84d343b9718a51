/*
 * Fills a ContentBake::Options from the command line and passes it to ContentBake::Run, whose
 * result becomes the exit code. Arguments are read left to right, so a repeated option keeps its
 * last value. Bad usage ends with code 2 before any baking starts.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentBake.h"

int main(int argc, char** argv)
{
    baker::ContentBake::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i onto the value, so the loop's own ++i lands on the next option: in "--jobs 4
        // --force" i goes from 1 to 2 here and to 3 in the loop. The next word is taken even if it
        // starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "seekcozy_baker: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--resources")
            options.resourcesDir = value();
        else if (arg == "--out")
            options.contentDir = value();
        else if (arg == "--work")
            options.workDir = value();
        else if (arg == "--emoji-font")
            options.emojiFont = value();
        else if (arg == "--clipart")
            options.clipartDir = value();
        else if (arg == "--seed")
            options.seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (arg == "--jobs")
            options.jobs = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--only")
            options.onlyScene = value();
        else if (arg == "--force")
            options.force = true;
        else if (arg == "--validate-only")
            options.validateOnly = true;
        else if (arg == "--outlines")
            options.outlines = true;
        else if (arg == "--help") {
            std::printf("seekcozy_baker --resources DIR --out CONTENT_DIR [--work DIR] [--emoji-font TTF] [--clipart "
                        "DIR] [--seed N]\n"
                        "               [--jobs N] [--only SCENE] [--force] [--validate-only] [--outlines]\n");
            return 0;
        } else {
            std::fprintf(stderr, "seekcozy_baker: unknown argument %s (try --help)\n", arg.c_str());
            return 2;
        }
    }
    if (options.resourcesDir.empty() || options.contentDir.empty()) {
        std::fprintf(stderr, "seekcozy_baker: --resources and --out are required\n");
        return 2;
    }
    // The default lies beside the content folder: --out build/content gives
    // build/content/../content-work.
    if (options.workDir.empty())
        options.workDir = options.contentDir + "/../content-work";
    // On Linux this link names the running executable, whatever argv[0] or the working directory
    // says.
    options.selfPath = std::filesystem::read_symlink("/proc/self/exe").string();
    return baker::ContentBake::Run(options);
}
