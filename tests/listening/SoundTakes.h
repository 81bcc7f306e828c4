/*
 * Turns a known melody into test audio with known mistakes, then measures how well a listener
 * found the notes. MelodyOf pairs note events into notes; RenderSoundTake applies the slips to
 * them, rebuilds a performance from the result, renders it through the synth, mixes it to mono and
 * adds noise. The same edited notes give both the audio and the Played list, so a slip changes the
 * two together. ScoreNotes then matches Played against the notes heard.
 */
#pragma once
// Sound takes: the exercise's melody with mistakes put in, played by one General MIDI
// instrument through FluidSynth, detuned, with noise added; and what was really played, to
// score the listener against.

#include "audio/PerformanceCursor.h"
#include "audio/SoundFont.h"
#include "audio/Synth.h"
#include "listening/TakeFixtures.h"
#include "music/Pitch.h"

#include <algorithm>
#include <cmath>
#include <fluidsynth.h>
#include <random>

namespace orvanel::test {

struct SoundTake {
    std::vector<float> Samples;    // mono, kSampleRate
    std::vector<HeardNote> Played; // the notes as played (time, pitch)
};

struct SoundTakeOptions {
    int Program = 0;   // General MIDI
    double Cents = 0;  // detuning of the whole take
    double SnrDb = 20; // white noise this far below the playing
    unsigned Seed = 1;
};

// The melody's notes with their lengths.
struct MelodyNote {
    long On, Off;
    int Key;
};

// A note whose Off still equals its On counts as open. Its position in the result is the index
// that slips refer to, so the melody must have one note for each expected note, in the same order.
inline std::vector<MelodyNote> MelodyOf(const Performance& p) {
    std::vector<MelodyNote> notes;
    for (const PerformanceEvent& e : p.Events) {
        if (e.Track != PerformanceTrack::Melody)
            continue;
        if (e.Kind == PerformanceKind::NoteOn)
            notes.push_back({e.Tick, e.Tick, e.Value});
        else if (e.Kind == PerformanceKind::NoteOff)
            for (auto n = notes.rbegin(); n != notes.rend(); ++n)
                if (n->Key == e.Value && n->Off == n->On) {
                    n->Off = e.Tick;
                    break;
                }
    }
    return notes;
}

// At least one note must be left after the slips, since the noise level is measured from the first
// played note to the last.
inline SoundTake RenderSoundTake(const Performance& exercise, const std::vector<Slip>& put,
                                 const SoundTakeOptions& o) {
    const ExpectedPlay play(exercise);
    std::vector<MelodyNote> notes = MelodyOf(exercise);
    // One tempo, the first passage's, converts all slips: at 120 a beat lasts 500 ms, shared among
    // kTicksPerBeat ticks.
    const double msPerTick = 60000.0 / (play.Passages().front().Tempo * kTicksPerBeat);
    std::vector<MelodyNote> played;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        MelodyNote n = notes[i];
        bool keep = true;
        // Slips on one note add up in the order given, so an extra listed after an offset counts
        // from the moved note. MakeTake differs: it keeps the first slip for a note.
        for (const Slip& m : put) {
            if (NoteOf(play, m.Note) != static_cast<int>(i))
                continue;
            switch (m.What) {
            case Put::Missing:
                keep = false;
                break;
            case Put::Wrong:
            case Put::Octave:
                n.Key += static_cast<int>(m.Value);
                break;
            case Put::Offset: {
                const long shift = std::lround(m.Value / msPerTick);
                n.On += shift;
                n.Off += shift;
                break;
            }
            case Put::Extra: {
                // The extra starts Value ms after its note, lasts half as long and sounds 5
                // semitones higher, as in MakeTake.
                const long at = n.On + std::lround(m.Value / msPerTick);
                played.push_back({at, at + (n.Off - n.On) / 2, n.Key + 5});
                break;
            }
            }
        }
        if (keep)
            played.push_back(n);
    }
    // Extras were pushed before their own note, and an offset can carry a note past its neighbour;
    // the trimming below needs them in order of onset.
    std::sort(played.begin(), played.end(),
              [](const MelodyNote& a, const MelodyNote& b) { return a.On < b.On; });
    // One instrument plays one note at a time.
    for (std::size_t i = 0; i + 1 < played.size(); ++i)
        played[i].Off = std::min(played[i].Off, played[i + 1].On);
    Performance take = exercise;
    // Drops the original melody and whatever accompanies it, but keeps the conductor track.
    std::erase_if(take.Events,
                  [](const PerformanceEvent& e) { return e.Track != PerformanceTrack::Conductor; });
    auto add = [&](long tick, PerformanceKind kind, int value, int velocity) {
        PerformanceEvent e;
        e.Tick = static_cast<std::int32_t>(tick);
        e.Track = PerformanceTrack::Melody;
        e.Kind = kind;
        e.Channel = kMelodyChannel;
        e.Velocity = static_cast<std::uint16_t>(velocity);
        e.Value = static_cast<std::int16_t>(value);
        take.Events.push_back(e);
    };
    add(0, PerformanceKind::Program, o.Program, 0);
    SoundTake result;
    for (const MelodyNote& n : played) {
        add(n.On, PerformanceKind::NoteOn, n.Key, 90);
        add(n.Off, PerformanceKind::NoteOff, n.Key, 0);
        // The time comes from the tick after rounding, as rendered, and the pitch includes the
        // detuning: key 60 at 30 cents is 60.3.
        result.Played.push_back({play.SecondsAt(n.On), n.Key + o.Cents / 100, 0});
    }
    std::stable_sort(take.Events.begin(), take.Events.end(),
                     [](const PerformanceEvent& a, const PerformanceEvent& b) {
                         // At one tick the order of the PerformanceKind enumerators decides. It
                         // matters where a note ends as the next begins: on the same key, an off
                         // handled after the on would end the new note.
                         return a.Tick != b.Tick ? a.Tick < b.Tick : a.Kind < b.Kind;
                     });
    Synth synth(kDefaultSoundFont);
    PerformanceCursor cursor(take, synth);
    // 8192 is the centre of the 14-bit bend, which by default spans two semitones either way: 50
    // cents adds 2048 and gives 10240.
    fluid_synth_pitch_bend(synth.Handle(), kMelodyChannel,
                           8192 + static_cast<int>(std::lround(o.Cents / 200 * 8192)));
    std::vector<float> left(1024), right(1024);
    for (int n; (n = cursor.Render(1024, left.data(), right.data())) > 0;)
        for (int i = 0; i < n; ++i)
            result.Samples.push_back((left[i] + right[i]) / 2);
    // Noise measured against the playing, from the first note to the last one's end.
    const std::size_t from = static_cast<std::size_t>(result.Played.front().Time * kSampleRate);
    const std::size_t to =
        std::min(result.Samples.size(),
                 static_cast<std::size_t>(play.SecondsAt(played.back().Off) * kSampleRate));
    double power = 0;
    for (std::size_t i = from; i < to; ++i)
        power += static_cast<double>(result.Samples[i]) * result.Samples[i];
    // The floor of 1 avoids dividing by zero when the span is empty.
    power /= static_cast<double>(std::max<std::size_t>(to - from, 1));
    std::mt19937 random(o.Seed);
    // The deviation is the playing's RMS scaled by the ratio in dB: 20 dB gives a tenth of it, 40
    // dB a hundredth. A fixed Seed repeats the same noise.
    std::normal_distribution<float> noise(
        0, static_cast<float>(std::sqrt(power) * std::pow(10, -o.SnrDb / 20)));
    for (float& s : result.Samples)
        s += noise(random);
    return result;
}

