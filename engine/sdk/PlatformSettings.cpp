/*
 * Merges JSON settings from files and the command line into one tree and derives the typed ad and
 * internet settings from it. State lives in a single static store: a file load or an override
 * changes its JSON, then derive() rebuilds the typed structs and tells WebRequest whether the
 * network is off. Getters first call ensureLoaded(), which reads the files on first use, while
 * overrides and SetOffline can come earlier because they are kept apart and merged again after a
 * later file load. Edits made through the Mutable accessors stay in the typed structs and last
 * until the next derive().
 */
#include "engine/sdk/PlatformSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/net/WebRequest.h"

namespace eng {

namespace {

using nlohmann::json;

// derive() also folds the overrides into raw, so raw is what the untyped getters search, while
// ads, internet and offline are derived copies that can be rebuilt from it.
struct Store {
    bool loaded = false;  // the files have been read (or a reset said not to)
    json raw = json::object();        // the files, merged in the order they were read
    json overrides = json::object();  // command line and SetOffline: always on top of the files
    AdNetworkSettings ads;
    InternetProbeSettings internet;
    bool offline = false;
};

// The function-local static is built on the first call, so the store is usable whatever the order
// of static initialisation.
Store& store()
{
    static Store s;
    return s;
}

void logWarning(const std::string& line)
{
    Log::Warning(line);
}

void ensureLoaded()
{
    if (store().loaded)
        return;
    PlatformSettings::LoadDefaultsAndUser(Paths::ContentDir(), Paths::DataDir());
}

// Walks the tree one dotted segment at a time: "ads.banner.fill_rate" visits "ads", then "banner",
// then "fill_rate". Gives null when a segment is missing or its parent is not an object, and the
// root itself for an empty key. A JSON key that itself contains a dot cannot be reached. The
// pointer goes into the store's tree, so use it before the next merge.
const json* find(const json& root, std::string_view dotted)
{
    const json* node = &root;
    std::string_view rest = dotted;
    while (!rest.empty()) {
        const size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        if (!node->is_object())
            return nullptr;
        auto it = node->find(part);
        if (it == node->end())
            return nullptr;
        node = &*it;
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    }
    return node;
}

void readNumber(const json& root, const char* key, double& out, double lo, double hi)
{
    const json* v = find(root, key);
    if (!v)
        return;
    if (!v->is_number()) {
        logWarning(std::string("[PlatformSettings] ") + key + " is not a number; kept " + std::to_string(out));
        return;
    }
    out = std::clamp(v->get<double>(), lo, hi);
}

void readBool(const json& root, const char* key, bool& out)
{
    const json* v = find(root, key);
    if (!v)
        return;
    // Integers count as flags too, so 0 is false and 1 is true, but 1.0 is a floating-point value
    // and is refused with a warning.
    if (v->is_boolean())
        out = v->get<bool>();
    else if (v->is_number_integer())
        out = v->get<int>() != 0;
    else
        logWarning(std::string("[PlatformSettings] ") + key + " is not a flag; ignored");
}

void readString(const json& root, const char* key, std::string& out)
{
    const json* v = find(root, key);
    if (!v)
        return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        logWarning(std::string("[PlatformSettings] ") + key + " is not a text; ignored");
}

void readUnit(const json& root, const std::string& unit, AdUnitSettings& out)
{
    const std::string base = "ads." + unit + ".";
    readNumber(root, (base + "fill_rate").c_str(), out.fillRate, 0.0, 1.0);
    readNumber(root, (base + "load_latency").c_str(), out.loadLatency, 0.0, 3600.0);
    readNumber(root, (base + "load_failure_rate").c_str(), out.loadFailureRate, 0.0, 1.0);
    readNumber(root, (base + "show_failure_rate").c_str(), out.showFailureRate, 0.0, 1.0);
}

// Rebuilds the typed settings from the files with the overrides on top, so the last writer of
// every key wins and an override is never undone by a file read later.
void derive()
{
    Store& s = store();
    // A merge patch overwrites key by key and goes down into nested objects, so overriding
    // ads.banner.fill_rate leaves the other banner values alone. A null in the patch removes the
    // key. The result stays in raw, because GetString, GetNumber, GetBool and GetJson read it
    // directly.
    s.raw.merge_patch(s.overrides);
    // Starting from fresh structs makes a key that has gone from raw fall back to its built-in
    // default instead of keeping the last derived value.
    s.ads = AdNetworkSettings{};
    s.internet = InternetProbeSettings{};
    bool offline = false;
    readBool(s.raw, "offline", offline);
    readUnit(s.raw, "rewarded", s.ads.rewarded);
    readUnit(s.raw, "interstitial", s.ads.interstitial);
    readUnit(s.raw, "banner", s.ads.banner);
    readNumber(s.raw, "ads.rewarded_countdown", s.ads.rewardedCountdown, 0.0, 600.0);
    readNumber(s.raw, "ads.interstitial_close_delay", s.ads.interstitialCloseDelay, 0.0, 600.0);
    readNumber(s.raw, "ads.rewarded_retry_delay", s.ads.rewardedRetryDelay, 0.0, 3600.0);
    readNumber(s.raw, "ads.banner_height", s.ads.bannerHeight, 0.0, 1000.0);
    readBool(s.raw, "ads.reward_after_close", s.ads.rewardAfterClose);
    readBool(s.raw, "ads.track_network", s.ads.trackNetwork);
    readNumber(s.raw, "ads.network_probe_interval", s.ads.networkProbeInterval, 1.0, 3600.0);
    // A double holds every 32-bit unsigned integer exactly, and the clamp to 4294967295 keeps the
    // cast below in range. A fraction is cut off.
    double seed = 0;
    readNumber(s.raw, "ads.seed", seed, 0.0, 4294967295.0);
    s.ads.seed = static_cast<std::uint32_t>(seed);
    readString(s.raw, "internet.probe_url", s.internet.probeUrl);
    readNumber(s.raw, "internet.timeout", s.internet.timeoutSeconds, 0.1, 600.0);
    s.offline = offline;
    // Done on each rebuild, so a Reset() also turns the network back on.
    WebRequest::SetNetworkDisabled(offline);
}

// Known keys of the sections this module reads, with the kind of value each takes.
enum class Kind { Number, Bool, String };

// Sets kind only when it returns true. A key read by derive() must be listed here as well, or
// ApplyOverride refuses it as unknown.
bool knownKind(std::string_view key, Kind& kind)
{
    static const std::pair<const char*, Kind> kKeys[] = {
        {"offline", Kind::Bool},
        {"ads.rewarded_countdown", Kind::Number},
        {"ads.interstitial_close_delay", Kind::Number},
        {"ads.rewarded_retry_delay", Kind::Number},
        {"ads.banner_height", Kind::Number},
        {"ads.reward_after_close", Kind::Bool},
        {"ads.track_network", Kind::Bool},
        {"ads.network_probe_interval", Kind::Number},
        {"ads.seed", Kind::Number},
        {"internet.probe_url", Kind::String},
        {"internet.timeout", Kind::Number},
    };
    for (const auto& [name, k] : kKeys) {
        if (key == name) {
            kind = k;
            return true;
        }
    }
    for (const char* unit : {"ads.rewarded.", "ads.interstitial.", "ads.banner."}) {
        // rfind with position 0 tests for a prefix. Once a unit matches, the remaining text
        // decides the answer: "ads.banner.fill_rate" leaves "fill_rate", which is known, while
        // "ads.banner.color" is rejected at once.
        if (key.rfind(unit, 0) != 0)
            continue;
        const std::string_view field = key.substr(std::string_view(unit).size());
        if (field == "fill_rate" || field == "load_latency" || field == "load_failure_rate" ||
            field == "show_failure_rate") {
            kind = Kind::Number;
            return true;
        }
        return false;
    }
    return false;
}

// The dot is part of the prefix, so a section such as "adserver.x" is not taken for "ads" and goes
// through without a check of its kind.
bool ownedSection(std::string_view key)
{
    return key == "offline" || key.rfind("ads.", 0) == 0 || key.rfind("internet.", 0) == 0;
}

// Reads command-line text as a JSON scalar where it can: "0.5" becomes a number and "true" a flag.
// Text that does not parse, such as a bare word, stays a string, and so does an object or a list.
// The false argument makes a parse error give a discarded value instead of an exception.
json parseValue(std::string_view text)
{
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded() || v.is_object() || v.is_array())
        return json(std::string(text));
    return v;
}

// The comma expression registers Reset() during static initialisation and yields true just to
// initialise the constant.
const bool kRegistered = (StaticState::Register(&PlatformSettings::Reset), true);

}  // namespace

