#include "styles/StyleBeats.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace orvanel {

namespace {

constexpr std::uint8_t kRunByte = 0x64;
constexpr int kRunLength = 8;
constexpr long kGapAfterRun = 13;
constexpr std::uint16_t kShortForm = 0x0600;
constexpr long kLongFormGap = 4;

// Reading ends the scan: every reader call answers false past the end, before the start or on
// a read error, so the scan stops with the result found so far.
class StyleReader {
public:
    explicit StyleReader(const std::filesystem::path& file) : file_(std::fopen(file.c_str(), "rb")) {
        if (!file_)
            throw std::system_error(errno, std::generic_category(),
                                    "cannot open style file '" + file.string() + "'");
        std::setvbuf(file_.get(), nullptr, _IONBF, 0); // the reader has its own buffer
        if (std::fseek(file_.get(), 0, SEEK_END) == 0)
            size_ = std::ftell(file_.get());
        if (size_ < 0)
            size_ = 0;
    }

    long Size() const { return size_; }
    long Position() const { return pos_; }

    bool Seek(long pos) {
        if (pos < 0)
            return false;
        pos_ = pos;
        return true;
    }
    bool Skip(long count) { return Seek(pos_ + count); }

    bool ReadByte(std::uint8_t& b) {
        if (pos_ < bufStart_ || pos_ >= bufStart_ + bufLen_) {
            if (!Fill())
                return false;
        }
        b = buf_[static_cast<std::size_t>(pos_ - bufStart_)];
        ++pos_;
        return true;
    }

private:
    bool Fill() {
        if (pos_ >= size_ || std::fseek(file_.get(), pos_, SEEK_SET) != 0)
            return false;
        std::size_t got = std::fread(buf_.data(), 1, buf_.size(), file_.get());
        bufStart_ = pos_;
        bufLen_ = static_cast<long>(got);
        return got > 0;
    }

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::array<std::uint8_t, 16384> buf_{};
    long bufStart_ = 0;
    long bufLen_ = 0;
    long pos_ = 0;
    long size_ = 0;
};

bool ReadRunOfFour(StyleReader& in, bool& allRun) {
    allRun = true;
    for (int i = 0; i < 4; ++i) {
        std::uint8_t b;
        if (!in.ReadByte(b))
            return false;
        allRun = allRun && b == kRunByte;
    }
    return true;
}

// Steps back before a block of four run bytes, finds where the run begins and measures it;
// false when the file ends (or the start is passed) before the run's end is known.
bool MeasureRun(StyleReader& in, int& length) {
    if (!in.Skip(-8))
        return false;
    std::uint8_t b = 0;
    do {
        if (!in.ReadByte(b))
            return false;
    } while (b != kRunByte);
    length = 0;
    do {
        if (!in.ReadByte(b))
            return false;
        ++length;
    } while (b == kRunByte);
    return true;
}

// Reads the beats byte that follows a found run; false when the file ends first.
bool ReadBeatsAfterRun(StyleReader& in, std::uint8_t& beats) {
    std::uint8_t lo, hi, b;
    if (!in.Skip(kGapAfterRun) || !in.ReadByte(lo) || !in.ReadByte(hi))
        return false;
    const auto w = static_cast<std::uint16_t>(lo | (hi << 8));
    if (w != kShortForm && !in.Skip(kLongFormGap))
        return false;
    if (!in.ReadByte(b))
        return false;
    beats = static_cast<std::uint8_t>(b - 1);
    return true;
}

} // namespace

std::uint8_t ReadStyleBeats(const std::filesystem::path& file) {
    StyleReader in(file);
    std::uint8_t result = 4;
    long last = -1;
    bool found = false;
    while (!found && in.Position() < in.Size() - 4) {
        if (in.Position() <= last)
            break; // no progress
        last = in.Position();
        bool allRun = false;
        if (!ReadRunOfFour(in, allRun))
            break;
        if (!allRun)
            continue;
        int length = 0;
        if (!MeasureRun(in, length))
            break;
        if (length == kRunLength) {
            found = true;
            ReadBeatsAfterRun(in, result);
        }
    }
    return result;
}

} // namespace orvanel
