/*
 * Turns the command line into an AppOptions and then judges whether those options can run
 * together. Parse walks argv once from left to right, writes each value straight into the struct
 * it is given and stops at the first bad one with a message. The small parsers above it check form
 * and range, so Parse only has to store the result and word the error. Conflict works on the
 * finished struct, so the order in which options were typed makes no difference to it. App::Start
 * relies on that split: it calls Conflict before it builds anything.
 */
#include "AppOptions.h"

#include "core/CohortTypes.h"
#include "core/ParamGroupTypes.h"
#include "engine/device/LocaleInfo.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// The whole text has to be one decimal number within lo..hi, both ends included, and out is
// written only on success. from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are
// refused; empty text and a number too big for long long come back as an error code.
bool ParseInt(std::string_view text, long long lo, long long hi, long long& out)
{
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check catches trailing text: "12x" reads as 12 but stops before the x, so it is
    // refused instead of being taken as 12.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "540x960" gives w 540 and h 960. The split is at the first x, so in "540x960x2" the second one
// lands in the right half and ParseInt refuses it.
bool ParseSize(std::string_view text, int& w, int& h)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    long long a = 0, b = 0;
    if (!ParseInt(text.substr(0, x), 16, 8192, a) || !ParseInt(text.substr(x + 1), 16, 8192, b)) return false;
    // Both sides are parsed into locals first, so w and h change together or not at all.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// "FinishScreenWithMultiply_group:B": a named configuration group (not not_in_cohort_group) and A, B or C.
bool ParseCohort(std::string_view text, int& group, int& type)
{
    // Splits at the last colon, so the type is whatever follows it and the rest is the group name.
    // The letter has to match exactly: "b" or an empty type is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view name = text.substr(0, colon);
    const std::string_view letter = text.substr(colon + 1);
    // type is written before the group name has been looked up, so the outputs mean something only
    // when the function returns true.
    if (letter == "A") type = static_cast<int>(CohortTypes::A);
    else if (letter == "B") type = static_cast<int>(CohortTypes::B);
    else if (letter == "C") type = static_cast<int>(CohortTypes::C);
    else return false;
    // Group 0 is skipped because cohortGroup 0 means that no cohort was asked for. The search
    // relies on ParamGroupTypesName giving the bare number for a value without a name: the first
    // such value ends the loop, so a named group placed after a gap would not be found. Since that
    // test comes before the comparison, "7" is not accepted as a name for an unnamed group 7.
    for (int g = 1; g < 64; ++g) {
        const std::string known = ParamGroupTypesName(g);
        if (known == std::to_string(g)) break;  // past the last named group
        if (known == name) {
            group = g;
            return true;
        }
    }
    return false;
}

}  // namespace

