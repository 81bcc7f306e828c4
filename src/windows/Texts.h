#pragma once
// The translation layer of the windows: every text a window shows passes through Tr, which
// looks the English text up in the installed catalogues (French under a French locale).

#include <QString>
#include <string>

namespace orvanel {

QString Tr(const char* english);

// A message as a sentence: its first letter in capitals. Failures raised below the windows
// are often worded to follow a colon ("cannot write ..."); shown alone they start a sentence.
QString AsSentence(const QString& message);

// A library name as the windows show it: the starter library's own names in the interface
// language, names the user typed as typed.
QString LibraryName(const std::string& stored);

// What a name field keeps in the library: the stored name while the field shows it (in the
// interface language or not), otherwise what was typed.
std::string NameToStore(const QString& shown, const std::string& stored);

// A library text (UTF-8) as a window shows it.
QString FromUtf8(const std::string& text);

} // namespace orvanel
