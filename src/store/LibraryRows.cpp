/*
 * Turns figure blobs into signed distances and back, one byte for each distance.
 */
#include "store/LibraryRows.h"

namespace orvanel {

std::vector<int> FigureDistances(const Bytes& figure) {
    std::vector<int> out;
    out.reserve(figure.size());
    for (std::uint8_t b : figure)
        out.push_back(static_cast<std::int8_t>(b));
    return out;
}

Bytes FigureBytes(const std::vector<int>& distances) {
    Bytes out;
    out.reserve(distances.size());
    // -3 is stored as 0xFD and reads back as -3.
    for (int d : distances)
        out.push_back(static_cast<std::uint8_t>(d & 0xFF));
    return out;
}

} // namespace orvanel
