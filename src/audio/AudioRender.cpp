#include "audio/AudioRender.h"

#include "audio/PerformanceCursor.h"
#include "audio/Synth.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <sndfile.h>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

namespace fs = std::filesystem;

constexpr int kBlockFrames = 4096;
// How long the second synthesiser plays before its sound is kept: enough for the releases of
// the notes it never played, and their reverberation, to die away.
constexpr std::int64_t kLeadInFrames = 4 * kSampleRate;
// Shorter performances are not worth a second synthesiser.
constexpr std::int64_t kShortestSplit = 4 * kLeadInFrames;
constexpr std::int64_t kToTheEnd = std::numeric_limits<std::int64_t>::max();

class SoundFile {
public:
    // A new file of the format, or one to read.
    SoundFile(const fs::path& path, int format, int mode = SFM_WRITE) {
        SF_INFO info{};
        info.samplerate = kSampleRate;
        info.channels = 2;
        info.format = mode == SFM_READ ? 0 : format | SF_FORMAT_PCM_16;
        file_ = sf_open(path.string().c_str(), mode, &info);
        if (!file_)
            throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    ~SoundFile() {
        if (file_)
            sf_close(file_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    void Write(const float* interleaved, int frames) {
        if (sf_writef_float(file_, interleaved, frames) != frames)
            throw WriteFailure();
    }
    // The samples of another file, as they are.
    void Append(SoundFile& from) {
        std::vector<short> samples(2 * kBlockFrames);
        while (const sf_count_t frames = sf_readf_short(from.file_, samples.data(), kBlockFrames))
            if (sf_writef_short(file_, samples.data(), frames) != frames)
                throw WriteFailure();
    }
    void Close() {
        if (sf_close(std::exchange(file_, nullptr)) != 0)
            throw std::runtime_error("cannot finish the sound file");
    }

private:
    std::runtime_error WriteFailure() const {
        return std::runtime_error(std::string("cannot write the sound file: ") +
                                  sf_strerror(file_));
    }
    SNDFILE* file_ = nullptr;
};

int FormatOf(AudioFileFormat format) {
    return format == AudioFileFormat::Flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV;
}

// Renders from the cursor's frame `at` up to `until` (or the end) and keeps what lies from
// `keepFrom` on.
void Pour(PerformanceCursor& cursor, std::int64_t at, std::int64_t keepFrom, std::int64_t until,
          SoundFile& out) {
    std::vector<float> left(kBlockFrames), right(kBlockFrames), both(2 * kBlockFrames);
    while (at < until) {
        const int frames =
            cursor.Render(static_cast<int>(std::min<std::int64_t>(kBlockFrames, until - at)),
                          left.data(), right.data());
        if (frames == 0)
            break;
        const int skip = static_cast<int>(std::clamp<std::int64_t>(keepFrom - at, 0, frames));
        for (int i = skip; i < frames; ++i) {
            both[2 * (i - skip)] = left[i];
            both[2 * (i - skip) + 1] = right[i];
        }
        if (frames > skip)
            out.Write(both.data(), frames - skip);
        at += frames;
    }
}

// Where the second synthesiser takes over: it starts without a sound at a quiet tick and its
// sound is kept from the join on, a lead-in later.
struct Split {
    long Tick = 0;
    std::int64_t Join = 0;
};

// The first tick at which the performance has lasted `frames`.
long TickAtFrame(const Performance& p, std::int64_t frames) {
    long low = 0, high = p.EndTick;
    while (low < high) {
        const long middle = low + (high - low) / 2;
        if (FrameAt(p, middle) < frames)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Both synthesisers render about as much: the first up to the join, the second from its
// quiet tick to the end.
std::optional<Split> SplitOf(const Performance& p) {
    const std::int64_t total = FrameAt(p, p.EndTick);
    if (total < kShortestSplit)
        return std::nullopt;
    const std::optional<long> tick = QuietTickNear(p, TickAtFrame(p, (total - kLeadInFrames) / 2));
    if (!tick)
        return std::nullopt;
    const std::int64_t join = FrameAt(p, *tick) + kLeadInFrames;
    if (join >= total)
        return std::nullopt;
    return Split{*tick, join};
}

void RenderWhole(const Performance& performance, const fs::path& soundFont, SoundFile& out) {
    Synth synth(soundFont, true);
    PerformanceCursor cursor(performance, synth);
    Pour(cursor, 0, 0, kToTheEnd, out);
}

// The two halves side by side. The second is held in a file of the same format beside the
// first, so that its samples are rounded alike, and appended to it sample for sample.
void RenderSplit(const Performance& performance, const fs::path& soundFont, const Split& split,
                 int format, SoundFile& out, const fs::path& secondPath) {
    std::exception_ptr failure;
    std::jthread second([&] {
        try {
            Synth synth(soundFont, true);
            PerformanceCursor cursor(performance, synth);
            SoundFile half(secondPath, format);
            Pour(cursor, cursor.SkipTo(split.Tick), split.Join, kToTheEnd, half);
            half.Close();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    {
        Synth synth(soundFont, true);
        PerformanceCursor cursor(performance, synth);
        Pour(cursor, 0, 0, split.Join, out);
    }
    second.join();
    if (failure)
        std::rethrow_exception(failure);
    SoundFile half(secondPath, format, SFM_READ);
    out.Append(half);
}

} // namespace

std::optional<long> QuietTickNear(const Performance& p, long near) {
    std::optional<long> best;
    const auto consider = [&](long tick) {
        if (tick > 0 && tick < p.EndTick &&
            (!best || std::labs(tick - near) < std::labs(*best - near)))
            best = tick;
    };
    const std::vector<PerformanceEvent>& events = p.Events;
    long held = 0;
    for (std::size_t i = 0; i < events.size();) {
        const long tick = events[i].Tick;
        // A tick's note ends come before its starts.
        for (; i < events.size() && events[i].Tick == tick &&
               events[i].Kind != PerformanceKind::NoteOn;
             ++i)
            held -= events[i].Kind == PerformanceKind::NoteOff;
        if (held <= 0)
            consider(tick);
        for (; i < events.size() && events[i].Tick == tick; ++i)
            held += events[i].Kind == PerformanceKind::NoteOn;
        // Nothing sounds until the next event either.
        const long next = i < events.size() ? events[i].Tick : p.EndTick;
        if (held <= 0 && next > tick)
            consider(std::clamp(near, tick + 1, next));
    }
    return best;
}

void CheckRenderAvailable() {}

void RenderPerformance(const Performance& performance, const fs::path& soundFont,
                       const fs::path& file, AudioFileFormat format, int sides) {
    const fs::path partial = file.string() + ".partial";
    const fs::path second = file.string() + ".partial2";
    try {
        SoundFile out(partial, FormatOf(format));
        const std::optional<Split> split = sides > 1 ? SplitOf(performance) : std::nullopt;
        if (split)
            RenderSplit(performance, soundFont, *split, FormatOf(format), out, second);
        else
            RenderWhole(performance, soundFont, out);
        out.Close();
        std::filesystem::remove(second);
        std::filesystem::rename(partial, file);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        std::filesystem::remove(second, ec);
        throw;
    }
}

} // namespace orvanel