bool PlatformSettings::LoadText(std::string_view text, std::string_view sourceName)
{
    // Reads the standard files first, so this text lands on top of them rather than being
    // overwritten by a later first use.
    ensureLoaded();
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logWarning("[PlatformSettings] " + std::string(sourceName) + " is not a JSON object; ignored");
        return false;
    }
    // Merges into what is there: a document with only ads.seed changes the seed and keeps the
    // other keys, while a list replaces the old list whole.
    store().raw.merge_patch(doc);
    derive();
    return true;
}

bool PlatformSettings::LoadFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    // A settings file is a few hundred bytes; anything past a megabyte is not one.
    std::string why;
    const std::optional<std::string> text = BoundedFile::ReadText(path, 1024UL * 1024, &why);
    if (!text) {
        logWarning("[PlatformSettings] cannot read " + path + ": " + why);
        return false;
    }
    return LoadText(*text, path);
}

void PlatformSettings::LoadDefaultsAndUser(const std::string& contentDir, const std::string& dataDir)
{
    // Must be set before the files are read: LoadFile calls LoadText, which calls ensureLoaded(),
    // and with the flag still false that would come back here without end.
    store().loaded = true;
    // The results are ignored on purpose of order alone: a damaged first file is logged and the
    // second is still read, and its keys win where both define them.
    if (!contentDir.empty())
        LoadFile((std::filesystem::path(contentDir) / "resources" / "platform.json").string());
    if (!dataDir.empty())
        LoadFile((std::filesystem::path(dataDir) / "platform.json").string());
}

