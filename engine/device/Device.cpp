/*
 * Puts the game's rules around the current platform's raw calls and holds the pointer to that
 * platform. Vibrate and OpenURL check their argument before they ask for the platform. With none
 * set, a vibration is only logged, a link is refused and the locale comes from environment
 * variables alone. The device id needs no platform, since it lives in PlayerPrefs.
 */
#include "engine/device/Device.h"

#include <chrono>
#include <thread>

#include <cstdlib>
#include <random>

#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "engine/device/UrlPolicy.h"
#include "engine/storage/PlayerPrefs.h"

namespace eng {

namespace {
Platform* gPlatform = nullptr;
}

Platform* Platform::Current() { return gPlatform; }
void Platform::SetCurrent(Platform* platform) { gPlatform = platform; }

void Platform::WaitForEvent(double seconds)
{
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Device::Vibrate(int milliseconds)
{
    if (milliseconds <= 0) return;
    if (Platform* p = Platform::Current()) p->Vibrate(milliseconds);
    else Log::Debug("[Device::Vibrate] " + std::to_string(milliseconds) + " ms (no platform)");
}

bool Device::OpenURL(const std::string& url)
{
    if (!UrlPolicy::IsAllowed(url)) {
        Log::Warning("[Device::OpenURL] refused: " + url);
        return false;
    }
    Platform* p = Platform::Current();
    if (!p) {
        Log::Warning("[Device::OpenURL] no platform to open: " + url);
        return false;
    }
    Log::Info("[Device::OpenURL] " + url);
    return p->OpenURL(url);
}

std::string Device::deviceUniqueIdentifier()
{
    static constexpr const char* kKey = "seekcozy_device_id";
    std::string id = PlayerPrefs::GetString(kKey, "");
    // Anything but 32 lower-case hex digits, including the empty default of a first run, is
    // replaced by a new id.
    const bool valid = id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (valid) return id;
    std::random_device entropy;
    static const char* hex = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 32; ++i) id += hex[entropy() % 16];
    PlayerPrefs::SetString(kKey, id);
    // Written out at once, since an id lost with the process would be drawn anew, and differently,
    // next time.
    PlayerPrefs::Save();
    return id;
}

LocaleInfo Device::GetLocale()
{
    LocaleInfo info;
    if (Platform* p = Platform::Current()) info = p->PreferredLocale();
    if (!info.language.empty() && !info.script.empty()) return info;
    // The OS list has no script; the POSIX locale variables may carry one ("sr_RS@latin").
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        LocaleInfo env = LocaleInfo::Parse(v);
        if (env.language.empty()) continue;
        if (info.language.empty()) return env;
        // A variable may only add a script to the language the platform named: for "sr",
        // sr_RS@latin can supply one, while en_US changes nothing.
        if (env.language == info.language && info.script.empty()) info.script = env.script;
        // The first variable that names a language settles the matter, even if it carried no
        // script.
        break;
    }
    return info;
}

}  // namespace eng
