#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The house's arrows point down: app -> src -> engine -> backends. The compiler only sees what an include folder
// lets it see, so this reads every #include of the tree and fails on one that points up or sideways.

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string file;  // relative to the source root
    int line;
    std::string target;  // what stands between the quotes or angle brackets
};

bool Under(const std::string& path, const std::string& folder) { return path.rfind(folder, 0) == 0; }

std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    const fs::path base = root / folder;
    if (!fs::is_directory(base)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp" && ext != ".c") continue;
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (std::regex_search(text, m, kInclude))
                out.push_back({fs::relative(entry.path(), root).generic_string(), line, m[1].str()});
        }
    }
    return out;
}

// True when `target` names a header of the game (src/), which the game includes relative to src/.
bool NamesGameHeader(const fs::path& root, const std::string& target) {
    return target.find('/') != std::string::npos && fs::exists(root / "src" / target);
}

struct Rule {
    const char* name;
    const char* folder;        // files this rule reads
    const char* exceptFolder;  // a sub-folder the rule leaves alone ("" for none)
    bool (*forbidden)(const fs::path& root, const std::string& target);
};

bool IsSdl(const std::string& t) { return Under(t, "SDL") || t.find("/SDL") != std::string::npos; }

const Rule kRules[] = {
    {"the game never includes SDL", "src", "",
     [](const fs::path&, const std::string& t) { return IsSdl(t); }},
    {"the game never includes a backend", "src", "",
     [](const fs::path&, const std::string& t) { return Under(t, "engine/backend/"); }},
    {"the game never includes the app", "src", "",
     [](const fs::path&, const std::string& t) { return Under(t, "app/") || Under(t, "screens/"); }},
    {"the engine never includes the game", "engine", "",
     [](const fs::path& root, const std::string& t) { return Under(t, "src/") || NamesGameHeader(root, t); }},
    {"the engine never includes the app", "engine", "",
     [](const fs::path&, const std::string& t) { return Under(t, "app/"); }},
    {"the engine's core never includes SDL", "engine", "engine/backend/",
     [](const fs::path&, const std::string& t) { return IsSdl(t); }},
    {"the engine's core never includes a backend", "engine", "engine/backend/",
     [](const fs::path&, const std::string& t) { return Under(t, "engine/backend/"); }},
};

TEST(LayeringTest, NoIncludePointsUp) {
    const fs::path root = SEEKCOZY_SOURCE_DIR;
    for (const Rule& rule : kRules) {
        const auto includes = IncludesUnder(root, rule.folder);
        EXPECT_FALSE(includes.empty()) << rule.name << ": nothing read under " << rule.folder;
        for (const Include& inc : includes) {
            if (*rule.exceptFolder != '\0' && Under(inc.file, rule.exceptFolder))
                continue;
            EXPECT_FALSE(rule.forbidden(root, inc.target))
                << rule.name << ": " << inc.file << ":" << inc.line << " includes \"" << inc.target << "\"";
        }
    }
}

// The reader itself: a rule that can never fire proves nothing, so each one is shown a line it must refuse.
TEST(LayeringTest, EachRuleRefusesAnUpwardInclude) {
    const fs::path root = SEEKCOZY_SOURCE_DIR;
    const struct {
        const char* rule;
        const char* target;
    } cases[] = {
        {"the game never includes SDL", "SDL2/SDL.h"},
        {"the game never includes a backend", "engine/backend/sdl/SdlPlatform.h"},
        {"the game never includes the app", "app/App.h"},
        {"the engine never includes the game", "core/GlobalGameData.h"},
        {"the engine never includes the app", "app/AppOptions.h"},
        {"the engine's core never includes SDL", "SDL_ttf.h"},
        {"the engine's core never includes a backend", "engine/backend/headless/HeadlessPlatform.h"},
    };
    for (const auto& c : cases) {
        const Rule* rule = nullptr;
        for (const Rule& r : kRules)
            if (std::string(r.name) == c.rule) rule = &r;
        ASSERT_NE(rule, nullptr) << c.rule;
        EXPECT_TRUE(rule->forbidden(root, c.target)) << c.rule << " lets \"" << c.target << "\" through";
        EXPECT_FALSE(rule->forbidden(root, "engine/core/Log.h")) << c.rule << " refuses the engine's log";
    }
}

// Which host the build is for is decided once, by CMake choosing engine/backend/<host>/ and
// app/platform/<host>/ files. A host test anywhere else (a platform macro, or a host's own header)
// is code that one build never compiles and no desktop test ever runs.
const std::regex kHostTest(
    R"(^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(__EMSCRIPTEN__|__ANDROID__|ANDROID)\b|^\s*#\s*include\s*[<"](emscripten[./]|jni\.h|android/))");

bool NamesAHost(const std::string& line) { return std::regex_search(line, kHostTest); }

TEST(LayeringTest, HostTestsLiveOnlyInTheHostsFolders) {
    const fs::path root = SEEKCOZY_SOURCE_DIR;
    const char* hostFolders[] = {"engine/backend/", "app/platform/"};
    int read = 0;
    for (const char* folder : {"app", "src", "engine"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            bool hostFolder = false;
            for (const char* h : hostFolders) hostFolder = hostFolder || Under(file, h);
            if (hostFolder) continue;
            ++read;
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line)
                EXPECT_FALSE(NamesAHost(text)) << file << ":" << line << ": " << text;
        }
    }
    EXPECT_GT(read, 100) << "too few files read under app, src and engine";
}

TEST(LayeringTest, HostTestReaderTellsHostLinesFromOthers) {
    const struct {
        const char* line;
        bool host;
    } cases[] = {
        {"#ifdef __EMSCRIPTEN__", true},
        {"#ifndef __EMSCRIPTEN__", true},
        {"  #  if defined(__ANDROID__)", true},
        {"#elif defined(__EMSCRIPTEN__) && X", true},
        {"#if ANDROID", true},
        {"#include <emscripten.h>", true},
        {"#include <emscripten/html5.h>", true},
        {"#include <android/log.h>", true},
        {"#include <jni.h>", true},
        {"#if defined(__cpp_lib_to_chars)", false},
        {"#include \"engine/backend/web/WebPlatform.h\"", false},
        {"// no __EMSCRIPTEN__ here: a comment", false},
        {"#define ANDROID_STORE 1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NamesAHost(c.line), c.host) << c.line;
}

}  // namespace
