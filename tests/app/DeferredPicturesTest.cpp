// Pictures drawn when first shown rather than when the main window is built: they must come
// out as they would have been drawn at once, and the lists keep the size they had.

#include "app/AppFixture.h"
#include "artwork/NoteArt.h"
#include "windows/DeferredIcon.h"
#include "windows/PatternNames.h"
#include "windows/SizedComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QTest>

using namespace orvanel;

// Lets QTest keep a Bytes value in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(Bytes)

namespace {

QImage Pixels(const QIcon& icon, QSize size) {
    // Brought to one format, because QImage's comparison fails on images whose formats differ even
    // where the colours agree.
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class DeferredPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void patternSizeIsKnownWithoutDrawing_data() {
        QTest::addColumn<Bytes>("values");
        QTest::newRow("empty") << Bytes{};
        QTest::newRow("eighths") << Bytes{3, 3};
        QTest::newRow("dotted half among others") << Bytes{3, 7, 9};
        QTest::newRow("byte without a picture") << Bytes{250, 3};
    }
    void patternSizeIsKnownWithoutDrawing() {
        QFETCH(Bytes, values);
        // The size worked out from the values must match the picture really drawn, also for no
        // values at all and for a byte that has no picture.
        QCOMPARE(PatternPictureSize(values), PatternPicture(values).size());
    }

    // The list item: the picture at the top left of the widest picture's size, see-through
    // elsewhere, the same whether it is drawn at once or on first sight.
    void patternIconIsThePictureAtTheItemsTopLeft() {
        const Bytes values{3, 7, 3};
        const QSize item(5 * 16, kDottedHalfArtHeight + 2);
        QImage expected(item, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.drawImage(0, 0, PatternPicture(values));
        // Ends the painting before expected is read for the comparison.
        painter.end();
        const QIcon icon = PatternIcon(values, item);
        // Draws through a copy first, then through the icon itself, so both the first drawing and
        // a repeated one are checked.
        QCOMPARE(Pixels(QIcon(icon), item), expected);
        QCOMPARE(Pixels(icon, item), expected);
    }

    void deferredIconIsMadeOnceAndOnlyWhenDrawn() {
        int made = 0;
        QPixmap red(8, 8);
        red.fill(Qt::red);
        // made is captured by reference to count the calls seen by the test; red is captured by
        // value, so the maker keeps its own pixmap.
        const QIcon icon = DeferredIcon([&made, red] {
            ++made;
            return QIcon(red);
        });
        // Copies of a QIcon share one engine: neither copying nor isNull may make the picture, and
        // drawing the copy must serve icon as well.
        const QIcon copy = icon;
        QVERIFY(!copy.isNull());
        QCOMPARE(made, 0);
        QCOMPARE(Pixels(copy, QSize(8, 8)).pixel(4, 4), QColor(Qt::red).rgba());
        // A pixmap icon is not enlarged, so 32 x 32 asked gives 8 x 8. The size comes from the
        // picture made for the copy, and the count stays at 1.
        QCOMPARE(icon.actualSize(QSize(32, 32)), QSize(8, 8));
        QCOMPARE(made, 1);
    }

    void overflowButtonsIconIsTheStylesOwn() {
        DeferringStyle style;
        // Two overflow buttons and one ordinary icon: whatever DeferringStyle puts off, the pixels
        // must equal those of its base style.
        for (const QStyle::StandardPixmap kind :
             {QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton})
            QCOMPARE(Pixels(style.standardIcon(kind), QSize(16, 16)),
                     Pixels(style.baseStyle()->standardIcon(kind), QSize(16, 16)));
    }

    void sizedListIsAsWideAsQtMakesIt_data() {
        QTest::addColumn<int>("characters");
        QTest::addColumn<QSize>("iconSize");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("tonic") << 3 << QSize() << QStringList{"C", "Db", "F#"};
        // The second name is longer than 12 characters; under the policy set below, the width
        // follows the character count and not the longest item.
        QTest::newRow("scales") << 12 << QSize()
                                << QStringList{"Major", "A much longer name of a scale than 12"};
        QTest::newRow("patterns") << 12 << QSize(96, 39) << QStringList{"Eighths"};
        QTest::newRow("empty, small icons") << 12 << QSize(16, 8) << QStringList{};
    }
    void sizedListIsAsWideAsQtMakesIt() {
        QFETCH(int, characters);
        QFETCH(QSize, iconSize);
        QFETCH(QStringList, items);
        SizedComboBox sized(characters, nullptr);
        QComboBox qt;
        // A plain QComboBox with this policy is the reference: SizedComboBox must give the same
        // hints for the same characters, items and icon size.
        qt.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        qt.setMinimumContentsLength(characters);
        sized.addItems(items);
        qt.addItems(items);
        // QSize() is invalid, so the first two rows keep the default icon size in both lists.
        if (iconSize.isValid()) {
            sized.SetItemIconSize(iconSize);
            qt.setIconSize(iconSize);
        }
        QCOMPARE(sized.sizeHint(), qt.sizeHint());
        QCOMPARE(sized.minimumSizeHint(), qt.minimumSizeHint());
        // The popup, made when first opened, shows the items' icons at that size too.
        sized.showPopup();
        QCOMPARE(sized.view()->iconSize(), qt.view()->iconSize());
        sized.hidePopup();
    }
};

QTEST_MAIN(DeferredPicturesTest)
#include "DeferredPicturesTest.moc"
