#pragma once
// A preview that plays in real time on a machine without a sound card. ALSA's null device takes
// the sound as fast as it is made (minutes of music in seconds); here ALSA writes the sound into
// a pipe that is drained at the pace a sound card plays, so the preview's clock keeps real time,
// as what listens to the preview needs.

#include <QByteArray>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvanel::test {

class RealTimeOutput {
public:
    // While it lives, ALSA's default output plays at that pace (16-bit stereo, as FluidSynth
    // writes it).
    explicit RealTimeOutput(int sampleRate = 44100) : bytesPerSecond_(sampleRate * 4) {
        const std::string pipe = folder_.filePath("sound").toStdString();
        const std::string config = folder_.filePath("asound.conf").toStdString();
        if (mkfifo(pipe.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the pipe " + pipe);
        FILE* f = std::fopen(config.c_str(), "w");
        if (!f)
            throw std::runtime_error("cannot write " + config);
        std::fprintf(f,
                     "pcm.!default { type file slave { pcm { type null } } file \"%s\" "
                     "format \"raw\" }\n",
                     pipe.c_str());
        std::fclose(f);
        // Opened both ways, it never blocks nor ends when ALSA closes its side.
        fd_ = open(pipe.c_str(), O_RDWR);
        if (fd_ < 0)
            throw std::runtime_error("cannot open the pipe " + pipe);
        fcntl(fd_, F_SETPIPE_SZ, 4096); // a few milliseconds ahead at most
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        old_ = qgetenv("ALSA_CONFIG_PATH");
        qputenv("ALSA_CONFIG_PATH", QByteArray::fromStdString(config));
        drain_ = std::thread([this] { Drain(); });
    }
    ~RealTimeOutput() {
        stop_ = true;
        drain_.join();
        close(fd_);
        qputenv("ALSA_CONFIG_PATH", old_);
    }
    RealTimeOutput(const RealTimeOutput&) = delete;
    RealTimeOutput& operator=(const RealTimeOutput&) = delete;

private:
    void Drain() {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        double taken = 0;
        std::vector<char> buffer(1 << 16);
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const double due =
                std::chrono::duration<double>(Clock::now() - start).count() * bytesPerSecond_;
            // Silence while nothing plays is not caught up later.
            const auto want = static_cast<std::size_t>(std::min<double>(due - taken, 16384));
            const ssize_t got = read(fd_, buffer.data(), std::min(want, buffer.size()));
            taken = got > 0 ? taken + static_cast<double>(got) : due;
        }
    }

    QTemporaryDir folder_;
    int bytesPerSecond_;
    int fd_ = -1;
    QByteArray old_;
    std::atomic<bool> stop_{false};
    std::thread drain_;
};

} // namespace orvanel::test