// Checks the key and value before touching the store, so a refused override changes nothing.
bool PlatformSettings::ApplyOverride(std::string_view key, std::string_view value, std::string* error)
{
    // Nothing here needs the files: an override given before they are read stays on top of them.
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    // Rejects keys with an empty segment, such as ".ads", "ads." or "ads..seed", which would
    // otherwise create entries with an empty name.
    if (key.empty() || key.front() == '.' || key.back() == '.' || key.find("..") != std::string_view::npos)
        return fail("malformed key '" + std::string(key) + "'");
    json v = parseValue(value);
    Kind kind;
    if (ownedSection(key)) {
        if (!knownKind(key, kind))
            return fail("unknown setting '" + std::string(key) + "'");
        const bool fits = (kind == Kind::Number && v.is_number()) ||
                          (kind == Kind::Bool && (v.is_boolean() || v.is_number_integer())) ||
                          (kind == Kind::String);
        // A text setting takes the argument as typed, so 123 for internet.probe_url is stored as
        // "123" and not as the number parseValue() made of it.
        if (kind == Kind::String)
            v = json(std::string(value));
        if (!fits)
            return fail("setting '" + std::string(key) + "' does not take '" + std::string(value) + "'");
    }
    json* node = &store().overrides;
    std::string_view rest = key;
    while (true) {
        const size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        // Turns a newly created null, or a scalar from an earlier override, into an object so the
        // path can go on: "x=1" followed by "x.y=2" leaves {"x": {"y": 2}}.
        if (!node->is_object())
            *node = json::object();
        if (dot == std::string_view::npos) {
            (*node)[part] = v;
            break;
        }
        node = &(*node)[part];
        rest = rest.substr(dot + 1);
    }
    derive();
    return true;
}

