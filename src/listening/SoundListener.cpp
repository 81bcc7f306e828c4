#include "listening/SoundListener.h"

#include "listening/KeyFigures.h"

#include <algorithm>
#include <aubio/aubio.h>
#include <cmath>
#include <numbers>

namespace orvanel {

namespace {

constexpr uint_t kHop = 128;          // 2.9 ms at 44.1 kHz
constexpr uint_t kPitchWindow = 1024; // 23 ms: two periods of notes down to 86 Hz at 44.1 kHz
constexpr int kStableFrames = 9;      // a pitch held this long (26 ms) is a note
// Another pitch must hold this long (46 ms) to take over from the one held: a change of note
// mixes the two into passing pitches.
constexpr int kLegatoFrames = 16;
// A pitch between two semitones (of the instrument's tuning) may still be bending in from
// the attack: it is read again until the note has held this long (87 ms); this far from a
// semitone it is between two.
constexpr std::size_t kSettleFrames = 30;
constexpr double kBetweenSemitones = 0.3;
// The pitch expected there (within this many semitones, this many seconds of its time) is
// known to be coming: held this long (12 ms) it is a note, and held this long (17 ms) it takes
// over from the one before, whatever the tuning learnt so far.
constexpr double kExpectedPitch = 0.5, kExpectedWithin = 0.3;
constexpr int kExpectedStableFrames = 4;
constexpr int kExpectedLegatoFrames = 6;
// A pitch well away from the one expected there (this many semitones), on a semitone of the
// tuning and steady (within this spread), is a wrong note, not a passing pitch between two
// notes: held this long (23 ms) it takes over and is told.
constexpr double kAstray = 0.75, kSteadySpread = 0.3;
constexpr int kAstrayFrames = 8;
// A bowed or blown attack is first heard at a multiple of its period (2 to 9 of them: an octave
// and more below). Such a pitch under the one expected there is the expected note when none of
// its own partials but those of the expected note sounds within this many dB of the expected
// note's fundamental (a note played that low sounds them).
constexpr int kMostPeriods = 9;
constexpr double kUndertoneMargin = 10;
// Semitones within which a pitch may be another one bending in or sliding on.
constexpr double kBending = 2;
// The instrument's tuning (semitones off A 440, within one) is learnt from this many notes.
constexpr std::size_t kTuningNotes = 16;
// At its attack a note may first sound one of its harmonics (or the pitch they share): a run
// this soon after the note before it, an octave or a twelfth from it, is that note heard
// better.
constexpr double kAttackHarmonics = 0.15;
constexpr double kHarmonicIntervals[] = {12, 19.02, 24};
// A reed sounding its third partial alone is heard a fifth above the octave's partial.
constexpr double kFifth = 7.02;
// dB by which a held note's fundamental may be softer than the partial heard above it.
constexpr double kPartialMargin = 6;
constexpr double kIntervalTolerance = 0.75;
constexpr double kSamePitch = 0.6; // semitones within which frames hold one pitch
constexpr double kMinConfidence = 0.7;
constexpr double kSilenceDb = -60;
constexpr double kMinNoteGap = 0.05; // seconds: two notes closer than this are one
// A note's start is looked for this far before its pitch first held, in windows of this many
// samples every step samples; the rise is measured over span steps either side, and its foot
// is where it falls below this share of the fastest rise.
constexpr double kRiseSearch = 0.125, kRiseBeyond = 0.026;
constexpr std::size_t kRiseWindow = 1024;
constexpr long kRiseStep = 64, kRiseSpan = 4;
constexpr int kHarmonics = 4;
constexpr double kRiseFoot = 0.25;
// When no rise is found, the note is taken to have begun this long before its pitch held.
constexpr double kPitchLatency = 0.03;
// Sound kept for looking back: the search and a window either side.
constexpr std::size_t kKeptSamples = 1 << 15;

double LevelDb(const float* x, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return 10 * std::log10(sum / static_cast<double>(std::max<std::size_t>(n, 1)) + 1e-12);
}

} // namespace

struct SoundListener::Analysis {
    Analysis(int rate, SoundListenerRange r)
        : Rate(rate), Low(r.LowPitch - 13), High(r.HighPitch + 13),
          Pitch(new_aubio_pitch("yinfast", kPitchWindow, kHop, rate)), In(new_fvec(kHop)),
          PitchOut(new_fvec(1)), Hann(kRiseWindow) {
        aubio_pitch_set_unit(Pitch, "midi");
        aubio_pitch_set_silence(Pitch, static_cast<smpl_t>(kSilenceDb));
        for (std::size_t i = 0; i < kRiseWindow; ++i)
            Hann[i] =
                0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kRiseWindow);
    }
    ~Analysis() {
        del_aubio_pitch(Pitch);
        del_fvec(In);
        del_fvec(PitchOut);
    }

