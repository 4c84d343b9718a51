/*
 * Runs a table of command lines through AppOptions and checks what Conflict reports for each one.
 * Parsed must succeed for every row, so a clash is something found after parsing and not a parse
 * error. Conflict gives an empty optional for a combination that can run, and otherwise a message
 * that must contain the row's text and stay on one line.
 */
#include "AppOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The command line as typed, split at spaces, parsed as main parses it.
AppOptions Parsed(const std::string& line)
{
    // Takes the place of the program name in argv[0], so the options start at index 1.
    std::vector<std::string> words{"seekcozy"};
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    // The pointers are collected only once words is complete, because a later push_back could move
    // the strings and leave them dangling. No null pointer follows the last entry, so the count
    // passed to Parse is the only mark of the end.
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    AppOptions options;
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed parse the
    // row still goes on to Conflict with whatever options hold.
    EXPECT_TRUE(AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    return options;
}

// Every combination is judged before the game is built: a refused one with one line that names
// what clashes, an accepted one with nothing to say.
TEST(AppOptionsTest, CombinationsThatCannotRunAreRefusedWithOneLineAndTheRestAreAccepted)
{
    struct Case {
        const char* args;
        const char* refusal;  // a part of the one line, or nullptr when the combination runs
    };
    // Two options turn a refused line into an accepted one: --faults 3 is refused alone but passes
    // with --help, and --headless is refused alone but passes with --version.
    const Case cases[] = {
        // refused
        {"--faults 3", "--faults needs --headless --autoplay N"},
        {"--faults 3 --autoplay 5", "--faults needs --headless --autoplay N"},
        {"--faults 3 --headless --frames 100", "--faults needs --headless --autoplay N"},
        {"--headless", "--headless needs --frames N or --autoplay N"},
        {"--headless --offline --seed 4 --size 540x960", "--headless needs --frames N or --autoplay N"},
        {"--level 3 --autoplay 1", "--level and --autoplay do not go together"},
        {"--headless --level 3 --autoplay 1 --faults 2", "--level and --autoplay do not go together"},
        {"--demo --autoplay 2", "--demo shows the engine demo, which has no levels: it does not go with --autoplay"},
        {"--demo --level 4", "--demo shows the engine demo, which has no levels: it does not go with --level"},
        {"--reminders --autoplay 3", "--reminders only prints the scheduled reminders and exits; --autoplay"},
        {"--reminders --headless --frames 30", "--frames would never be used"},
        {"--reminders --level 2", "--level would never be used"},
        {"--reminders --demo", "--demo would never be used"},
        {"--reminders --faults 1", "--faults would never be used"},
        {"--reminders --screenshot-dir /tmp/shots", "--screenshot-dir would never be used"},
        {"--reminders --opened-push d2_noon", "--opened-push would never be used"},
        // accepted
        {"", nullptr},
        {"--headless --reminders", nullptr},
        {"--reminders --data-dir /tmp/d --content /tmp/c --offline", nullptr},
        {"--headless --autoplay 3 --faults 3", nullptr},
        {"--headless --autoplay 3 --faults 0 --frames 5000 --seed 9 --screenshot-dir /tmp/shots", nullptr},
        {"--headless --frames 30", nullptr},
        {"--headless --level 4 --frames 240", nullptr},
        {"--level 4", nullptr},
        {"--autoplay 2", nullptr},
        {"--demo", nullptr},
        {"--headless --demo --frames 10", nullptr},
        {"--opened-push d2_noon --cohort FinishScreenWithMultiply_group:B --locale ar_EG", nullptr},
        {"--faults 3 --help", nullptr},
        {"--headless --version", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::optional<std::string> refusal = Parsed(c.args).Conflict();
        if (!c.refusal) {
            // The message is evaluated only when the expectation fails, which is just when refusal
            // holds a value to dereference.
            EXPECT_FALSE(refusal.has_value()) << *refusal;
            continue;
        }
        // Stops the whole test, leaving later rows unchecked, since the lines below dereference
        // the optional.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
        EXPECT_EQ(refusal->find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
