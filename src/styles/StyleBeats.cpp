#include "styles/StyleBeats.h"

#include "styles/RawFile.h"

#include <array>

namespace orvanel {

namespace {

constexpr std::uint8_t kRunByte = 0x64;
constexpr int kRunLength = 8;
constexpr std::int64_t kGapAfterRun = 13;
constexpr std::uint16_t kShortForm = 0x0600;
constexpr std::int64_t kLongFormGap = 4;

// Reading ends the scan: every reader call answers false past the end, before the start or on
// a read error, so the scan stops with the result found so far.
class StyleReader {
public:
    explicit StyleReader(const std::filesystem::path& file)
        : file_(file, styles_detail::RawFile::Mode::Read, "style file"), size_(file_.Size()) {}

    std::int64_t Size() const { return size_; }
    std::int64_t Position() const { return pos_; }

    bool Skip(std::int64_t count) {
        if (pos_ + count < 0)
            return false;
        pos_ += count;
        return true;
    }

    // Steps over 4-byte blocks, each starting below limit, until one is all run bytes: true
    // with the position just after it; false when no such block starts below limit.
    bool SkipToRunBlock(std::int64_t limit) {
        while (pos_ < limit) {
            if (!Ensure(4))
                return false;
            const std::uint8_t* p = buf_.data() + (pos_ - bufStart_);
            std::int64_t available = bufStart_ + bufLen_ - pos_;
            for (; available >= 4 && pos_ < limit; available -= 4, p += 4) {
                pos_ += 4;
                if (p[0] == kRunByte && p[1] == kRunByte && p[2] == kRunByte && p[3] == kRunByte)
                    return true;
            }
        }
        return false;
    }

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
    // At least count bytes from the position in the buffer; false when the file has fewer.
    bool Ensure(std::int64_t count) {
        if (pos_ >= bufStart_ && pos_ + count <= bufStart_ + bufLen_)
            return true;
        return Fill() && bufLen_ >= count;
    }

    bool Fill() {
        if (pos_ >= size_)
            return false;
        bufStart_ = pos_;
        bufLen_ = static_cast<std::int64_t>(file_.ReadAt(pos_, buf_.data(), buf_.size()));
        return bufLen_ > 0;
    }

    styles_detail::RawFile file_;
    std::int64_t size_;
    std::array<std::uint8_t, 16384> buf_{};
    std::int64_t bufStart_ = 0;
    std::int64_t bufLen_ = 0;
    std::int64_t pos_ = 0;
};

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
    std::int64_t last = -1;
    const std::int64_t limit = in.Size() - 4;
    while (in.Position() < limit) {
        if (in.Position() <= last)
            break; // no progress
        if (!in.SkipToRunBlock(limit))
            break;
        last = in.Position() - 4;
        int length = 0;
        if (!MeasureRun(in, length))
            break;
        if (length == kRunLength) {
            ReadBeatsAfterRun(in, result);
            break;
        }
    }
    return result;
}

} // namespace orvanel