    // One hop of sound analysed; a note decided is added to out. Notes are runs of frames
    // holding one pitch; the onset detector places their start (and splits a run played
    // twice on the same pitch).
    void Frame(std::vector<HeardNote>& out) {
        aubio_pitch_do(Pitch, In, PitchOut);
        Frames += kHop;
        const double end = static_cast<double>(Frames) / Rate; // this frame's end
        const double level = LevelDb(In->data, kHop);
        const double pitch = Reading(PitchOut->data[0], end);
        const bool heard = aubio_pitch_get_confidence(Pitch) >= kMinConfidence && pitch >= Low &&
                           pitch <= High && level > kSilenceDb;
        if (!heard) {
            ++Unheard;
            if (Unheard >= kStableFrames)
                EndRun(out);
            return;
        }
        Unheard = 0;
        if (!Run.empty() && std::abs(pitch - Held) > kSamePitch) {
            // Another pitch: it must hold before it ends the run.
            if (Other.empty() || std::abs(pitch - Median(Other)) > kSamePitch) {
                // A pitch sliding on from the one before it is still bending in.
                Gliding = !Other.empty() && std::abs(pitch - Median(Other)) < kBending;
                Other.clear();
                OtherStart = end;
            }
            Other.push_back(pitch);
            const double other = Median(Other);
            const bool astray = Astray(other);
            const int legato = Expected(other, OtherStart) ? kExpectedLegatoFrames
                               : astray                    ? kAstrayFrames
                                                           : kLegatoFrames;
            if (static_cast<int>(Other.size()) < legato)
                return;
            if (UpperPartial(Median(Other))) {
                Other.clear();
                return;
            }
            // The new pitch's frames start the next run (ending this one clears them).
            std::vector<double> next = std::move(Other);
            EndRun(out);
            Run = std::move(next);
            RunStart = OtherStart;
            // Taken over sooner as the expected pitch, the run is not read before it has held
            // as long as any other would have: the later frames read its pitch.
            Hold = kLegatoFrames;
            Wrong = astray;
        } else {
            // The old pitch between frames of a new one (a transition) keeps the new one's
            // start.
            if (Run.empty())
                RunStart = end;
            Run.push_back(pitch);
        }
        Held = Median(Run);
        Levels.push_back(level);
        Decide(out, false);
    }

    // A run held long enough is a note; ending: the run ends, its pitch is read as it is. The
    // expected pitch is told sooner, but the tuning is learnt from every note as it holds
    // alike: its reading does not depend on what was expected.
    void Decide(std::vector<HeardNote>& out, bool ending) {
        if (Run.empty() || (Decided && Learnt))
            return;
        // The attack's frames bend the pitch: it is read from the later ones.
        const std::vector<double> settled(Run.begin() + static_cast<long>(Run.size() / 2),
                                          Run.end());
        const double pitch = Median(settled);
        const bool held =
            Run.size() >= static_cast<std::size_t>(Hold) && (ending || Settled(pitch));
        if (!Decided && (held || Wrong ||
                         (Run.size() >= static_cast<std::size_t>(kExpectedStableFrames) &&
                          Expected(pitch, RunStart)))) {
            Decided = true;
            Tell(out, pitch);
        }
        if (!Learnt && held) {
            Learnt = true;
            LearnTuning(pitch);
        }
    }

    // A pitch that may still be bending in is between two semitones until the note has held
    // long.
    bool Settled(double pitch) const {
        return Run.size() >= kSettleFrames || std::abs(OffTuning(pitch)) <= kBetweenSemitones;
    }

