/*
 * Builds the style as one string, fixed bytes with the settings' values put in at their places,
 * and hands the finished string to ReplaceFileBytes, so that the file is replaced from a complete
 * image.
 */
#include "biabfiles/MetronomeStyle.h"

#include "biabfiles/ByteOut.h"
#include "biabfiles/FileBytes.h"

namespace orvanel {

using namespace byteout;

std::string MetronomeStyleBytes(const MetronomeSettings& m) {
    std::string out;
    // The literal bytes below make 90 and the 53 empty pairs, at two bytes each, the other 106:
    // 196 in all.
    out.reserve(kMetronomeStyleSize);
    // Header with the style's name "Scales".
    Bytes(out, {0xD4, 0x30, 0x00, 0x02, 0x02, 0x00, 0x04, 0x06, 0x53, 0x63, 0x61, 0x6C, 0x65, 0x73,
                0x00, 0x48, 0x01, 0x00, 0x01, 0x78, 0x00, 0x01, 0x01, 0x01, 0x00, 0x18, 0x01});
    EmptyPairs(out, 9);
    Bytes(out, {0x00, 0x68, 0x05});
    EmptyPairs(out, 37);
    Bytes(out, {0x00, 0xAB});
    // The landmark style readers look for: eight 100s, ... 00 06, beats + 1.
    out.append(8, '\x64');
    Bytes(out, {0x00});
    out.append(11, '\x01');
    // Four beats are stored as 5, three as 4.
    Bytes(out, {0x3D, 0x01, 0x00, 0x06, m.BeatsPerBar + 1});
    Bytes(out, {0x00, 0xFF, 0x00, 0x5C, 0xD0, 0xE0, 0xB0, 0xB0});
    EmptyPairs(out, 4);
    Bytes(out, {0xD0, 0xE0, 0xD0, 0xD0, 0x01, 0x00, 0x05, 0x01, 0x00, 0x01, m.Timebase});
    // All four velocities are written, even for a bar of three beats.
    Bytes(out, {0x00, 0x05, m.Accents[0], 0x00, 0x47, m.Accents[1]});
    Bytes(out, {0x00, 0x47, m.Accents[2], 0x00, 0x47, m.Accents[3]});
    EmptyPairs(out, 3);
    Bytes(out, {0x00, 0x18});
    return out;
}

void WriteMetronomeStyle(const std::filesystem::path& fileName, const MetronomeSettings& m) {
    ReplaceFileBytes(fileName, MetronomeStyleBytes(m));
}

} // namespace orvanel