// The adjacent literals form one constant string, so the pointer stays valid for the whole run and
// nobody has to free it.
const char* AppOptions::Usage()
{
    return "usage: seekcozy [--data-dir DIR] [--content DIR] [--headless] [--size WxH] [--seed N]\n"
           "                [--autoplay N] [--screenshot-dir DIR] [--frames N] [--offline] [--demo]\n"
           "                [--locale xx_YY] [--level N] [--cohort GROUP:TYPE] [--ads-fill R] [--ads-latency S]\n"
           "                [--ads-load-fail R] [--ads-show-fail R] [--platform KEY=VALUE] [--reminders] [--opened-push ID]\n"
           "                [--faults N]\n"
           "                [--help] [--version]\n"
           "  --data-dir DIR        saved data and logs (default: the per-user folder)\n"
           "  --content DIR         the content folder (default: <exe dir>/content)\n"
           "  --headless            no window: software rendering, simulated clock\n"
           "  --size WxH            window size in logical pixels, or the headless frame size\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --autoplay N          play N levels by itself and print one line per level\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot-dir DIR  save a PNG of every screen that opens\n"
           "  --offline             behave as if there were no internet (no ads fill, the web probe fails)\n"
           "  --locale xx_YY        the device language, e.g. ar_EG, ru_RU, de_DE (window and headless)\n"
           "  --demo                the engine demo: a pannable picture and a column of UI widgets\n"
           "  --level N             start at level N and play it (the developer's jump to a level)\n"
           "  --cohort GROUP:TYPE   play as cohort A, B or C of a configuration group, e.g.\n"
           "                        FinishScreenWithMultiply_group:B (the finish screen with the multiplier)\n"
           "  --reminders           print the scheduled reminders (local time, id, title, text) and exit\n"
           "  --opened-push ID      start as if the player had tapped the reminder ID\n"
           "  --faults N            with --autoplay --headless: ads, network, focus and window-size faults at\n"
           "                        random (seed N); a broken invariant or a stuck frame ends the run with 3\n"
           "local ad network (over <content>/resources/platform.json and <data dir>/platform.json):\n"
           "  --ads-fill R          chance 0..1 that a load finds an ad (rewarded, interstitial and banner)\n"
           "  --ads-latency S       seconds a load takes\n"
           "  --ads-load-fail R     chance 0..1 that a load fails with an error\n"
           "  --ads-show-fail R     chance 0..1 that showing a loaded ad fails\n"
           "  --platform KEY=VALUE  any platform setting by its dotted key, e.g. ads.rewarded.fill_rate=0\n"
           "                        or ads.rewarded_countdown=3; --seed also fixes the ad network's dice;\n"
           "                        the local store: store.decline, store.network_error, store.pending,\n"
           "                        store.init_failures=N, store.forge_receipt=signature|product|bundle\n";
}

// Neither o nor error is cleared first, so the caller should pass fresh options. When an option is
// repeated the later value wins, and after a failure o still holds what the earlier options wrote.
bool AppOptions::Parse(int argc, const char* const* argv, AppOptions& o, std::string& error)
{
    // argv[0] is the program's name, so the options start at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop's own ++i
        // then steps past it: with "--seed 7 --demo", i goes from 1 to 2 here and the loop carries
        // on at 3. The next argument is taken whatever it looks like, so "--data-dir --demo" names
        // a folder "--demo".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        long long n = 0;
        // Help and version do not end the walk, so a bad option after them still makes Parse fail.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (arg == "--content") {
            if (!value(v)) return false;
            o.contentDir = v;
        } else if (arg == "--screenshot-dir") {
            if (!value(v)) return false;
            o.screenshotDir = v;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size wants WxH with each side 16..8192, got " + std::string(v);
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // The upper bound is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!ParseInt(v, 0, 0xFFFFFFFFll, n)) {
                error = "--seed wants a number 0..4294967295, got " + std::string(v);
                return false;
            }
            o.seed = static_cast<std::uint32_t>(n);
            // Zero is a valid seed, so a separate flag has to tell "seed 0" from "no seed given".
            o.seedSet = true;
        } else if (arg == "--autoplay") {
            if (!value(v)) return false;
            // Zero is refused because autoplay 0 stands for "not asked for"; --level and --frames
            // start at 1 for the same reason.
            if (!ParseInt(v, 1, 100000, n)) {
                error = "--autoplay wants a number of levels 1..100000, got " + std::string(v);
                return false;
            }
            o.autoplay = static_cast<int>(n);
        } else if (arg == "--faults") {
            if (!value(v)) return false;
            if (!ParseInt(v, 0, 0xFFFFFFFFll, n)) {
                error = "--faults wants a seed 0..4294967295, got " + std::string(v);
                return false;
            }
            // As with --seed, the flag is needed because 0 is a valid seed for the faults.
            o.faults = true;
            o.faultsSeed = static_cast<std::uint32_t>(n);
        } else if (arg == "--level") {
            if (!value(v)) return false;
            if (!ParseInt(v, 1, 100000, n)) {
                error = "--level wants a level number from 1, got " + std::string(v);
                return false;
            }
            o.level = static_cast<int>(n);
        } else if (arg == "--cohort") {
            if (!value(v)) return false;
            if (!ParseCohort(v, o.cohortGroup, o.cohortType)) {
                error = "--cohort wants GROUP:TYPE (a group name such as FinishScreenWithMultiply_group, and A, B "
                        "or C), got " + std::string(v);
                return false;
            }
        } else if (arg == "--locale") {
            if (!value(v)) return false;
            // A tag is accepted when LocaleInfo finds a language in it and it is no longer than 64
            // characters.
            if (eng::LocaleInfo::Parse(std::string(v)).language.empty() || v.size() > 64) {
                error = "--locale wants a language tag such as en_US, ar_EG or ru, got \"" + std::string(v) + "\"";
                return false;
            }
            o.locale = v;
        } else if (arg == "--reminders") {
            o.reminders = true;
        } else if (arg == "--opened-push") {
            if (!value(v)) return false;
            // An empty id would look the same as the option not being given, since the rest of the
            // app tests openedPush for empty.
            if (v.empty() || v.size() > 256) {
                error = "--opened-push wants the id of a reminder, got \"" + std::string(v) + "\"";
                return false;
            }
            o.openedPush = v;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseInt(v, 1, 100000000, n)) {
                error = "--frames wants a positive number, got " + std::string(v);
                return false;
            }
            o.frames = static_cast<int>(n);
        } else {
            // There are no positional arguments, so a stray word ends up here too, and so does
            // "--seed=5": a value has to be its own argument.
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    return true;
}

