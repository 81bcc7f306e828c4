/*
 * Keeps a take on disk, either as heard notes or as mono samples. The path comes from TakesFolder
 * and then TakeFile, and goes to WriteMidiTake or WriteSoundTake, which make the folder before
 * they write. On the MIDI side the notes first pass through TakeAsPerformance, which puts them on
 * a fixed tick grid. TakeFile picks a free name but creates nothing, so the name is taken only
 * once a write has happened.
 */
#include "listening/TakeRecording.h"

#include "export/MidiFile.h"
#include "listening/ListeningError.h"

#include <algorithm>
#include <cmath>
#include <sndfile.h>

namespace orvanel {
namespace {

// Quarter notes per minute of the take's file: 1200 ticks a second.
constexpr int kTakeTempo = 600;
// Dividing by 60.0 keeps the arithmetic in floating point, so a tempo that is not a multiple of 60
// would still convert exactly.
constexpr double kTicksPerSecond = kTakeTempo / 60.0 * kMidiTicksPerQuarter;
constexpr double kLongestNote = 0.25;

// A time before the performance's start is moved to tick 0; 0.5 seconds gives tick 600.
std::int32_t TickOf(double seconds) {
    return static_cast<std::int32_t>(std::lround(std::max(0.0, seconds) * kTicksPerSecond));
}

void MakeFolder(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        throw ListeningError("cannot make the folder " + file.parent_path().string() + ": " +
                             error.message());
}

PerformanceEvent Event(std::int32_t tick, PerformanceTrack track, PerformanceKind kind,
                       int velocity, int value) {
    PerformanceEvent e;
    e.Tick = tick;
    e.Track = track;
    e.Kind = kind;
    e.Channel = kMelodyChannel;
    e.Velocity = static_cast<std::uint16_t>(velocity);
    e.Value = static_cast<std::int16_t>(value);
    return e;
}

} // namespace

std::filesystem::path TakesFolder(const std::filesystem::path& logFile) {
    return logFile.parent_path() / (logFile.stem().string() + "-takes");
}

std::filesystem::path TakeFile(const std::filesystem::path& folder, const std::string& playedAt,
                               const std::string& extension) {
    std::string stem = playedAt;
    std::replace(stem.begin(), stem.end(), ':', '-'); // not allowed in Windows names
    std::filesystem::path file = folder / (stem + extension);
    // The first clash gives " (2)", the next " (3)", until a name is free.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (stem + " (" + std::to_string(n) + ")" + extension);
    return file;
}

Performance TakeAsPerformance(const std::vector<HeardNote>& notes) {
    Performance p;
    p.Events.push_back(
        Event(0, PerformanceTrack::Conductor, PerformanceKind::Tempo, 0, kTakeTempo));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const HeardNote& n = notes[i];
        // The last note has no successor, so its n.Time + 1 loses to the quarter second. Notes are
        // expected in time order, since only the next entry is looked at.
        const double end =
            std::min(n.Time + kLongestNote, i + 1 < notes.size() ? notes[i + 1].Time : n.Time + 1);
        const auto key = static_cast<int>(std::clamp<long>(std::lround(n.Pitch), 0, 127));
        const auto velocity = static_cast<int>(std::clamp<long>(std::lround(n.Level), 1, 127));
        p.Events.push_back(Event(TickOf(n.Time), PerformanceTrack::Melody, PerformanceKind::NoteOn,
                                 velocity, key));
        // At least one tick long, so two notes heard at the same moment still each end after they
        // begin.
        p.Events.push_back(Event(std::max(TickOf(end), TickOf(n.Time) + 1),
                                 PerformanceTrack::Melody, PerformanceKind::NoteOff, 0, key));
    }
    // Events on one tick follow the order of the PerformanceKind enumerators, which therefore
    // decides whether a note ends before the next begins there.
    std::stable_sort(p.Events.begin(), p.Events.end(), [](const auto& a, const auto& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Kind < b.Kind;
    });
    // The tempo event is always present, so back() is valid even without notes and the end is then
    // tick 0.
    p.EndTick = p.Events.back().Tick;
    return p;
}

void WriteMidiTake(const std::filesystem::path& file, const std::vector<HeardNote>& notes) {
    MakeFolder(file);
    try {
        WriteMidiFile(file, TakeAsPerformance(notes), "Take");
    } catch (const std::exception& e) {
        throw ListeningError(e.what());
    }
}

void WriteSoundTake(const std::filesystem::path& file, const std::vector<float>& samples,
                    int sampleRate) {
    MakeFolder(file);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!out)
        throw ListeningError("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    const sf_count_t written =
        sf_write_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closed before the count is checked, so the handle is released even when the short write
    // throws.
    sf_close(out);
    if (written != static_cast<sf_count_t>(samples.size()))
        throw ListeningError("cannot write " + file.string() + ": the disk may be full");
}

} // namespace orvanel
