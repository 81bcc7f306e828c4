#pragma once
// Summary of a Band-in-a-Box song file: its format byte, title, key, tempo and style file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvanel {

// Key names of the song file's key byte (byte value = index + 1).
inline constexpr int kKeyCount = 34;
inline constexpr std::array<std::string_view, kKeyCount> KeyNames = {
    "C",  "Db",  "D",  "Eb",  "E",  "F",   "Gb",  "G",   "Ab",  "A",  "Bb", "B",
    "C#", "D#",  "F#", "G#",  "A#", "Cm",  "Dbm", "Dm",  "Ebm", "Em", "Fm", "Gbm",
    "Gm", "Abm", "Am", "Bbm", "Bm", "C#m", "D#m", "F#m", "G#m", "A#m"};

class TBiabFile {
public:
    std::uint8_t FormatByte = 0;
    std::string Title;
    std::string KeyName; // empty when the key byte is outside 1..34
    std::int32_t Tempo = 0;
    std::string StyleFile;
    // The head of a non-empty file was read without running out of data: true for the songs
    // other programs write too.
    bool Valid = false;
    // Valid, and laid out as this program writes songs: the melody block whole, ending where
    // its offset and event count say, its times never going back. A song torn from two
    // writers, cut or padded is still Valid but not this.
    bool OwnLayout = false;

    // Reads the summary of the file; a missing file clears the fields (Valid false).
    // A file that exists but cannot be opened throws.
    void ReadSong(const std::filesystem::path& fileName);

    // Reads the summary from the song file's bytes. Never throws: a short or damaged head
    // leaves Valid (and OwnLayout) false and keeps the fields read so far.
    void ReadSongBytes(std::string_view bytes);
};

} // namespace orvanel
