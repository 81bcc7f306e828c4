#include "listening/SoundListener.h"

#include "listening/KeyFigures.h"

#include <algorithm>
#include <aubio/aubio.h>
#include <cmath>

namespace orvanel {

namespace {

constexpr uint_t kHop = 128; // 2.9 ms at 44.1 kHz
constexpr uint_t kOnsetWindow = 1024;
constexpr uint_t kPitchWindow = 1024; // 23 ms: two periods of notes down to 86 Hz at 44.1 kHz
constexpr int kStableFrames = 9;      // a pitch held this long (26 ms) is a note
constexpr double kSamePitch = 0.6;    // semitones within which frames hold one pitch
constexpr double kMinConfidence = 0.7;
constexpr double kSilenceDb = -60;
constexpr double kMinNoteGap = 0.05; // seconds: two onsets closer than this are one
// How long after a note starts its pitch first holds the analysis (until the take has taught
// its own lag), how far before that onsets are looked for, and how close to the lag one must
// be.
constexpr double kPitchLatency = 0.06;
constexpr double kOnsetSearch = 0.15;
constexpr std::size_t kLagRuns = 24, kLagRunsNeeded = 4;
constexpr double kLagTolerance = 0.015;
constexpr double kOnsetThreshold = 0.1;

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
          Pitch(new_aubio_pitch("yinfast", kPitchWindow, kHop, rate)),
          Onset(new_aubio_onset("phase", kOnsetWindow, kHop, rate)), In(new_fvec(kHop)),
          PitchOut(new_fvec(1)), OnsetOut(new_fvec(1)) {
        aubio_pitch_set_unit(Pitch, "midi");
        aubio_pitch_set_silence(Pitch, static_cast<smpl_t>(kSilenceDb));
        aubio_onset_set_silence(Onset, static_cast<smpl_t>(kSilenceDb));
        aubio_onset_set_minioi_s(Onset, static_cast<smpl_t>(kMinNoteGap));
        // Sensitive: a soft attack in noise must be found; the pitch decides which of the
        // onsets begin notes.
        aubio_onset_set_threshold(Onset, static_cast<smpl_t>(kOnsetThreshold));
    }
    ~Analysis() {
        del_aubio_pitch(Pitch);
        del_aubio_onset(Onset);
        del_fvec(In);
        del_fvec(PitchOut);
        del_fvec(OnsetOut);
    }

    // One hop of sound analysed; a note decided is added to out. Notes are runs of frames
    // holding one pitch; the onset detector places their start (and splits a run played
    // twice on the same pitch).
    void Frame(std::vector<HeardNote>& out) {
        aubio_onset_do(Onset, In, OnsetOut);
        aubio_pitch_do(Pitch, In, PitchOut);
        Frames += kHop;
        const double end = static_cast<double>(Frames) / Rate; // this frame's end
        const double level = LevelDb(In->data, kHop);
        if (OnsetOut->data[0] > 0) {
            Onsets.push_back({std::max(0.0, static_cast<double>(aubio_onset_get_last_s(Onset)))});
            while (Onsets.size() > 1 && Onsets.front().Time < end - kOnsetSearch - 0.1)
                Onsets.erase(Onsets.begin());
        }
        const double pitch = PitchOut->data[0];
        const bool heard = aubio_pitch_get_confidence(Pitch) >= kMinConfidence && pitch >= Low &&
                           pitch <= High && level > kSilenceDb;
        if (!heard) {
            ++Unheard;
            if (Unheard >= kStableFrames)
                EndRun();
            return;
        }
        Unheard = 0;
        if (!Run.empty() && std::abs(pitch - Held) > kSamePitch) {
            // Another pitch: it must hold before it ends the run.
            if (Other.empty() || std::abs(pitch - Median(Other)) > kSamePitch) {
                Other.clear();
                OtherStart = end;
            }
            Other.push_back(pitch);
            if (static_cast<int>(Other.size()) < kStableFrames)
                return;
            EndRun();
            Run = Other;
            RunStart = OtherStart;
            Other.clear();
        } else {
            // The old pitch between frames of a new one (a transition) keeps the new one's
            // start.
            if (Run.empty())
                RunStart = end;
            Run.push_back(pitch);
        }
        Held = Median(Run);
        Levels.push_back(level);
        if (!Decided && static_cast<int>(Run.size()) >= kStableFrames) {
            // The attack's frames bend the pitch: it is read from the later ones.
            const std::vector<double> settled(Run.begin() + kStableFrames / 2, Run.end());
            out.push_back({StartOf(RunStart), Median(settled), Median(Levels)});
            Decided = true;
        }
    }

