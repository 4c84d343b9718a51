#include "engine/storage/PlayerPrefs.h"

#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/LogExcerpt.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PrefsSalvage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace eng {
namespace {

using Value = std::variant<int, float, std::string>;

using Values = std::map<std::string, Value, std::less<>>;

struct PrefsState {
    bool loaded = false;
    std::string path;
    Values values;
    // The file at `path` is one this store read whole or wrote: it may become the last good copy.
    bool fileIsGood = false;
};

PrefsState s_prefs;
// The reset replaces the whole state, so the next access reads the file again. The saved hook
// lives outside PrefsState and therefore survives both this reset and Reload.
const bool s_registered = StaticState::Register([] { s_prefs = PrefsState{}; });
std::function<void()> s_savedHook;

constexpr const char* kFormat = "seekcozy-prefs";
constexpr int kVersion = 1;
constexpr const char* kNewerVersion = "written by a newer version";

// A file of our own stays far below this (a few kilobytes). Anything bigger is not read, and the
// store never writes a document it would itself refuse.
constexpr std::size_t kMaxFileBytes = PlayerPrefs::MaxFileBytes;

std::string SizeText(std::size_t bytes) { return std::to_string(bytes) + " bytes"; }

// The first free name of the form <path><suffix><seconds>[-n], so two damaged files within one
// second never overwrite each other.
std::string AsideName(const std::string& path, const char* suffix)
{
    const std::string base = path + suffix + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name. If the
    // base name exists, "-1" is tried, then "-2", and so on.
    for (int n = 1; std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// why is our own text; anything taken from the file in it has been escaped already.
void MoveAside(const std::string& path, const char* suffix, const std::string& why)
{
    const std::string aside = AsideName(path, suffix);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::Error("[PlayerPrefs::Load] damaged file " + path + " (" + why + ") could not be moved aside: " + ec.message());
    else
        Log::Error("[PlayerPrefs::Load] damaged file (" + why + ") moved aside to " + aside);
}

// EnsureLoaded treats these differently: Missing is a normal first run and is not logged, Failed
// leaves the file in place, and NotAFile and TooLarge have it moved aside.
enum class ReadResult { Missing, Read, NotAFile, TooLarge, Failed };

// Reads at most kMaxFileBytes; a longer file, or something that is not a plain file (a device, a
// pipe, a folder), is not read to its end.
ReadResult ReadBounded(const std::string& path, std::string& text, std::string& why)
{
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer, since the file type is
    // not known until fstat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        why = std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    // The check is made on the open descriptor, so it describes the same file that is read below
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return ReadResult::NotAFile;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        why = SizeText(static_cast<std::size_t>(st.st_size));
        return ReadResult::TooLarge;
    }
    // The size from fstat is only a first guess; the loop goes on until read returns 0, so a file
    // that shrank or grew is handled too.
    text.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    for (;;) {
        // A full buffer does not prove the end of the file. With 100 bytes read into 100, the
        // buffer grows to 4196, the next read returns 0 and done stays 100. Growth stops at one
        // byte over the limit, which is enough to tell that the file is too large.
        if (done == text.size()) {
            if (text.size() > kMaxFileBytes)
                break;
            text.resize(std::min(kMaxFileBytes + 1, text.size() + 4096)); // the file grew since fstat
        }
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > kMaxFileBytes) {
        why = "more than " + SizeText(kMaxFileBytes);
        return ReadResult::TooLarge;
    }
    // Cuts off the part of the buffer that no read filled.
    text.resize(done);
    return ReadResult::Read;
}

// One stored value, or the reason it cannot be taken (the caller logs the key with it).
std::variant<Value, const char*> ParseEntry(const nlohmann::json& v)
{
    // A value is stored as an object whose single key names its type, such as {"i": 5}. The size
    // check also guarantees that begin() below points at an entry.
    if (!v.is_object() || v.size() != 1)
        return "not a one-value object";
    const std::string& tag = v.begin().key();
    const nlohmann::json& x = v.begin().value();
    if (tag == "i") {
        if (!x.is_number_integer())
            return "not an integer";
        // get<int>() converts without a range check, so a value such as 3000000000 has to be
        // turned away before it.
        if (!JsonUtil::NumberFits<int>(x))
            return "integer out of range";
        return Value(x.get<int>());
    }
    if (tag == "f") {
        // Whole numbers are accepted here as well: {"f": 2} loads as 2.0f.
        if (!x.is_number())
            return "not a number";
        if (!JsonUtil::NumberFits<float>(x))
            return "number out of range";
        return Value(x.get<float>());
    }
    if (tag == "s") {
        if (!x.is_string())
            return "not a string";
        return Value(x.get<std::string>());
    }
    return "unknown value type";
}

// Takes one entry of the file into out, or logs why it cannot be taken.
void TakeEntry(const std::string& key, const nlohmann::json& value, Values& out)
{
    std::variant<Value, const char*> entry = ParseEntry(value);
    if (const char* const* why = std::get_if<const char*>(&entry))
        Log::Error("[PlayerPrefs::Load] dropped entry \"" + LogExcerpt(key) + "\": " + *why);
    else
        out.insert_or_assign(key, std::move(std::get<Value>(entry)));
}

// Throws for a file that is not ours at all; a bad entry costs that entry only.
void Parse(const std::string& text, Values& out)
{
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        throw std::runtime_error("not a preferences file");
    const auto version = doc.find("version");
    if (version != doc.end() && !version->is_number_integer())
        throw std::runtime_error("version is not a number");
    if (version != doc.end() && version->get<std::int64_t>() > kVersion)
        throw std::runtime_error(kNewerVersion);
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object())
        throw std::runtime_error("values is not an object");
    for (auto it = values->begin(); it != values->end(); ++it)
        TakeEntry(it.key(), it.value(), out);
}

// The order of the tests matters: parse_error derives from json::exception and would otherwise get
// the general text. The library counts bytes from 1, so byte 5 becomes index 4 for the excerpt,
// and byte 0 stays at index 0.
std::string Describe(const std::exception& e, const std::string& text)
{
    if (const auto* pe = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
        const std::size_t at = pe->byte > 0 ? pe->byte - 1 : 0;
        return "not JSON at byte " + std::to_string(pe->byte) + " near \"" + LogExcerptAround(text, at) + "\"";
    }
    if (dynamic_cast<const nlohmann::json::exception*>(&e))
        return "not a preferences file";
    return e.what();
}

std::string LastGoodPath(const std::string& path)
{
    return Paths::Join(std::filesystem::path(path).parent_path().string(), PlayerPrefs::LastGoodFileName());
}

// Every whole entry of a file that does not parse; returns whether entries may have been lost with
// the damage (logged with where it is).
bool Salvage(const std::string& text, const char* what, Values& out)
{
    const PrefsSalvage::Result found = PrefsSalvage::Read(text);
    for (const PrefsSalvage::Entry& e : found.entries)
        TakeEntry(e.key, e.value, out);
    std::string where;
    constexpr std::size_t kShown = 4;
    for (std::size_t i = 0; i < found.damage.size() && i < kShown; ++i) {
        const PrefsSalvage::Damage& d = found.damage[i];
        where += (i ? ", " : "") + std::string("bytes ") + std::to_string(d.begin) + "-" + std::to_string(d.end) + " \""
                 + LogExcerpt(std::string_view(text).substr(d.begin, d.end - d.begin), 32) + "\"";
    }
    if (found.damage.size() > kShown)
        where += " and " + std::to_string(found.damage.size() - kShown) + " more";
    Log::Error("[PlayerPrefs::Load] salvaged " + std::to_string(found.entries.size()) + " whole entries of " + what
               + "; damaged: " + (where.empty() ? std::string("none found") : where));
    return found.EntriesMayBeLost();
}

// Reads the copy kept beside the file by the save before the last one (or the last, if the file
// itself is gone). A copy that is damaged too gives what can be salvaged of it.
bool ReadLastGood(const std::string& path, Values& out)
{
    std::string text;
    std::string why;
    switch (ReadBounded(path, text, why)) {
    case ReadResult::Missing:
        return false;
    case ReadResult::Read:
        break;
    default:
        Log::Error("[PlayerPrefs::Load] the last good copy " + path + " cannot be read: " + why);
        return false;
    }
    try {
        Parse(text, out);
    } catch (const std::exception& e) {
        if (std::string_view(e.what()) == kNewerVersion) {
            Log::Error("[PlayerPrefs::Load] the last good copy " + path + " was " + kNewerVersion);
            return false;
        }
        Salvage(text, "the last good copy", out);
    }
    return true;
}

// What the damaged or missing file could not give is taken from the last good copy: the file's own
// whole entries are newer and win; the copy fills in the keys the damage took.
void Recover(Values& values, bool entriesMayBeLost)
{
    if (entriesMayBeLost) {
        Values kept;
        const std::string lastGood = LastGoodPath(s_prefs.path);
        if (ReadLastGood(lastGood, kept)) {
            std::string keys;
            int added = 0;
            for (auto& [key, value] : kept) {
                if (values.count(key))
                    continue;
                if (added < 8)
                    keys += (added ? ", " : "") + LogExcerpt(key, 48);
                ++added;
                values.emplace(key, std::move(value));
            }
            if (added > 8)
                keys += " and " + std::to_string(added - 8) + " more";
            Log::Error("[PlayerPrefs::Load] " + std::to_string(added) + " entries taken from the last good copy " + lastGood
                       + (added ? ": " + keys : std::string()));
        }
    }
    if (values.empty())
        Log::Error("[PlayerPrefs::Load] nothing could be recovered; starting empty");
    s_prefs.values = std::move(values);
}

void EnsureLoaded()
{
    if (s_prefs.loaded)
        return;
    s_prefs.loaded = true;
    s_prefs.path = Paths::Join(Paths::DataDir(), PlayerPrefs::FileName());
    s_prefs.values.clear();
    s_prefs.fileIsGood = false;
    std::string text;
    std::string why;
    Values values;
    switch (ReadBounded(s_prefs.path, text, why)) {
    case ReadResult::Missing: {
        // A first run, or a save cut between keeping the last good copy and writing the new file.
        std::error_code ec;
        if (std::filesystem::symlink_status(LastGoodPath(s_prefs.path), ec).type() == std::filesystem::file_type::not_found)
            return;
        Log::Error("[PlayerPrefs::Load] " + s_prefs.path + " is missing; reading the last good copy");
        Recover(values, true);
        return;
    }
    case ReadResult::Failed:
        Log::Error("[PlayerPrefs::Load] cannot read " + s_prefs.path + ": " + why);
        Recover(values, true);
        return;
    case ReadResult::NotAFile:
        MoveAside(s_prefs.path, ".damaged-", why);
        Recover(values, true);
        return;
    case ReadResult::TooLarge:
        Log::Error("[PlayerPrefs::Load] " + s_prefs.path + " is " + why + ", over the limit of " + SizeText(kMaxFileBytes)
                   + "; it is not read");
        MoveAside(s_prefs.path, ".too-large-", "too large");
        Recover(values, true);
        return;
    case ReadResult::Read:
        break;
    }
    try {
        Parse(text, values);
    } catch (const std::exception& e) {
        MoveAside(s_prefs.path, ".damaged-", Describe(e, text));
        values.clear();
        // A store of a newer game may mean something else by its entries; any other damage, one
        // that stops the parser or one that hit the frame's own names, leaves whole entries.
        const bool newer = std::string_view(e.what()) == kNewerVersion;
        const bool lost = newer ? true : Salvage(text, "the damaged file", values);
        Recover(values, lost);
        return;
    }
    s_prefs.values = std::move(values);
    s_prefs.fileIsGood = true;
}

// The file about to be replaced becomes the last good copy: a hard link when the file system has
// them (no bytes copied, and the file stays in place throughout), else a rename (a save cut right
// after it leaves only the copy, which the next load reads).
void KeepLastGood()
{
    if (!s_prefs.fileIsGood)
        return;
    s_prefs.fileIsGood = false;
    const std::string lastGood = LastGoodPath(s_prefs.path);
    const std::string linkTmp = lastGood + ".tmp";
    ::unlink(linkTmp.c_str());
    if (::link(s_prefs.path.c_str(), linkTmp.c_str()) == 0) {
        if (::rename(linkTmp.c_str(), lastGood.c_str()) == 0)
            return;
        ::unlink(linkTmp.c_str());
    }
    if (::rename(s_prefs.path.c_str(), lastGood.c_str()) != 0 && errno != ENOENT)
        Log::Warning("[PlayerPrefs::Save] the last good copy could not be kept: " + std::string(std::strerror(errno)));
}

// The pointer leads into the map and is valid until that entry is erased or the map is replaced;
// the getters copy the value out at once.
const Value* Find(std::string_view key)
{
    EnsureLoaded();
    const auto it = s_prefs.values.find(key);
    return it == s_prefs.values.end() ? nullptr : &it->second;
}

// Writes each value under the tag ParseEntry expects, so the type survives the round trip: an int
// 5 becomes {"i":5} and a float 2 goes under "f" and comes back as a float.
std::string Serialize()
{
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : s_prefs.values) {
        if (std::holds_alternative<int>(value))
            values[key] = {{"i", std::get<int>(value)}};
        else if (std::holds_alternative<float>(value))
            values[key] = {{"f", std::get<float>(value)}};
        else
            values[key] = {{"s", std::get<std::string>(value)}};
    }
    const nlohmann::json doc = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(values)}};
    // Text that is not valid UTF-8 cannot go into JSON as it is; it is stored with U+FFFD in place
    // of the broken bytes rather than failing the whole save.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Picks the longest string value; numbers are never candidates and key length is not counted. On a
