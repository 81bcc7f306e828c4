// orvanel-grab: a picture of one X window (any program's, e.g. one Wine shows under a private
// X server), for the Windows program's tests.
//   orvanel-grab WINDOW_ID FILE.png        (WINDOW_ID as xwininfo prints it: 0x...)

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvanel-grab WINDOW_ID FILE.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    bool ok = false;
    const WId window = QString(argv[1]).toULongLong(&ok, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap picture = ok && screen ? screen->grabWindow(window) : QPixmap();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "orvanel-grab: cannot picture window %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