// Works from left to right, so a later option wins over an earlier one for the same key. For
// example, "--ads-fill 0.5 level" sets three fill rates and returns just "level".
std::vector<std::string> PlatformSettings::ApplyCommandLine(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    auto applyAllUnits = [](const char* field, const std::string& value) {
        for (const char* unit : {"rewarded", "interstitial", "banner"}) {
            std::string error;
            if (!ApplyOverride(std::string("ads.") + unit + "." + field, value, &error)) {
                logWarning("[PlatformSettings] " + error);
                // The units take the same fields and kinds, so a value refused for one would be
                // refused for the rest; stopping here logs it once.
                return;
            }
        }
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--offline") {
            ApplyOverride("offline", "true");
        } else if ((a == "--ads-fill" || a == "--ads-latency" || a == "--ads-load-fail" || a == "--ads-show-fail")) {
            if (!hasValue) {
                logWarning("[PlatformSettings] " + a + " needs a value");
                continue;
            }
            const char* field = a == "--ads-fill"        ? "fill_rate"
                                : a == "--ads-latency"   ? "load_latency"
                                : a == "--ads-load-fail" ? "load_failure_rate"
                                                         : "show_failure_rate";
            // Moves past the value so it is not returned as an unused argument. The next argument
            // is taken as the value even when it starts with dashes.
            applyAllUnits(field, args[++i]);
        } else if (a == "--platform") {
            if (!hasValue) {
                logWarning("[PlatformSettings] --platform needs KEY=VALUE");
                continue;
            }
            const std::string& kv = args[++i];
            // Splits at the first equals sign, so a value may contain more of them, as in a URL
            // with a query.
            const size_t eq = kv.find('=');
            std::string error;
            if (eq == std::string::npos)
                logWarning("[PlatformSettings] --platform needs KEY=VALUE, got '" + kv + "'");
            else if (!ApplyOverride(std::string_view(kv).substr(0, eq), std::string_view(kv).substr(eq + 1), &error))
                logWarning("[PlatformSettings] " + error);
        } else {
            rest.push_back(a);
        }
    }
    return rest;
}

// Writes the flag where it is read instead of calling derive(), which keeps edits made through
// MutableAds() and MutableInternet(). The copy in overrides makes it survive later file loads, and
// the one in raw serves GetBool("offline").
void PlatformSettings::SetOffline(bool offline)
{
    store().overrides["offline"] = offline;
    store().raw["offline"] = offline;
    store().offline = offline;
    WebRequest::SetNetworkDisabled(offline);
}

bool PlatformSettings::Offline()
{
    ensureLoaded();
    return store().offline;
}

// The reference stays valid for the life of the program and shows later changes, since derive()
// assigns into the same object.
const AdNetworkSettings& PlatformSettings::Ads()
{
    ensureLoaded();
    return store().ads;
}

AdNetworkSettings& PlatformSettings::MutableAds()
{
    ensureLoaded();
    return store().ads;
}

const InternetProbeSettings& PlatformSettings::Internet()
{
    ensureLoaded();
    return store().internet;
}

InternetProbeSettings& PlatformSettings::MutableInternet()
{
    ensureLoaded();
    return store().internet;
}

std::string PlatformSettings::GetString(std::string_view key, std::string fallback)
{
    ensureLoaded();
    const json* v = find(store().raw, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

// Returns the merged value as written, without the clamping of the typed settings: with a
// fill_rate of 1.5 this gives 1.5 where Ads() holds 1.0. Edits made through MutableAds() do not
// show here.
double PlatformSettings::GetNumber(std::string_view key, double fallback)
{
    ensureLoaded();
    const json* v = find(store().raw, key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool PlatformSettings::GetBool(std::string_view key, bool fallback)
{
    ensureLoaded();
    const json* v = find(store().raw, key);
    if (v && v->is_boolean())
        return v->get<bool>();
    // Same integer rule as readBool(), so a flag reads alike through both routes.
    if (v && v->is_number_integer())
        return v->get<int>() != 0;
    return fallback;
}

std::string PlatformSettings::GetJson(std::string_view key)
{
    ensureLoaded();
    const json* v = find(store().raw, key);
    return v ? v->dump() : std::string();
}

// Accepts exactly eight lowercase hexadecimal digits: "1a2b3c4d" passes, "1A2B3C4D" does not.
bool PlatformSettings::IsValidAppKey(std::string_view key)
{
    return key.size() == 8 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void PlatformSettings::Reset()
{
    Store& s = store();
    // Marks the files as read so the next getter keeps the defaults instead of loading them.
    s.loaded = true;
    s.raw = json::object();
    s.overrides = json::object();
    derive();
}

// Drops overrides along with the rest, so command-line options must be applied after this call to
// take effect.
void PlatformSettings::LoadOnFirstUse()
{
    Reset();
    // Has to follow Reset(), which sets the flag to true.
    store().loaded = false;
}

}  // namespace eng
