#pragma once
// What export and render print once their files are written.

#include "export/ExerciseExport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvanel::cli {

// "wrote FILE" for each file given, the exercise's title, bars and notes, then the keys line
// of a drawn or weakest-first order when there is one (keys not empty).
void PrintWrittenExercise(const std::vector<std::filesystem::path>& files, const Exercise& e,
                          const std::string& keys);

} // namespace orvanel::cli
