// orvanel-cli assess, run as the musician runs it: a take made from the exercise's own MIDI
// file (as orvanel-cli export writes it), with mistakes put in, gives exactly those mistakes;
// as a MIDI file, and as a WAV file of plain tones (no synthesizer needed, so it runs on Windows
// too, where the sound takes rendered by FluidSynth cannot be made).

#include "listening/MidiTake.h"
#include "listening/TakeRecording.h"
#include "support/Programs.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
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

// Each note a tone of a few harmonics, detached: three quarters of the time to the next one
// (half a second at most), with a quick attack and release.
void WriteToneTake(const std::filesystem::path& file, const std::vector<HeardNote>& notes) {
    constexpr int rate = 44100;
    const double end = notes.back().Time + 1;
    std::vector<float> samples(static_cast<std::size_t>(end * rate));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double next = i + 1 < notes.size() ? notes[i + 1].Time : end;
        const double length = 0.75 * std::min(next - notes[i].Time, 0.5);
        const double hz = 440 * std::pow(2, (notes[i].Pitch - 69) / 12);
        const auto first = static_cast<std::size_t>(notes[i].Time * rate);
        for (std::size_t n = 0; n < static_cast<std::size_t>(length * rate); ++n) {
            const double t = static_cast<double>(n) / rate;
            const double envelope = std::min({1.0, t / 0.005, (length - t) / 0.01});
            double v = 0;
            for (int k = 1; k <= 4; ++k)
                v += std::sin(2 * std::numbers::pi * k * hz * t) / k;
            samples[first + n] += static_cast<float>(0.2 * envelope * v);
        }
    }
    WriteSoundTake(file, samples, rate);
}

struct TakeCase {
    const char* name;
    double startsLater; // seconds of silence before the take
    bool fromStart;
    std::vector<std::string> verdicts;
    bool sounded = false; // a WAV file of tones, else a MIDI file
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
        {"sounded as written, from the preview's start", 0, true, {}, true},
        {"sounded with a wrong, a late and a missed note",
         0,
         true,
         {"wrong", "late", "missed"},
         true},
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
        const auto file = dir / (c.sounded ? "take.wav" : "take.mid");
        if (c.sounded)
            WriteToneTake(file, take);
        else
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
