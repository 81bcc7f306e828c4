// orvanel-hello.exe: the smallest Qt Widgets window, built for Windows the way orvanel.exe is,
// as the yardstick of orvanel.exe's start under Wine.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window("Hello");
    window.setWindowTitle("Orvanel hello");
    window.resize(400, 300);
    window.show();
    return app.exec();
}
