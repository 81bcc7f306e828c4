// Writes pictures of the program as a desktop menu shows it, from the desktop entry and the
// rendered icons: desktop-entry-en.png and desktop-entry-fr.png (the entry's name, generic name
// and comment in that language, beside the 48 px icon) and icon-256.png.
//   orvanel_desktop_entry_picture FOLDER DESKTOP_FILE ICONS_FOLDER

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QTextStream>
#include <QVBoxLayout>
#include <iostream>

namespace {

// The keys of the [Desktop Entry] group, localized keys as "Name[fr]".
QMap<QString, QString> ReadEntry(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + file.toStdString());
    QMap<QString, QString> keys;
    QTextStream text(&in);
    while (!text.atEnd()) {
        const QString line = text.readLine();
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith('#'))
            keys[line.left(eq)] = line.mid(eq + 1);
    }
    return keys;
}

QString Localized(const QMap<QString, QString>& keys, const QString& key, const QString& lang) {
    return keys.value(key + "[" + lang + "]", keys.value(key));
}

void Save(QWidget& widget, const QString& file) {
    widget.show();
    if (!widget.grab().save(file))
        throw std::runtime_error("cannot write " + file.toStdString());
    std::cout << file.toStdString() << "\n";
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: orvanel_desktop_entry_picture FOLDER DESKTOP_FILE ICONS_FOLDER\n";
        return 2;
    }
    try {
        const QString folder = argv[1];
        const QMap<QString, QString> entry = ReadEntry(argv[2]);
        const QString icons = argv[3];
        for (const QString lang : {"en", "fr"}) {
            QWidget item;
            item.setStyleSheet("background: white");
            auto* icon = new QLabel;
            icon->setPixmap(QPixmap(icons + "/48x48/apps/orvanel.png"));
            auto* texts = new QVBoxLayout;
            texts->addWidget(new QLabel("<b>" + Localized(entry, "Name", lang) + "</b> — " +
                                        Localized(entry, "GenericName", lang)));
            texts->addWidget(new QLabel("<i>" + Localized(entry, "Comment", lang) + "</i>"));
            auto* row = new QHBoxLayout(&item);
            row->addWidget(icon);
            row->addLayout(texts);
            Save(item, folder + "/desktop-entry-" + lang + ".png");
        }
        QLabel big;
        big.setPixmap(QPixmap(icons + "/256x256/apps/orvanel.png"));
        Save(big, folder + "/icon-256.png");
    } catch (const std::exception& e) {
        std::cerr << "orvanel_desktop_entry_picture: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