// The rules are tried in order and the first that applies gives the message. The early returns
// matter as much as the rules, since they keep later ones from judging a run that will never reach
// the game.
std::optional<std::string> AppOptions::Conflict() const
{
    // Both answer at once, whatever else was asked.
    if (help || version) return std::nullopt;
    if (reminders) {
        // The listing is printed from the data folder alone and the game never starts, so anything
        // that would play or show the game would be dropped without a word.
        const char* dropped = autoplay > 0 ? "--autoplay"
                            : frames > 0 ? "--frames"
                            : level > 0 ? "--level"
                            : demo ? "--demo"
                            : faults ? "--faults"
                            : !screenshotDir.empty() ? "--screenshot-dir"
                            : !openedPush.empty() ? "--opened-push"
                            : nullptr;
        // One option is named even if several would be dropped: with --autoplay 3 --demo the
        // message speaks of --autoplay, the first in the chain.
        if (dropped)
            return std::string("--reminders only prints the scheduled reminders and exits; ") + dropped +
                   " would never be used";
        // Leaving here spares the listing the rules below: --reminders --headless is fine without
        // --frames, because there is no loop to end.
        return std::nullopt;
    }
    // The jump plays a level on a bare scene with no session around it, so nobody would ever
    // tell the bot that a level ended: say so now rather than spin for ever.
    if (level > 0 && autoplay > 0)
        return std::string("--level and --autoplay do not go together: the bot plays the session from the saved "
                           "level; watch one level with --level N --frames N, or let the bot play with --autoplay N "
                           "alone");
    // The demo has no levels: the bot would wait for one for ever, a jump would be ignored.
    if (demo && (autoplay > 0 || level > 0))
        return std::string("--demo shows the engine demo, which has no levels: it does not go with ") +
               (autoplay > 0 ? "--autoplay" : "--level");
    // The injector drives the headless platform, and its invariants are checked on the bot's levels.
    if (faults && (!headless || autoplay <= 0)) return std::string("--faults needs --headless --autoplay N");
    // Headless there is no window to close: only a frame count or the bot's last level ends the run.
    if (headless && frames <= 0 && autoplay <= 0)
        return std::string("--headless needs --frames N or --autoplay N (nothing would ever end)");
    // Whatever gets here has a way to end, for example a plain windowed run, which goes on until
    // the game is asked to quit.
    return std::nullopt;
}
