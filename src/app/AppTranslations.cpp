/*
 * Replaces the application's translators with those for a locale, loading the built-in resources
 * first because the catalogues are read from them.
 */
#include "app/AppTranslations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>
#include <vector>

// Outside the namespace, as the resource's own initialiser is.
static void InitResources() {
    Q_INIT_RESOURCE(orvanel);
}

namespace orvanel {

void InitProgramResources() {
    InitResources();
}

void InstallTranslations(const QLocale& locale) {
    InitProgramResources();
    // Qt does not own an installed translator, so this list keeps them alive between calls; each
    // is removed from the application before it is destroyed.
    static std::vector<std::unique_ptr<QTranslator>> installed;
    for (const auto& t : installed)
        QCoreApplication::removeTranslator(t.get());
    installed.clear();
    QLocale::setDefault(locale);
    if (locale.language() != QLocale::French)
        return;
    for (const char* catalogue : {":/i18n/orvanel_fr.qm", ":/i18n/qtbase_fr.qm"}) {
        auto translator = std::make_unique<QTranslator>();
        // A catalogue that fails to load is dropped and the next still tried.
        if (translator->load(QString::fromLatin1(catalogue))) {
            QCoreApplication::installTranslator(translator.get());
            installed.push_back(std::move(translator));
        }
    }
}

} // namespace orvanel
