#pragma once
// The song a "Go !" asks for, handed to the generator.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvanel {

class TdmDB;

struct GoRequest {
    std::vector<int> Tonics;
    std::int32_t Mode = -1;
    std::int32_t Schema = -1;
    std::int32_t Pattern = -1;
    std::int32_t Instrument = -1;
    bool DownFirst = false;
    bool ChordPerBar = false;
    int Choruses = 3;
    int Tempo = 80;
    int StyleChoice = -1; // 0, 1 built-in metronomes, 2 external style, -1 none chosen
    std::string ExternalStyle;
    std::uint8_t BeatsPerBar = 4;
    int SilenceBars = 0;
    std::string BiabFolder; // with trailing separator
};

// Writes "Orvanel.mgu" into the Band-in-a-Box folder and returns its path. Throws with a
// clear message when the song cannot be made or written.
std::filesystem::path WriteSong(TdmDB& db, const GoRequest& request);

} // namespace orvanel
