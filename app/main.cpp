#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("seekcozy %s\n", SEEKCOZY_VERSION);
            return 0;
        }
    }
    std::printf("seekcozy %s: the game is not playable yet\n", SEEKCOZY_VERSION);
    return 0;
}
