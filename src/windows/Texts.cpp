#include "windows/Texts.h"

#include <QCoreApplication>

namespace orvanel {

QString Tr(const char* english) {
    // One catalogue without contexts, as gettext catalogues are written.
    return QCoreApplication::translate("", english);
}

QString AsSentence(const QString& message) {
    if (message.isEmpty() || !message.front().isLower())
        return message;
    return message.front().toUpper() + message.mid(1);
}

QString LibraryName(const std::string& stored) {
    // The starter library's names are catalogued apart from the windows' own texts.
    return QCoreApplication::translate("", stored.c_str(), "library");
}

std::string NameToStore(const QString& shown, const std::string& stored) {
    if (shown == LibraryName(stored) || shown == FromUtf8(stored))
        return stored;
    return shown.toStdString();
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace orvanel
