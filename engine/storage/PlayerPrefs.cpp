#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <variant>

namespace eng {
namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    bool loaded = false;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
};

PrefsState s_prefs;
const bool s_registered = StaticState::Register([] { s_prefs = PrefsState{}; });

constexpr const char* kFormat = "seekcozy-prefs";
constexpr int kVersion = 1;

void MoveAside(const std::string& path, const std::string& why)
{
    const std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::Error("[PlayerPrefs::Load] damaged file " + path + " (" + why + ") could not be moved aside: " + ec.message());
    else
        Log::Error("[PlayerPrefs::Load] damaged file (" + why + ") moved aside to " + aside + "; starting empty");
}

void Parse(const std::string& text, std::map<std::string, Value, std::less<>>& out)
{
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_object() || doc.value("format", "") != kFormat)
        throw std::runtime_error("not a preferences file");
    if (doc.value("version", 0) > kVersion)
        throw std::runtime_error("written by a newer version");
    const nlohmann::json& values = doc.at("values");
    if (!values.is_object())
        throw std::runtime_error("values is not an object");
    for (auto it = values.begin(); it != values.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (!v.is_object() || v.size() != 1)
            throw std::runtime_error("bad entry " + it.key());
        if (v.contains("i"))
            out[it.key()] = v.at("i").get<int>();
        else if (v.contains("f"))
            out[it.key()] = v.at("f").get<float>();
        else if (v.contains("s"))
            out[it.key()] = v.at("s").get<std::string>();
        else
            throw std::runtime_error("bad entry " + it.key());
    }
}

void EnsureLoaded()
{
    if (s_prefs.loaded)
        return;
    s_prefs.loaded = true;
    s_prefs.path = Paths::Join(Paths::DataDir(), PlayerPrefs::FileName());
    s_prefs.values.clear();
    std::ifstream in(s_prefs.path, std::ios::binary);
    if (!in)
        return; // first run
    std::stringstream buf;
    buf << in.rdbuf();
    in.close();
    const std::string text = buf.str();
    std::map<std::string, Value, std::less<>> values;
    try {
        Parse(text, values);
    } catch (const std::exception& e) {
        MoveAside(s_prefs.path, e.what());
        return;
    }
    s_prefs.values = std::move(values);
}

const Value* Find(std::string_view key)
{
    EnsureLoaded();
    const auto it = s_prefs.values.find(key);
    return it == s_prefs.values.end() ? nullptr : &it->second;
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value)
{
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
    EnsureLoaded();
    s_prefs.values.clear();
}

bool PlayerPrefs::Save()
{
    EnsureLoaded();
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
    const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::string& path = s_prefs.path;
    Paths::EnsureDir(std::filesystem::path(path).parent_path().string());
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[PlayerPrefs::Save] cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        Log::Error("[PlayerPrefs::Save] cannot write " + tmp + ": " + std::strerror(writeErrno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("[PlayerPrefs::Save] cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void PlayerPrefs::Reload()
{
    s_prefs = PrefsState{};
    EnsureLoaded();
}

std::string PlayerPrefs::FilePath()
{
    EnsureLoaded();
    return s_prefs.path;
}

int PlayerPrefs::keyCount()
{
    EnsureLoaded();
    return static_cast<int>(s_prefs.values.size());
}

} // namespace eng
