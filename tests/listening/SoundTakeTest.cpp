// Sound takes: the listener hears the exercise played by several instruments, detuned, with
// mistakes and noise, note by note.

#include "listening/SoundTake.h"

#include "listening/SoundListener.h"
#include "listening/SoundTakes.h"

#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

const std::vector<Slip> kSlips = {
    {3, Put::Wrong, 1},     {8, Put::Missing},    {12, Put::Extra, 170}, {15, Put::Offset, 60},
    {20, Put::Offset, -80}, {26, Put::Wrong, -2}, {31, Put::Offset, 120}};

struct Instrument {
    const char* Name;
    int Program;
    double Cents;
    int Tempo;
    unsigned Seed;
};

// The goals: F1 >= 0.95 (50 cents, 50 ms) and a median onset error of 15 ms at most, for
// struck and tongued attacks and for slow ones (flute, reeds, bowed strings: their pitch holds
// only 60-150 ms after the note began), at several tempi.
const Instrument kStruckAndTongued[] = {
    {"piano", 0, 0, 100, 1}, {"trumpet", 56, 10, 100, 2}, {"piano", 0, -20, 130, 3}};
const Instrument kSlowAttacks[] = {{"flute", 73, 15, 80, 4},
                                   {"alto sax", 65, -20, 120, 5},
                                   {"violin", 40, -12, 100, 6},
                                   {"clarinet", 71, 20, 140, 7}};

// The mistakes, the extra note half way to the next one whatever the tempo.
std::vector<Slip> SlipsAt(int tempo) {
    std::vector<Slip> slips = kSlips;
    for (Slip& s : slips)
        if (s.What == Put::Extra)
            s.Value = 0.5 * 30000.0 / tempo;
    return slips;
}

void ExpectHeardWell(const Instrument& inst) {
    const Performance exercise = ScalePerformance({0, 7}, {}, inst.Tempo);
    const ExpectedPlay play(exercise);
    const SoundTake take =
        RenderSoundTake(exercise, SlipsAt(inst.Tempo), {inst.Program, inst.Cents, 20, inst.Seed});
    // Heard blind (a take) and knowing the exercise's notes (live, where they are told sooner).
    for (const std::vector<ExpectedPitch>& expected :
         {std::vector<ExpectedPitch>{}, ExpectedPitchesOf(play)}) {
        const std::vector<HeardNote> heard =
            HearNotes(take.Samples, kSampleRate, RangeOf(play), expected);
        const NoteScore s = ScoreNotes(take.Played, heard);
        EXPECT_GE(s.F1, 0.95) << inst.Name << (expected.empty() ? "" : ", expecting");
        EXPECT_LE(s.MedianOnsetErrorMs, 15) << inst.Name << (expected.empty() ? "" : ", expecting");
    }
}

TEST(SoundTake, HearsStruckAndTonguedNotesDespiteNoiseAndDetuning) {
    for (const Instrument& inst : kStruckAndTongued)
        ExpectHeardWell(inst);
}

TEST(SoundTake, HearsSlowAttacks) {
    for (const Instrument& inst : kSlowAttacks)
        ExpectHeardWell(inst);
}

TEST(SoundTake, ACleanTakeIsAlmostAllRightAndMistakesAreFound) {
    const Performance exercise = ScalePerformance({0, 7, 2}, {}, 90);
    const ExpectedPlay play(exercise);
    const SoundTake slips = RenderSoundTake(exercise, kSlips, {0, 12});
    const std::vector<Verdict> put = VerdictsPut(play, kSlips);
    // Knowing the notes expected must not make a wrong note right.
    for (const std::vector<ExpectedPitch>& expected :
         {std::vector<ExpectedPitch>{}, ExpectedPitchesOf(play)}) {
        const char* how = expected.empty() ? "blind" : "expecting";
        for (const SoundTakeOptions& o :
             {SoundTakeOptions{0, 12}, SoundTakeOptions{71, -15, 20, 8}}) {
            const SoundTake clean = RenderSoundTake(exercise, {}, o);
            const Assessment a =
                Assess(play, HearNotes(clean.Samples, kSampleRate, RangeOf(play), expected));
            int wrong = 0;
            for (const NoteVerdict& v : a.Notes)
                wrong += v.Kind == Verdict::Wrong || v.Kind == Verdict::Octave;
            EXPECT_LT(wrong, 0.02 * static_cast<double>(a.Notes.size())) << o.Program << " " << how;
        }
        // The pitch mistakes and the missing note come out as put in.
        const Assessment b =
            Assess(play, HearNotes(slips.Samples, kSampleRate, RangeOf(play), expected));
        for (int note : {3, 8, 26})
            EXPECT_EQ(b.Notes[note].Kind, put[note]) << note << " " << how;
    }
}

// A note played an octave low sounds like the attack of the note expected heard an octave low:
// its own fundamental tells them apart, for struck, bowed and blown attacks alike.
TEST(SoundTake, AnOctaveLowIsAnOctaveEvenWhenExpected) {
    const Performance exercise = ScalePerformance({0}, {}, 100);
    const ExpectedPlay play(exercise);
    const std::vector<Slip> slips = {{4, Put::Octave, -12}, {9, Put::Octave, -12}};
    for (const Instrument& inst :
         {kSlowAttacks[0], kSlowAttacks[2], kSlowAttacks[3], kStruckAndTongued[1]}) {
        const SoundTake take = RenderSoundTake(exercise, slips, {inst.Program, inst.Cents});
        const Assessment a = Assess(
            play, HearNotes(take.Samples, kSampleRate, RangeOf(play), ExpectedPitchesOf(play)));
        for (const Slip& s : slips)
            EXPECT_EQ(a.Notes[s.Note].Kind, Verdict::Octave) << inst.Name << " " << s.Note;
    }
}

} // namespace
} // namespace orvanel::test
