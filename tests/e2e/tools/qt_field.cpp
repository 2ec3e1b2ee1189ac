// A Qt 6 text field of another program: a window titled by the first argument; Return prints
// the field's text, as UTF-8, on stdout and ends.
#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLineEdit field;
    field.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("qt-field"));
    field.resize(400, 40);
    QObject::connect(&field, &QLineEdit::returnPressed, [&] {
        std::fputs(field.text().toUtf8().constData(), stdout);
        std::fflush(stdout);
        app.quit();
    });
    field.show();
    return app.exec();
}