    void Tell(std::vector<HeardNote>& out, double pitch) {
        if (Expected(pitch, RunStart))
            Told = ExpectedNear(RunStart);
        // The note just told, heard again after a break in its attack, is no new note.
        if (RunStart - LastStart < kAttackHarmonics && std::abs(pitch - LastPitch) <= kSamePitch)
            return;
        if (RunStart - LastStart < kAttackHarmonics && Harmonic(pitch - LastPitch)) {
            out.push_back({LastStart, pitch, Median(Levels), true});
        } else {
            out.push_back({StartOf(RunStart, pitch), pitch, Median(Levels)});
        }
        LastPitch = pitch;
    }

    void LearnTuning(double pitch) {
        Tunings.push_back(Tuning + OffTuning(pitch));
        if (Tunings.size() > kTuningNotes)
            Tunings.erase(Tunings.begin());
        Tuning = Median(Tunings);
    }

    // The pitch heard above the one held is one of its upper partials while the held pitch's
    // own fundamental still sounds as strongly (a reed's or a bow's tone swaying).
    bool UpperPartial(double pitch) const {
        if (!(Harmonic(pitch - Held) || std::abs(pitch - Held - kFifth) <= kIntervalTolerance) ||
            pitch < Held)
            return false;
        const long centre = static_cast<long>(Frames) - static_cast<long>(kRiseWindow / 2);
        if (centre - static_cast<long>(kRiseWindow / 2) < static_cast<long>(HistoryStart))
            return false;
        return PartialDb(centre, Frequency(Held)) >=
               PartialDb(centre, Frequency(pitch)) - kPartialMargin;
    }

    // The note expected nearest a time at which a pitch was heard (its note began a little
    // before), if one is expected near then.
    const ExpectedPitch* ExpectedNear(double heardFrom) const {
        const double time = heardFrom - kPitchLatency;
        auto next = std::lower_bound(Expecting.begin(), Expecting.end(), time,
                                     [](const ExpectedPitch& e, double t) { return e.Time < t; });
        if (next == Expecting.end() ||
            (next != Expecting.begin() && time - std::prev(next)->Time < next->Time - time))
            next = next == Expecting.begin() ? next : std::prev(next);
        return next != Expecting.end() && std::abs(next->Time - time) <= kExpectedWithin ? &*next
                                                                                         : nullptr;
    }

    // A pitch heard from a time is the one expected nearest then, not told yet: a neighbour's
    // pitch, still sounding or sounded again, is not, nor the tail of the note just told.
    bool Expected(double pitch, double heardFrom) const {
        const ExpectedPitch* e = ExpectedNear(heardFrom);
        return e && e != Told && std::abs(pitch - e->Pitch) <= kExpectedPitch;
    }

    // The pitch taking over is a wrong note held steadily, not a passing pitch: well away from
    // the one expected, not between it and the note held, on a semitone, not sliding on from
    // another, and no partial of the note held.
    bool Astray(double pitch) const {
        const ExpectedPitch* e = ExpectedNear(OtherStart);
        if (!e || Gliding || std::abs(pitch - e->Pitch) < kAstray || Harmonic(pitch - Held) ||
            (pitch - Held) * (pitch - e->Pitch) < 0 ||
            std::abs(OffTuning(pitch)) > kBetweenSemitones)
            return false;
        const auto [low, high] = std::minmax_element(Other.begin(), Other.end());
        return *high - *low <= kSteadySpread;
    }

    // The frame's pitch as the note expected there, when yin hears that note's period
    // several times over.
    double Reading(double pitch, double at) const {
        const ExpectedPitch* e = ExpectedNear(at);
        const long centre = static_cast<long>(Frames) - static_cast<long>(kRiseWindow / 2);
        if (!e || pitch <= 0 ||
            centre - static_cast<long>(kRiseWindow / 2) < static_cast<long>(HistoryStart))
            return pitch;
        for (int periods = 2; periods <= kMostPeriods; ++periods) {
            const double interval = 12 * std::log2(periods);
            if (std::abs(e->Pitch - pitch - interval) <= kIntervalTolerance)
                return OwnPartialsSilent(centre, pitch, periods) ? pitch + interval : pitch;
        }
        return pitch;
    }

