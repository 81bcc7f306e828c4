#pragma once
// The inputs the practice options offer: those present now, or none in a build without
// listening (the Windows build, until its libraries cross-build).

#include "windows/PracticeOptionsDialog.h"

#include <functional>

namespace orvanel {

InputLists PresentInputs();
// Tests stand in for the system's inputs.
void SetPresentInputsForTests(std::function<InputLists()> present);

} // namespace orvanel
