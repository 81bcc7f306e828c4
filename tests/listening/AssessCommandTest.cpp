// orvanel-cli assess, run as the musician runs it: a MIDI take made from the exercise's own MIDI
// file (as orvanel-cli export writes it), with mistakes put in, gives exactly those mistakes.

#include "listening/MidiTake.h"
#include "listening/TakeRecording.h"
#include "support/Programs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <regex>

namespace orvanel::test {
namespace {

const std::string kExercise = "--tonic D --tempo 120";

ProgramRun Cli(const std::string& args) {
    return RunProgram(ORVANEL_CLI, Words(args));
}

std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// The verdicts of the printed mistakes, in the order printed.
std::vector<std::string> Verdicts(const std::string& json) {
    std::vector<std::string> v;
    const std::regex verdict("\"verdict\":\"([a-z]+)\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), verdict);
         it != std::sregex_iterator(); ++it)
        v.push_back((*it)[1]);
    return v;
}

struct TakeCase {
    const char* name;
    double startsLater; // seconds of silence before the take
    bool fromStart;
    std::vector<std::string> verdicts;
};

TEST(AssessCommand, AMidiTakeOfTheExerciseGivesTheMistakesPutIn) {
    TempDir dir;
    SetEnvironment("ORVANEL_DESKTOP", (dir / "desktop").string());
    const auto exported = dir / "exercise.mid";
    const ProgramRun made = Cli("export " + kExercise + " --midi " + Quoted(exported));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::vector<HeardNote> played = ReadMidiTake(exported);
    ASSERT_GT(played.size(), 20u);

    const TakeCase cases[] = {
        {"as written, from the preview's start", 0, true, {}},
        {"as written, recorded later and aligned by its first bars", 1.5, false, {}},
        {"a wrong note, a late note and a missed note", 0, true, {"wrong", "late", "missed"}},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HeardNote> take = played;
        if (!c.verdicts.empty()) {
            take[5].Pitch += 2;
            take[10].Time += 0.120;
            take.erase(take.begin() + 15);
        }
        for (HeardNote& n : take)
            n.Time += c.startsLater;
        const auto file = dir / "take.mid";
        WriteMidiTake(file, take);
        const ProgramRun r = Cli("assess " + kExercise + " --json --take " + Quoted(file) +
                                 (c.fromStart ? " --from-start" : ""));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("\"keys\":[{\"key\":\"D\""), std::string::npos) << r.out;
        EXPECT_EQ(Verdicts(r.out), c.verdicts) << r.out;
    }
}

} // namespace
} // namespace orvanel::test
