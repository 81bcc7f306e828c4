// The floor of the program's start-up: a Qt window with one label.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label("hello");
    label.show();
    return app.exec();
}