    // The partials of the pitch that are not the expected note's (every periods-th one) are
    // all softer than that note's fundamental by the margin. Those that the note held before
    // (another one, still sounding) shares say nothing.
    bool OwnPartialsSilent(long centre, double pitch, int periods) const {
        const double f0 = Frequency(pitch);
        const double expected = PartialDb(centre, f0 * periods) - kUndertoneMargin;
        const bool before = std::abs(Held - pitch) > kBending;
        for (int h = 1; h <= periods + 1 && f0 * h < Rate * 0.45; ++h)
            if (h != periods && !(before && NearPartialOf(Held, f0 * h)) &&
                PartialDb(centre, f0 * h) > expected)
                return false;
        return true;
    }

    // Within the window's main lobe of a partial of a pitch.
    bool NearPartialOf(double pitch, double f) const {
        const double f0 = Frequency(pitch);
        return std::abs(f - f0 * std::max(1.0, std::round(f / f0))) < 2.0 * Rate / kRiseWindow;
    }

    // How far a pitch lies from the nearest semitone of the instrument's tuning.
    double OffTuning(double pitch) const { return pitch - Tuning - std::round(pitch - Tuning); }

    static bool Harmonic(double interval) {
        for (double h : kHarmonicIntervals)
            if (std::abs(std::abs(interval) - h) <= kIntervalTolerance)
                return true;
        return false;
    }

    // A run of one pitch is heard some time after its note began: the later, the slower the
    // instrument's attack and the more the note before it still sounds. The note began at the
    // foot of the fastest rise (in dB) of the energy at its own harmonics, looked for back from
    // where the run was first heard.
    double StartOf(double runStart, double pitch) {
        const double f0 = Frequency(pitch);
        const auto rate = static_cast<double>(Rate);
        const long half = static_cast<long>(kRiseWindow / 2);
        const long span = kRiseSpan * kRiseStep;
        // Window centres: from the search's start (a rise's span before it) to the run's
        // start (a span after it), within the sound kept and heard so far.
        const long first = std::max({static_cast<long>((runStart - kRiseSearch) * rate) - span,
                                     static_cast<long>((LastStart + kMinNoteGap) * rate) - span,
                                     static_cast<long>(HistoryStart) + half});
        const long last = std::min(static_cast<long>((runStart + kRiseBeyond) * rate) + span,
                                   static_cast<long>(Frames) - half);
        std::vector<double> db;
        for (long c = first; c < last; c += kRiseStep)
            db.push_back(HarmonicDb(c, f0));
        const auto k = static_cast<std::size_t>(kRiseSpan);
        std::vector<double> rise(db.size(), -1e9);
        std::size_t top = 0;
        for (std::size_t i = k; i + k < db.size(); ++i) {
            rise[i] = db[i + k] - db[i - k];
            if (rise[i] > rise[top])
                top = i;
        }
        // Too little sound to measure a rise in (a note told very soon after the one before).
        if (rise.empty() || rise[top] <= 0)
            return Started(runStart - kPitchLatency);
        // A slow attack rises for long: its start is the foot of the rise.
        std::size_t foot = top;
        while (foot > k && rise[foot - 1] >= rise[top] * kRiseFoot)
            --foot;
        return Started(static_cast<double>(first + static_cast<long>(foot) * kRiseStep) / rate);
    }

    double Started(double start) {
        start = std::max(start, LastStart + kMinNoteGap);
        LastStart = start;
        return std::max(0.0, start);
    }

    // The energy (dB) of the first harmonics of f0 in the window centred on a sample.
    double HarmonicDb(long centre, double f0) const {
        double sum = 0;
        for (int h = 1; h <= kHarmonics && f0 * h < Rate * 0.45; ++h)
            sum += PartialPower(centre, f0 * h);
        return 10 * std::log10(sum + 1e-12);
    }

    double PartialDb(long centre, double f) const {
        return 10 * std::log10(PartialPower(centre, f) + 1e-12);
    }

