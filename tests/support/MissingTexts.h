#pragma once
// A translator installed last that records the program's texts (they carry no context) which
// no catalogue translated, so a test can ask for a window's untranslated texts.

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <string_view>

namespace orvanel::test {

class MissingTexts : public QTranslator {
public:
    mutable QStringList Texts;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int) const override {
        // Library names the user typed have no translation, rightly.
        if (disambiguation && std::string_view(disambiguation) == "library")
            return {};
        if (context && !*context && source && *source)
            Texts << QString::fromUtf8(source);
        return {};
    }
};

} // namespace orvanel::test
