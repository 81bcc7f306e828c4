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

// The style record after the tempo: 0x42, a length n (5..12), then n characters that end
// in ".STY". Nothing when the data holds none; a candidate cut by the end of the data is a
// damaged file.
std::optional<std::string> FindStyleRecord(std::string_view bytes, std::size_t from) {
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
            return std::string(name);
    }
    return std::nullopt;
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
        else if (auto found = FindStyleRecord(bytes, c.Pos()))
            StyleFile = *found;
    } catch (const EndOfData&) {
        Valid = false;
    }
}

} // namespace orvanel
