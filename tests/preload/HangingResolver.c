/* Preloaded into the game by the exit tests: a name lookup of any host under ".hang.test" blocks
 * for two minutes, as one does on a phone without a network, and sends nothing anywhere. Every
 * other name goes to the system's resolver. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netdb.h>
#include <string.h>
#include <unistd.h>

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res)
{
    static const char suffix[] = ".hang.test";
    const size_t n = node ? strlen(node) : 0;
    if (n >= sizeof suffix - 1 && strcmp(node + n - (sizeof suffix - 1), suffix) == 0) {
        sleep(120);
        return EAI_AGAIN;
    }
    int (*next)(const char*, const char*, const struct addrinfo*, struct addrinfo**) =
        (int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**))dlsym(RTLD_NEXT, "getaddrinfo");
    return next ? next(node, service, hints, res) : EAI_FAIL;
}
