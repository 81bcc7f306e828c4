#pragma once
// What the fuzz targets and their seed writer share: a private folder for each fuzzing
// process, files written into it, and the small framing that splits one input into fields.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace orvanel::fuzz {

using Input = std::span<const std::uint8_t>;

// A folder of this process's own, removed when the process ends normally.
inline const std::filesystem::path& PrivateFolder() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::filesystem::path* folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvanel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        auto* path = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        });
        return path;
    }();
    return *folder;
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view AsText(Input input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// Fields of an input: each a 16-bit little-endian length and that many bytes; numbers are
// fields too. A field cut short by the input's end holds what is left; after the end every
// field is empty.
class Fields {
public:
    explicit Fields(Input input) : rest_(input) {}

    std::vector<std::uint8_t> Bytes() {
        if (rest_.size() < 2) {
            rest_ = {};
            return {};
        }
        std::size_t length = rest_[0] | (rest_[1] << 8);
        rest_ = rest_.subspan(2);
        length = std::min(length, rest_.size());
        std::vector<std::uint8_t> out(rest_.begin(), rest_.begin() + length);
        rest_ = rest_.subspan(length);
        return out;
    }
    std::string Text() {
        auto bytes = Bytes();
        return {bytes.begin(), bytes.end()};
    }
    // The field's first bytes as a little-endian signed number; 0 when empty.
    std::int32_t Number() {
        auto bytes = Bytes();
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
            value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
        if (bytes.size() == 1)
            return static_cast<std::int8_t>(value);
        if (bytes.size() == 2)
            return static_cast<std::int16_t>(value);
        return static_cast<std::int32_t>(value);
    }

private:
    Input rest_;
};

// The writer of Fields, for seeds.
class FieldWriter {
public:
    FieldWriter& Bytes(std::string_view bytes) {
        out_.push_back(static_cast<char>(bytes.size() & 0xFF));
        out_.push_back(static_cast<char>((bytes.size() >> 8) & 0xFF));
        out_.append(bytes);
        return *this;
    }
    FieldWriter& Bytes(const std::vector<std::uint8_t>& bytes) {
        return Bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    FieldWriter& Number(std::int32_t value) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes.push_back(
                static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
        return Bytes(bytes);
    }
    const std::string& Result() const { return out_; }

private:
    std::string out_;
};

} // namespace orvanel::fuzz
