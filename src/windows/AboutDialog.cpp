/*
 * Builds the About box once in its constructor: picture on the left, texts on the right, an OK
 * button below. ProgramPicture supplies the picture at the screen's pixel density and falls back
 * to a drawn note when no icon is at hand. Nothing is kept in members, since the widgets belong to
 * the dialog and go with it.
 */
#include "windows/AboutDialog.h"

#include "store/LibraryStore.h"
#include "windows/GlyphIcon.h"
#include "windows/Texts.h"

#include <QDialogButtonBox>
#include <QPainter>
#ifndef ORVANEL_NO_QT_SVG
#include <QSvgRenderer>
#endif
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvanel {

namespace {

// The program's icon, built into the program; the drawn note where it is not (the windows'
// own tests). Without Qt SVG (Windows), the icon the program file carries.
QPixmap ProgramPicture(int side, qreal ratio) {
#ifdef ORVANEL_NO_QT_SVG
    if (const QIcon own = QApplication::windowIcon(); !own.isNull())
        return own.pixmap(QSize(side, side), ratio);
    return GlyphIcon(QString(QChar(0x266B)), QColor(0x2f, 0x5d, 0x8c))
        .pixmap(QSize(side, side), ratio);
#else
    QSvgRenderer icon(QStringLiteral(":/icons/orvanel.svg"));
    if (!icon.isValid())
        return GlyphIcon(QString(QChar(0x266B)), QColor(0x2f, 0x5d, 0x8c))
            .pixmap(QSize(side, side), ratio);
    // The pixmap is sized in physical pixels: a side of 64 at ratio 1.5 gives 96 by 96.
    QPixmap picture(QSize(side, side) * ratio);
    // A new pixmap holds undefined pixels, so it is cleared before the icon is drawn over it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    icon.render(&painter);
    painter.end();
    // The ratio is set after drawing, so the painter works in plain physical pixels; the label
    // then shows the 96 pixels as 64.
    picture.setDevicePixelRatio(ratio);
    return picture;
#endif
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmAbout");
    setWindowTitle(Tr("About Orvanel"));

    auto* picture = new QLabel(this);
    picture->setObjectName("lblPicture");
    picture->setPixmap(ProgramPicture(64, devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop);

    auto* name = new QLabel("<b style='font-size:16pt'>Orvanel</b>", this);
    auto* version =
        new QLabel(Tr("Version %1").arg(QString::fromStdString(ProgramVersion())), this);
    version->setObjectName("lblVersion");
    // The program's name stays on one line: its hyphens do not break.
    const QString purposeText =
        Tr("Practice songs of scales and modes for Band-in-a-Box.")
            .replace("Band-in-a-Box", QString("Band-in-a-Box").replace('-', QChar(0x2011)));
    // The hyphens are replaced after translation, so a translated sentence that keeps the name's
    // spelling gets them too.
    auto* purpose = new QLabel(purposeText, this);
    purpose->setWordWrap(true);
    auto* licence =
        new QLabel(Tr("Licence: MIT. This program is free to use, copy, change and share; it comes "
                      "with no warranty."),
                   this);
    licence->setObjectName("lblLicence");
    licence->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(purpose);
    texts->addWidget(licence);
    // The stretch takes spare height, keeping the texts level with the top-aligned picture.
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

} // namespace orvanel
