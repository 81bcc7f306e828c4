#include "audio/AudioRender.h"

#include "audio/PerformanceCursor.h"
#include "audio/Synth.h"

#include <sndfile.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

constexpr int kBlockFrames = 4096;

class SoundFile {
public:
    SoundFile(const std::filesystem::path& path, AudioFileFormat format) {
        SF_INFO info{};
        info.samplerate = kSampleRate;
        info.channels = 2;
        info.format =
            (format == AudioFileFormat::Flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
        file_ = sf_open(path.string().c_str(), SFM_WRITE, &info);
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
            throw std::runtime_error(std::string("cannot write the sound file: ") +
                                     sf_strerror(file_));
    }
    void Close() {
        if (sf_close(std::exchange(file_, nullptr)) != 0)
            throw std::runtime_error("cannot finish the sound file");
    }

private:
    SNDFILE* file_ = nullptr;
};

} // namespace

void CheckRenderAvailable() {}

void RenderPerformance(const Performance& performance, const std::filesystem::path& soundFont,
                       const std::filesystem::path& file, AudioFileFormat format) {
    Synth synth(soundFont);
    PerformanceCursor cursor(performance, synth);
    const std::filesystem::path partial = file.string() + ".partial";
    try {
        SoundFile out(partial, format);
        std::vector<float> left(kBlockFrames), right(kBlockFrames), both(2 * kBlockFrames);
        while (const int frames = cursor.Render(kBlockFrames, left.data(), right.data())) {
            for (int i = 0; i < frames; ++i) {
                both[2 * i] = left[i];
                both[2 * i + 1] = right[i];
            }
            out.Write(both.data(), frames);
        }
        out.Close();
        std::filesystem::rename(partial, file);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        throw;
    }
}

} // namespace orvanel
