// The floor for start-up: a Qt Widgets program with one hidden window and one tray icon,
// nothing else.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::blue);
    QSystemTrayIcon icon(QIcon(pixmap), &window);
    icon.show();
    return app.exec();
}