    // Goertzel's power at frequency f in the Hann window centred on a sample.
    double PartialPower(long centre, double f) const {
        const std::size_t first =
            static_cast<std::size_t>(centre - static_cast<long>(kRiseWindow / 2)) - HistoryStart;
        const double coeff = 2 * std::cos(2 * std::numbers::pi * f / Rate);
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < kRiseWindow; ++i) {
            const double s0 = History[first + i] * Hann[i] + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - coeff * s1 * s2;
    }

    static double Frequency(double pitch) { return 440 * std::pow(2.0, (pitch - 69) / 12); }

    void EndRun(std::vector<HeardNote>& out) {
        Decide(out, true);
        Run.clear();
        Other.clear();
        Levels.clear();
        Decided = Learnt = Wrong = false;
        Hold = kStableFrames;
    }

    int Rate;
    double Low, High;
    aubio_pitch_t* Pitch;
    fvec_t* In;
    fvec_t* PitchOut;
    std::vector<double> Hann;
    std::size_t Filled = 0;     // samples of the hop in In
    std::size_t Frames = 0;     // samples analysed
    std::vector<float> History; // the last samples, the first of them HistoryStart
    std::size_t HistoryStart = 0;
    std::vector<ExpectedPitch> Expecting; // in time order
    const ExpectedPitch* Told = nullptr;  // the expected note last told
    std::vector<double> Run, Other, Levels;
    double Tuning = 0;
    std::vector<double> Tunings; // of the last notes
    double Held = 0, RunStart = 0, OtherStart = 0, LastStart = -1, LastPitch = 0;
    bool Decided = false, Learnt = false; // the run told as a note; its tuning learnt
    bool Wrong = false;                   // the run took over as a wrong note: it is told at once
    bool Gliding = false;                 // the other pitch slid on from the one before it
    int Unheard = 0;
    int Hold = kStableFrames; // frames a run holds before it is a note, expected or not
};

SoundListener::SoundListener(int sampleRate, SoundListenerRange range)
    : a_(std::make_unique<Analysis>(sampleRate, range)) {}

SoundListener::~SoundListener() = default;

void SoundListener::Expect(std::vector<ExpectedPitch> notes) {
    std::stable_sort(
        notes.begin(), notes.end(),
        [](const ExpectedPitch& a, const ExpectedPitch& b) { return a.Time < b.Time; });
    a_->Expecting = std::move(notes);
    a_->Told = nullptr;
}

std::vector<HeardNote> SoundListener::Feed(const float* samples, std::size_t count) {
    std::vector<HeardNote> out;
    for (std::size_t i = 0; i < count; ++i) {
        a_->In->data[a_->Filled++] = samples[i];
        a_->History.push_back(samples[i]);
        if (a_->Filled == kHop) {
            a_->Frame(out);
            a_->Filled = 0;
        }
        if (a_->History.size() >= 2 * kKeptSamples) {
            a_->History.erase(a_->History.begin(), a_->History.end() - kKeptSamples);
            a_->HistoryStart += kKeptSamples;
        }
    }
    return out;
}

std::vector<HeardNote> SoundListener::Finish() {
    std::vector<float> tail(kPitchWindow, 0.0F);
    std::vector<HeardNote> out = Feed(tail.data(), tail.size());
    a_->EndRun(out);
    return out;
}

double SoundListener::Seconds() const {
    return static_cast<double>(a_->Frames + a_->Filled) / a_->Rate;
}

std::vector<HeardNote> HearNotes(const std::vector<float>& samples, int sampleRate,
                                 SoundListenerRange range, std::vector<ExpectedPitch> expected) {
    SoundListener listener(sampleRate, range);
    listener.Expect(std::move(expected));
    std::vector<HeardNote> notes = listener.Feed(samples.data(), samples.size());
    for (const HeardNote& n : listener.Finish())
        notes.push_back(n);
    // A note heard again better replaces the one before it.
    std::vector<HeardNote> kept;
    for (HeardNote& n : notes) {
        if (n.Revises && !kept.empty())
            kept.pop_back();
        n.Revises = false;
        kept.push_back(n);
    }
    return kept;
}

} // namespace orvanel
