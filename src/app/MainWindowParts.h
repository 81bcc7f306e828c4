#pragma once
// What the main window's source files share: the role of the items' IDs, the mail setting's
// name and the text conversions.

#include <QComboBox>
#include <QString>
#include <cstdint>
#include <string>

namespace orvanel::mainwindow {

inline constexpr int kIdRole = Qt::UserRole;
inline constexpr int kPatternItemHeight = 19;
// The maker's address for "Send an email...", kept in the settings table.
inline constexpr const char* kMailSetting = "KeyMailTo";

inline std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Selects the item carrying id, else the first item.
inline void SelectById(QComboBox* box, std::int32_t id) {
    const int index = box->findData(id, kIdRole);
    box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
}

} // namespace orvanel::mainwindow
