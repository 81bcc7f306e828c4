#include "biabfiles/BiabFile.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace orvanel {

namespace {

// Song files that name one of the built-in styles by number (2..24) instead of a file.
constexpr std::array<std::string_view, 23> kBuiltInStyles = {
    "zzcoun12", "zzcountry", "zzbossa",  "zzethnic", "zzblushf",  "zzblustr", "zzwaltz", "zzpopbal",
    "zzshfrok", "zzlitrok",  "zzmedrok", "zzhevrok", "zzmiamyip", "zzlillyp", "zzfunk",  "zzjazwal",
    "zzrhumba", "zzchacha",  "zzbouncy", "zzirish",  "zzpbal12",  "zzolctry", "zzreggae"};

struct EndOfData {};

class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    std::uint8_t Byte() {
        if (pos_ >= bytes_.size())
            throw EndOfData{};
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::string Text(std::size_t length) {
        if (length > bytes_.size() - pos_)
            throw EndOfData{};
        std::string s(bytes_.substr(pos_, length));
        pos_ += length;
        return s;
    }
    std::size_t Pos() const { return pos_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

struct StyleRecord {
    std::string Name;
    std::size_t End = 0; // offset after the name
};

// The style record after the tempo: 0x42, a length n (5..12), then n characters that end
// in ".STY". Nothing when the data holds none; a candidate cut by the end of the data is a
// damaged file.
std::optional<StyleRecord> FindStyleRecord(std::string_view bytes, std::size_t from) {
    for (std::size_t b = bytes.find('\x42', from); b != std::string_view::npos;
         b = bytes.find('\x42', b + 1)) {
        if (b + 1 >= bytes.size())
            throw EndOfData{};
        const std::size_t n = static_cast<std::uint8_t>(bytes[b + 1]);
        if (n <= 4 || n >= 13)
            continue;
        if (b + 2 + n > bytes.size())
            throw EndOfData{};
        const std::string_view name = bytes.substr(b + 2, n);
        if (name.substr(n - 4) == ".STY")
            return StyleRecord{std::string(name), b + 2 + n};
    }
    return std::nullopt;
}

unsigned Le16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

// The event count (N + 1) that follows the style record in songs of our layout: filler bytes
// after short names, 00, then FF 00 0D. Nothing in files laid out otherwise.
std::optional<unsigned> HeadEventCount(std::string_view bytes, std::size_t nameEnd,
                                       std::size_t nameLength) {
    std::string filler;
    if (nameLength < 11)
        filler = {'\0', static_cast<char>(11 - nameLength), '\xF9'};
    else if (nameLength == 11)
        filler = "\xF9";
    filler += std::string("\0\xFF\0\x0D", 4);
    if (bytes.substr(nameEnd, filler.size()) != filler ||
        nameEnd + filler.size() + 2 > bytes.size())
        return std::nullopt;
    return Le16(bytes, nameEnd + filler.size());
}

// The melody block runs from the offset P stored at the end to the end of the file: start
// time, 12 bytes per event (the last ends in FF 01 0F), eight zeros, P and N + 1. A file
// torn from two songs, cut short or padded breaks one of these.
bool MelodyBlockIsWhole(std::string_view bytes, std::optional<unsigned> headCount) {
    if (bytes.size() < 16)
        return false;
    const std::size_t size = bytes.size();
    const std::size_t start = Le16(bytes, size - 4);
    const unsigned count = Le16(bytes, size - 2);
    if (count == 0 || (headCount && *headCount != count))
        return false;
    const std::size_t events = count - 1;
    if (start + (events == 0 ? 16 : 12 * events + 15) != size)
        return false;
    if (bytes.substr(size - 12, 8) != std::string_view("\0\0\0\0\0\0\0\0", 8))
        return false;
    if (events > 0 && bytes.substr(size - 15, 3) != "\xFF\x01\x0F")
        return false;
    long previous = -1;
    for (std::size_t e = 0; e < events; ++e) {
        const std::size_t at = start + 12 * e; // the event's start time, then the event
        const long time = Le16(bytes, at) | static_cast<long>(Le16(bytes, at + 2)) << 16;
        const bool note = static_cast<std::uint8_t>(bytes[at + 4]) == 144;
        if (time < previous || bytes[at + 7] != 0 ||
            bytes.substr(at + 10, 2) != (note ? std::string_view("\0\0", 2) : "\x90\x1B"))
            return false;
        previous = time;
    }
    return true;
}

} // namespace

void TBiabFile::ReadSong(const std::filesystem::path& fileName) {
    if (!std::filesystem::exists(fileName)) {
        *this = TBiabFile{};
        return;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open the song file " + fileName.string());
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ReadSongBytes(bytes);
}

void TBiabFile::ReadSongBytes(std::string_view bytes) {
    *this = TBiabFile{};
    if (bytes.empty())
        return;
    Valid = true;
    Cursor c(bytes);
    std::optional<unsigned> headCount;
    try {
        FormatByte = c.Byte();
        const std::uint8_t titleLength = c.Byte();
        Title = c.Text(titleLength);
        if (titleLength < 60 && c.Byte() == 0)
            c.Byte();
        const std::uint8_t style = c.Byte();
        const std::uint8_t key = c.Byte();
        if (key >= 1 && key <= kKeyCount)
            KeyName = KeyNames[key - 1];
        Tempo = c.Byte();
        if (c.Byte() != 0)
            Tempo += 256;
        if (style >= 2 && style <= 24)
            StyleFile = std::string(kBuiltInStyles[style - 2]) + ".sty";
        else if (auto found = FindStyleRecord(bytes, c.Pos())) {
            StyleFile = found->Name;
            headCount = HeadEventCount(bytes, found->End, found->Name.size());
        }
    } catch (const EndOfData&) {
        Valid = false;
    }
    OwnLayout = Valid && MelodyBlockIsWhole(bytes, headCount);
}

} // namespace orvanel
