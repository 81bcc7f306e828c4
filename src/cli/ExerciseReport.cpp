/*
 * Prints the closing lines that export and render share, so that both report their files in the
 * same form.
 */
#include "cli/ExerciseReport.h"

#include <iostream>

namespace orvanel::cli {

void PrintWrittenExercise(const std::vector<std::filesystem::path>& files, const Exercise& e,
                          const std::string& keys) {
    // An empty path means an output that was not asked for, so callers can pass all their targets.
    for (const auto& file : files)
        if (!file.empty())
            std::cout << "wrote " << file.string() << "\n";
    std::cout << e.Title << ": " << e.Song.Bars << " bars, " << e.Song.Notes << " notes\n";
    if (!keys.empty())
        std::cout << keys << "\n";
}

} // namespace orvanel::cli
