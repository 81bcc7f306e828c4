#pragma once
// The translation layer of the windows: every text a window shows passes through Tr, which
// looks the English text up in the installed catalogues (French under a French locale).

#include <QString>

namespace orvanel {

QString Tr(const char* english);

// A message as a sentence: its first letter in capitals. Failures raised below the windows
// are often worded to follow a colon ("cannot write ..."); shown alone they start a sentence.
QString AsSentence(const QString& message);

// A library text (UTF-8) as a window shows it.
QString FromUtf8(const std::string& text);

} // namespace orvanel