// tie the first in key order goes: of sizes 10, 40 and 40, the earlier 40 is erased. The entry
// leaves memory too, so later reads get the default. Returns false when no string is left, which
// ends the loop in Save.
bool DropLargestString()
{
    auto largest = s_prefs.values.end();
    for (auto it = s_prefs.values.begin(); it != s_prefs.values.end(); ++it)
        if (const auto* s = std::get_if<std::string>(&it->second))
            if (largest == s_prefs.values.end() || s->size() > std::get<std::string>(largest->second).size())
                largest = it;
    if (largest == s_prefs.values.end())
        return false;
    Log::Error("[PlayerPrefs::Save] \"" + LogExcerpt(largest->first) + "\" (" + SizeText(std::get<std::string>(largest->second).size())
               + ") does not fit in the store's limit of " + SizeText(kMaxFileBytes) + "; dropped");
    s_prefs.values.erase(largest);
    return true;
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    // A value stored under another type counts as absent, with no conversion between int and
    // float, so the default can come back although HasKey is true.
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value)
{
    // Loading has to come before the change: EnsureLoaded clears the map, so a value set earlier
    // would be lost at the first read.
    EnsureLoaded();
    s_prefs.values.insert_or_assign(std::string(key), value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    EnsureLoaded();
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; what cannot be read back is not kept.
        Log::Error("[PlayerPrefs::SetFloat] \"" + LogExcerpt(key) + "\" is not a finite number; the value is not stored");
        return;
    }
    s_prefs.values.insert_or_assign(std::string(key), value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    EnsureLoaded();
    s_prefs.values.insert_or_assign(std::string(key), std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(std::string_view key)
{
    EnsureLoaded();
    const auto it = s_prefs.values.find(key);
    if (it != s_prefs.values.end())
        s_prefs.values.erase(it);
}

void PlayerPrefs::DeleteAll()
{
    // Loading first keeps a later first access from bringing the old entries back. The file itself
    // keeps them until Save.
    EnsureLoaded();
    s_prefs.values.clear();
}

bool PlayerPrefs::Save()
{
    EnsureLoaded();
    std::string text = Serialize();
    // A document over the limit would be refused at the next launch with everything in it; the
    // biggest texts go first, so the counters and progress are kept.
    while (text.size() > kMaxFileBytes && DropLargestString())
        text = Serialize();
    if (text.size() > kMaxFileBytes) {
        Log::Error("[PlayerPrefs::Save] the store is " + SizeText(text.size()) + ", over the limit of " + SizeText(kMaxFileBytes)
                   + "; not saved");
        return false;
    }

    KeepLastGood();
    std::string error;
    if (!AtomicFile::Write(s_prefs.path, text, &error)) {
        Log::Error("[PlayerPrefs::Save] " + error);
        return false;
    }
    s_prefs.fileIsGood = true;
    if (s_savedHook)
        s_savedHook();
    return true;
}

void PlayerPrefs::SetSavedHook(std::function<void()> hook) { s_savedHook = std::move(hook); }

void PlayerPrefs::Reload()
{
    // Changes not yet saved are lost here.
    s_prefs = PrefsState{};
    EnsureLoaded();
}

std::string PlayerPrefs::FilePath()
{
    // The path is worked out during loading, so asking for it may read the file.
    EnsureLoaded();
    return s_prefs.path;
}

int PlayerPrefs::keyCount()
{
    EnsureLoaded();
    return static_cast<int>(s_prefs.values.size());
}

} // namespace eng
