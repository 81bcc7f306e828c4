// The fonts made ready on another thread at start-up: the window measuring texts meanwhile gets
// the same answers, and a start that ends early (a library that cannot be opened) is not held up.

#include "app/FontsWarmUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

using namespace orvanel;

class FontsWarmUpTest : public QObject {
    Q_OBJECT
private slots:
    void endingBeforeQtIsNotHeldUp() {
        FontsWarmUp fonts;
        fonts.Finish();
        fonts.Finish(); // and again, as the destructor does
    }

    void textsMeasuredMeanwhileAreMeasuredAlike() {
        const QString text = "Gamme majeure en tierces";
        FontsWarmUp fonts;
        fonts.ContinueWithQt();
        const int meanwhile = QFontMetrics(QApplication::font()).horizontalAdvance(text);
        fonts.Finish();
        QVERIFY(!QFontDatabase::families().isEmpty());
        QCOMPARE(QFontMetrics(QApplication::font()).horizontalAdvance(text), meanwhile);
    }
};

QTEST_MAIN(FontsWarmUpTest)
#include "FontsWarmUpTest.moc"
