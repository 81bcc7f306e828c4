#pragma once
// Why Band-in-a-Box could not be driven, in the user's language and in plain words. Only the
// reasons of the way through Wine are reworded; any other reason is shown as it came.

#include <QString>
#include <string>

namespace orvanel {

QString LinkProblemText(const std::string& why);

} // namespace orvanel