// How many of the notes played were heard: one to one, within 50 cents and 50 ms.
struct NoteScore {
    double Precision = 0, Recall = 0, F1 = 0, MedianOnsetErrorMs = 0, MedianSignedMs = 0;
};

// Goes through the played notes in order, and each takes the nearest heard note still free; a
// later one can't win it back. The offset is taken off the heard times first, for a listener with
// a constant delay.
inline NoteScore ScoreNotes(const std::vector<HeardNote>& played,
                            const std::vector<HeardNote>& heard, double offset = 0) {
    std::vector<bool> used(heard.size(), false);
    std::vector<double> errors, signedErrors;
    for (const HeardNote& p : played) {
        int best = -1;
        for (std::size_t h = 0; h < heard.size(); ++h) {
            const double dt = std::abs(heard[h].Time - offset - p.Time);
            if (used[h] || dt > 0.05 || std::abs(heard[h].Pitch - p.Pitch) > 0.5)
                continue;
            if (best < 0 || dt < std::abs(heard[best].Time - offset - p.Time))
                best = static_cast<int>(h);
        }
        if (best >= 0) {
            used[best] = true;
            errors.push_back(std::abs(heard[best].Time - offset - p.Time) * 1000);
            signedErrors.push_back((heard[best].Time - offset - p.Time) * 1000);
        }
    }
    NoteScore s;
    const double found = static_cast<double>(errors.size());
    // With 3 matches among 4 heard and 5 played, precision is 0.75, recall 0.6 and F1 about 0.67.
    // Empty lists give 0 instead of a division by zero.
    s.Precision = heard.empty() ? 0 : found / static_cast<double>(heard.size());
    s.Recall = played.empty() ? 0 : found / static_cast<double>(played.size());
    s.F1 = s.Precision + s.Recall > 0 ? 2 * s.Precision * s.Recall / (s.Precision + s.Recall) : 0;
    std::sort(errors.begin(), errors.end());
    // With no match the error is huge, so that it fails an upper limit rather than looking
    // perfect. For an even count this is the upper of the two middle values.
    s.MedianOnsetErrorMs = errors.empty() ? 1e9 : errors[errors.size() / 2];
    std::sort(signedErrors.begin(), signedErrors.end());
    // Positive means heard late, negative early.
    s.MedianSignedMs = signedErrors.empty() ? 0 : signedErrors[signedErrors.size() / 2];
    return s;
}

} // namespace orvanel::test