    // A run first heard in the frame ending at runEnd began a little earlier, by a lag that
    // depends on the instrument's attack: the lag is learnt as the one most onsets before the
    // recent runs agree on, and the onset nearest it is the note's start.
    double StartOf(double runEnd) {
        std::vector<double> lags;
        for (const FoundOnset& o : Onsets)
            if (o.Time >= runEnd - kOnsetSearch && o.Time <= runEnd && o.Time > LastStart)
                lags.push_back(runEnd - o.Time);
        RecentLags.push_back(lags);
        if (RecentLags.size() > kLagRuns)
            RecentLags.erase(RecentLags.begin());
        const double lag = LearntLag();
        double start = runEnd - lag, nearest = kLagTolerance;
        for (double l : lags)
            if (std::abs(l - lag) <= nearest) {
                nearest = std::abs(l - lag);
                start = runEnd - l;
            }
        start = std::max(start, LastStart + kMinNoteGap);
        LastStart = start;
        return std::max(0.0, start);
    }

    // The lag shared by most recent runs (each run's onsets counted once per lag bin).
    double LearntLag() const {
        if (RecentLags.size() < kLagRunsNeeded)
            return kPitchLatency;
        double best = kPitchLatency;
        int bestCount = 0;
        for (double centre = 0; centre <= kOnsetSearch; centre += 0.0025) {
            int count = 0;
            std::vector<double> near;
            for (const auto& run : RecentLags)
                for (double l : run)
                    if (std::abs(l - centre) <= kLagTolerance / 2) {
                        ++count;
                        near.push_back(l);
                        break;
                    }
            if (count > bestCount) {
                bestCount = count;
                best = Median(near);
            }
        }
        return best;
    }

    void EndRun() {
        Run.clear();
        Other.clear();
        Levels.clear();
        Decided = false;
    }

    int Rate;
    double Low, High;
    aubio_pitch_t* Pitch;
    aubio_onset_t* Onset;
    fvec_t* In;
    fvec_t* PitchOut;
    fvec_t* OnsetOut;
    std::size_t Filled = 0; // samples of the hop in In
    std::size_t Frames = 0; // samples analysed
    std::vector<double> Run, Other, Levels;
    double Held = 0, RunStart = 0, OtherStart = 0, LastStart = -1;
    struct FoundOnset {
        double Time;
    };
    std::vector<FoundOnset> Onsets;              // the recent ones
    std::vector<std::vector<double>> RecentLags; // of the onsets before each recent run
    bool Decided = false;
    int Unheard = 0;
};

SoundListener::SoundListener(int sampleRate, SoundListenerRange range)
    : a_(std::make_unique<Analysis>(sampleRate, range)) {}

SoundListener::~SoundListener() = default;

std::vector<HeardNote> SoundListener::Feed(const float* samples, std::size_t count) {
    std::vector<HeardNote> out;
    for (std::size_t i = 0; i < count; ++i) {
        a_->In->data[a_->Filled++] = samples[i];
        if (a_->Filled == kHop) {
            a_->Frame(out);
            a_->Filled = 0;
        }
    }
    return out;
}

std::vector<HeardNote> SoundListener::Finish() {
    std::vector<float> tail(kPitchWindow, 0.0F);
    return Feed(tail.data(), tail.size());
}

double SoundListener::Seconds() const {
    return static_cast<double>(a_->Frames + a_->Filled) / a_->Rate;
}

std::vector<HeardNote> HearNotes(const std::vector<float>& samples, int sampleRate,
                                 SoundListenerRange range) {
    SoundListener listener(sampleRate, range);
    std::vector<HeardNote> notes = listener.Feed(samples.data(), samples.size());
    for (const HeardNote& n : listener.Finish())
        notes.push_back(n);
    return notes;
}

} // namespace orvanel
