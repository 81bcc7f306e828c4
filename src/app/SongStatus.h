#pragma once
// The status line after "Go !": what the song file holds, and which keys were left out when
// the circle stopped early.

#include "generator/SongAssembly.h"

#include <QString>
#include <vector>

namespace orvanel {

QString SongStatusText(const std::vector<int>& tonicsAsked, const GenerationResult& song,
                       int choruses);

} // namespace orvanel
