#pragma once
// Installs the program's catalogue and Qt's own for a locale: French texts under a French
// locale, the English originals otherwise.

#include <QLocale>

namespace orvanel {

void InstallTranslations(const QLocale& locale);

// Makes the resources built into the program (catalogues, help pages) available.
void InitProgramResources();

} // namespace orvanel
