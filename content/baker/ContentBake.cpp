/*
 * Runs the whole content build in a fixed order: validate the text tables, work out which outputs
 * are stale, bake those, then mirror the resources and print the totals. Staleness rests on stamp
 * files that hold the inputs of the last successful bake, so an unchanged part is skipped. Scenes
 * are baked by a pool of threads that share one glyph library, while the UI art is baked on the
 * calling thread. A failure in validation or baking returns 1 before the resources are copied.
 */
#include "ContentBake.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "AudioBaker.h"
#include "Color.h"
#include "ContentValidator.h"
#include "EmojiLibrary.h"
#include "Fnv64.h"
#include "GameStringKeys.h"
#include "LevelProgression.h"
#include "Pen.h"
#include "SceneBaker.h"
#include "SceneIndex.h"
#include "SceneTheme.h"
#include "SilhouetteSets.h"
#include "UiArtBaker.h"
#include "VectorArt.h"

namespace fs = std::filesystem;

namespace baker {

namespace {

// Reads in binary so that hashes and comparisons see the exact bytes. When the file cannot be
// opened, out keeps its old contents, so callers must look at the result before using it.
bool ReadFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Bytes of the baker and its font: a changed painter or glyph set re-bakes everything that depends on it.
std::string ToolFingerprint(const ContentBake::Options& o)
{
    // A file that cannot be read adds nothing to the hash, so its later appearance changes the
    // fingerprint and makes the parts stale. The seed is included because it shapes the scenes and
    // the music.
    Fnv64 h;
    std::string bytes;
    if (ReadFile(o.selfPath, bytes))
        h.Add(bytes);
    if (ReadFile(o.emojiFont, bytes))
        h.Add(bytes);
    for (const auto& src : VectorArt::Sources())
        if (ReadFile(o.clipartDir + "/" + src.file, bytes))
            h.Add(bytes);
    h.Add(o.seed);
    return h.Hex();
}

// Remembers what a part was baked from. The file holds the input string itself, and a part is
// current when that string is unchanged and its outputs still exist; the contents of the outputs
// are not examined. Write must come after a successful bake, otherwise a failed part would look
// finished on the next run.
class Stamp {
public:
    Stamp(fs::path dir, std::string part, std::string inputs)
        : mPath(std::move(dir) / (part + ".stamp")), mInputs(std::move(inputs))
    {
    }
    bool UpToDate(const std::vector<fs::path>& outputs) const
    {
        std::string old;
        // No stamp yet counts as stale, which covers the first run in a new work folder.
        if (!ReadFile(mPath, old) || old != mInputs)
            return false;
        for (const auto& o : outputs)
            if (!fs::exists(o))
                return false;
        return true;
    }
    void Write() const { WriteFile(mPath, mInputs); }

private:
    fs::path mPath;
    std::string mInputs;
};

// Mirrors the resources folder into the content folder, touching only files whose bytes changed.
int CopyResources(const fs::path& from, const fs::path& to)
{
    int changed = 0;
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path rel = fs::relative(entry.path(), from);
        const fs::path dest = to / rel;
        if (entry.is_directory()) {
            fs::create_directories(dest, ec);
            continue;
        }
        std::string a, b;
        ReadFile(entry.path(), a);
        // The read result matters as well as the comparison: for an empty source file with no copy
        // yet, both strings are empty, and only the failed read makes the copy get created.
        if (ReadFile(dest, b) && a == b)
            continue;
        WriteFile(dest, a);
        ++changed;
    }
    // drop files that no longer exist in the source
    std::vector<fs::path> stale;
    // Paths are gathered first and removed afterwards, because deleting entries during a directory
    // walk leaves it unspecified what the iterator still returns. Only regular files are dropped,
    // and removals do not count towards the returned number.
    for (const auto& entry : fs::recursive_directory_iterator(to))
        if (entry.is_regular_file() && !fs::exists(from / fs::relative(entry.path(), to)))
            stale.push_back(entry.path());
    for (const auto& p : stale)
        fs::remove(p, ec);
    return changed;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    // The steady clock is not moved by changes to the system time, so durations cannot come out
    // negative.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int ContentBake::Run(const Options& o)
{
    const auto start = std::chrono::steady_clock::now();
    const auto& themes = SceneTheme::All();

    // ---- text content first: a broken table must stop the build before anything is baked ----
    ContentValidator validator(o.resourcesDir);
    // Read ahead of Validate because the scene index below depends on it. An unreadable table
    // gives an empty set here without a message; Validate loads the same file again and reports
    // the problem.
    const SceneIndex::PairSet silhouettes = validator.SilhouettePairs();
    // The silhouette sets depend on the objects' outlines: the hidden objects' pictures come first.
    EmojiLibrary emoji;
    {
        std::vector<std::string> hiddenWords;
        for (const auto& t : themes)
            hiddenWords.insert(hiddenWords.end(), t.hidden.begin(), t.hidden.end());
        // This comes before validation, so even a validate-only run needs the emoji font and a
        // picture for each hidden word.
        if (!emoji.Open(o.emojiFont) || !emoji.Preload(hiddenWords)) {
            std::fprintf(stderr, "seekcozy_baker: %s\n", emoji.Error().c_str());
            return 1;
        }
    }
    ContentValidator::SceneMap scenes;
    for (const auto& t : themes) {
        // The lambda spells out its reference return type; with a deduced type it would return a
        // copy of the picture on each call.
        const auto choice =
            SilhouetteSets::Choose(t, {silhouettes.begin(), silhouettes.end()},
                                   [&](const std::string& w) -> const Image& { return emoji.Glyph(w); });
        scenes[t.name] = SceneIndex::FromTheme(t, silhouettes, &choice.members);
    }
    if (!validator.Validate(scenes, GameStringKeys::Required())) {
        for (const auto& e : validator.Errors())
            std::fprintf(stderr, "content error: %s\n", e.c_str());
        std::fprintf(stderr, "seekcozy_baker: %zu content errors in %s\n", validator.Errors().size(),
                     o.resourcesDir.c_str());
        return 1;
    }
    std::printf("[baker] text content valid (%zu scenes, 300 levels, %zu required string keys)\n", themes.size(),
                GameStringKeys::Required().size());
    // The level list is filled by Validate, so the progression can be measured only after that
    // call. A shortfall in it stops the build just like a content error.
    const auto progression = LevelProgression::Measure(validator.Levels());
    std::printf("[baker] level table: %s\n", LevelProgression::Summary(progression).c_str());
    if (const auto shortfalls = LevelProgression::Shortfalls(progression); !shortfalls.empty()) {
        for (const auto& e : shortfalls)
            std::fprintf(stderr, "content error: platforms/android/diffs: %s\n", e.c_str());
        return 1;
    }
    // Leaves before any folder is created or stamp written.
    if (o.validateOnly)
        return 0;

    std::error_code ec;
    const fs::path content(o.contentDir), work(o.workDir);
    const fs::path bundles = content / "bundles" / "crimescenes", ui = content / "ui", audio = content / "audio";
    for (const auto& d : {bundles, ui, audio, work / "stamps"})
        fs::create_directories(d, ec);

    // Computed once and put in front of each stamp, so a new baker, font, clip art file or seed
    // makes the scenes, the UI art and the audio stale together.
    const std::string tools = ToolFingerprint(o);
    std::string pairs;
    // Spells the pairs out for the stamp, for example "3/1;4/2;", so adding or removing a
    // silhouette pair re-bakes the scenes.
    for (const auto& [d, l] : silhouettes)
        pairs += std::to_string(d) + "/" + std::to_string(l) + ";";

    // The objects the levels' pointing hands show, by scene: where the baker puts them depends on the tables.
    auto tutorialWords = [&](const std::string& scene) {
        const auto it = validator.TutorialItems().find(scene);
        return it == validator.TutorialItems().end() ? std::set<std::string>() : it->second;
    };
    auto tutorialStamp = [&](const std::string& scene) {
        std::string words = "|tutorial:";
        for (const auto& w : tutorialWords(scene))
            words += w + ";";
        return words;
    };

    // ---- what needs baking ----
    std::vector<const SceneTheme*> todo;
    for (const auto& t : themes) {
        if (!o.onlyScene.empty() && o.onlyScene != t.name)
            continue;
        const std::string name = SceneBaker::BundleName(t.name);
        // This input string must be built exactly like the one written after the bake in the
        // worker below; any difference would make the scene re-bake on each run.
        const Stamp stamp(work / "stamps", "scene_" + name, tools + "|" + t.name + "|" + pairs + tutorialStamp(t.name));
        if (!o.force && stamp.UpToDate({bundles / name, bundles / (name + ".preview.png")}))
            continue;
        todo.push_back(&t);
    }
    const Stamp uiStamp(work / "stamps", "ui", tools + "|ui");
    // A run limited to one scene leaves out the UI art and the audio, even when force is set.
    const bool bakeUi =
        o.onlyScene.empty() && (o.force || !uiStamp.UpToDate({ui / "ui_art.json", work / "ui_art_sheet.png"}));
    const Stamp audioStamp(work / "stamps", "audio", tools + "|audio");
    const bool bakeAudio =
        o.onlyScene.empty() && (o.force || !audioStamp.UpToDate({audio / "click.wav", audio / "music_loop.wav"}));

    // With no stale scene and current UI art, the clip art and glyph loading is skipped
    // altogether, even if the audio still has to be baked.
    if (!todo.empty() || bakeUi) {
        std::vector<std::string> words = UiArtBaker::EmojiWords();
        for (const SceneTheme* t : todo) {
            const auto w = SceneBaker::WordsFor(*t);
            words.insert(words.end(), w.begin(), w.end());
        }
        {
            std::map<std::string, Image> clipart;
            std::string error;
            if (!VectorArt::Render(o.clipartDir, clipart, error)) {
                std::fprintf(stderr, "seekcozy_baker: clip art: %s\n", error.c_str());
                return 1;
            }
            // a contact sheet of the clip art, to look at what the scenes draw from
            {
                // Rows are rounded up so that a part-filled last row still gets space: 17 pictures
                // in 8 columns give (17 + 7) / 8 = 3 rows.
                const int cell = 160, cols = 8, rows = (static_cast<int>(clipart.size()) + cols - 1) / cols;
                Image sheet(cols * cell, rows * cell);
                Pen pen(sheet);
                pen.FillRect(0, 0, cols * cell, rows * cell, Color::Hex(0x8A8F98));
                int i = 0;
                for (const auto& [word, picture] : clipart) {
                    // Fits the longer side into the cell less an 8-pixel margin on each side: a
                    // picture 288 wide gets 144 / 288 = 0.5, and its proportions are kept.
                    const double k = (cell - 16.0) / std::max(picture.Width(), picture.Height());
                    cairo_save(pen.cr());
                    const int column = i % cols, row = i / cols; // whole cells of the sheet
                    cairo_translate(pen.cr(), column * cell + 8, row * cell + 8);
                    cairo_scale(pen.cr(), k, k);
                    // Cairo ties a source to the coordinate system in force when it is set, so
                    // this has to follow the translate and scale. The save and restore around it
                    // stop one cell's transform from carrying over to the next.
                    cairo_set_source_surface(pen.cr(), picture.Surface(), 0, 0);
                    cairo_paint(pen.cr());
                    cairo_restore(pen.cr());
                    ++i;
                }
                sheet.Flush();
                sheet.WritePng((work / "clipart_sheet.png").string());
            }
            // Hands the pictures over to the glyph library, so it has to come after the contact
            // sheet has been drawn from them.
            for (auto& [word, picture] : clipart)
                emoji.Adopt(word, std::move(picture));
        }
        if (!emoji.Preload(words)) {
            std::fprintf(stderr, "seekcozy_baker: %s\n", emoji.Error().c_str());
            return 1;
        }
        // scenes in parallel, one per worker; glyphs are read-only from here on
        std::atomic<size_t> next{0};
        std::mutex report;
        std::vector<std::string> failures;
        SceneBaker sceneBaker(emoji, o.seed);
        if (o.outlines) {
            fs::create_directories(work / "outlines", ec);
            sceneBaker.SetOutlineDir((work / "outlines").string());
        }
        auto worker = [&]() {
            // Each next++ claims one index atomically, so no scene is baked twice and a worker
            // that finishes early takes the next one. With 3 scenes and 2 workers, whoever is free
            // first gets index 2; an index past the end ends the loop.
            for (size_t i = next++; i < todo.size(); i = next++) {
                const SceneTheme& t = *todo[i];
                const std::string name = SceneBaker::BundleName(t.name);
                const auto t0 = std::chrono::steady_clock::now();
                const auto r = sceneBaker.Bake(t, silhouettes, (bundles / name).string(),
                                               (bundles / (name + ".preview.png")).string(), tutorialWords(t.name));
                // Taken only after the bake, so scenes still run in parallel. It guards the
                // failure list and keeps the two report lines of a scene together.
                std::lock_guard<std::mutex> lock(report);
                if (!r.ok) {
                    // The worker carries on after a failure, so one run lists all the scenes that
                    // fail. No stamp is written for this one.
                    failures.push_back(t.name + ": " + r.error);
                    continue;
                }
                Stamp(work / "stamps", "scene_" + name, tools + "|" + t.name + "|" + pairs + tutorialStamp(t.name))
                    .Write();
                std::printf(
                    "[baker] scene %-17s %5.2f s  bundle %7.1f KiB  textures %5.1f MiB decoded  hidden %d  patches %d  "
                    "passive %d  outline <= %d vertices  least visible object %2.0f%%  plans %d\n",
                    t.name.c_str(), Seconds(t0), r.bundleBytes / 1024.0, r.decodedTextureBytes / 1048576.0,
                    r.hiddenCount, r.patchCount, r.passiveCount, r.maxOutlineVertices, r.leastVisibleShare * 100,
                    r.attempts);
                std::printf("[baker]   %-17s %s\n", "", SceneSurvey::Summary(r.survey).c_str());
            }
        };
        std::vector<std::thread> pool;
        // Never more threads than scenes and never fewer than one: jobs 8 with 3 scenes gives 3,
        // jobs 0 gives 1. With nothing to do, the single worker returns at once.
        const int workers = std::max(1, std::min<int>(o.jobs, static_cast<int>(todo.size())));
        const auto tUi = std::chrono::steady_clock::now();
        std::string uiError;
        bool uiOk = true;
        for (int i = 0; i < workers; ++i)
            pool.emplace_back(worker);
        // Runs on this thread while the workers bake, reading the same glyph library, so the
        // glyphs must not change during this stretch.
        if (bakeUi) {
            uiOk = UiArtBaker::Bake(emoji, ui.string(), (work / "ui_art_sheet.png").string(), uiError);
            if (uiOk) {
                uiStamp.Write();
                std::lock_guard<std::mutex> lock(report);
                std::printf("[baker] ui art %.2f s, sheet at %s\n", Seconds(tUi), (work / "ui_art_sheet.png").c_str());
            }
        }
        // The workers use locals of this function by reference, so they have to finish before it
        // can return. After the joins the failure list can be read without the lock.
        for (auto& t : pool)
            t.join();
        if (!uiOk)
            failures.push_back("ui art: " + uiError);
        // Scenes that succeeded keep their new stamps, so the next run repeats only what failed.
        if (!failures.empty()) {
            for (const auto& f : failures)
                std::fprintf(stderr, "bake error: %s\n", f.c_str());
            return 1;
        }
    }
    if (bakeAudio) {
        std::string error;
        if (!AudioBaker::Bake(audio.string(), o.seed, error)) {
            std::fprintf(stderr, "bake error: %s\n", error.c_str());
            return 1;
        }
        audioStamp.Write();
        std::printf("[baker] audio clips written\n");
    }
    // Has no stamp: the byte comparison decides file by file, on each run that gets this far,
    // single-scene runs included.
    const int copied = CopyResources(o.resourcesDir, content / "resources");

    uintmax_t total = 0, previews = 0;
    for (const auto& e : fs::recursive_directory_iterator(content))
        if (e.is_regular_file()) {
            // Counts what is in the folder now, including outputs of earlier runs. A preview is
            // added to both sums, which is why the report gives previews as part of the total.
            total += e.file_size();
            if (e.path().string().find(".preview.png") != std::string::npos)
                previews += e.file_size();
        }
    std::printf("[baker] done in %.2f s: %zu scenes baked, ui %s, audio %s, %d resources updated; content %.1f MiB "
                "(%.1f MiB of it previews)\n",
                Seconds(start), todo.size(), bakeUi ? "baked" : (o.onlyScene.empty() ? "up to date" : "skipped"),
                bakeAudio ? "baked" : (o.onlyScene.empty() ? "up to date" : "skipped"), copied, total / 1048576.0,
                previews / 1048576.0);
    return 0;
}

} // namespace baker
