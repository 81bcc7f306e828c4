/*
 * Copies each listened key's figures into a practice-log row, in the order given, with the key's
 * name turned into a tonic by TonicFromName.
 */
#include "listening/LogFigures.h"

#include "music/Pitch.h"

namespace orvanel {

std::vector<KeyPlayFigures> LogFigures(const std::vector<KeyFigures>& keys) {
    std::vector<KeyPlayFigures> out;
    for (const KeyFigures& k : keys)
        if (const auto tonic = TonicFromName(k.Key))
            out.push_back({*tonic, k.Chorus, k.Tempo, k.Notes, k.Right, k.MedianOffsetMs,
                           k.TimingSpreadMs, k.DriftMs});
    return out;
}

} // namespace orvanel
