#pragma once
// The options that choose the exercise of generate, export, render and practice, read into
// the choice of one "Go !" (the same choice the main window makes from its widgets).

#include "choice/GoChoice.h"
#include "cli/CliSupport.h"

namespace orvanel {
class TdmDB;
}

namespace orvanel::cli {

// The options as choices for this run; usage errors for values out of bounds.
GoOptions GoOptionsFrom(const Options& o);

// The choice of the options over the remembered settings. needFolder: the song goes into the
// Band-in-a-Box folder, which must be known (--biab-folder, else where Band-in-a-Box is found,
// else the remembered one). Usage errors for options the choice cannot use.
GoChoice ChooseFromOptions(const Options& o, TdmDB& db, bool needFolder);

// "a,b,c" as whole numbers, each within low..high.
std::vector<int> IntList(const Options& o, const std::string& name, int low, int high);

// The option as a whole number within low..high; nothing when it is not given.
std::optional<int> IntInRange(const Options& o, const std::string& name, int low, int high);

} // namespace orvanel::cli
