/*
 * Does on Qt's side what the X11 desktop needs: it watches sockets, makes a server round trip,
 * takes the clipboard and shows windows. Handles are resolved through QWidget::find, so Shown and
 * ShowWindow reach just this process's own widgets and return false for a handle that matches
 * none.
 */
#include "runtime/qt/qt_toolkit.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <xcb/xcb.h>

namespace runtime::qt {
namespace {

QWidget* widgetOf(platform::HWND window) {
    return window ? QWidget::find(static_cast<WId>(static_cast<std::uint32_t>(window))) : nullptr;
}

} // namespace

void QtToolkit::WatchReadable(int fd, std::function<bool()> onReadable) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, onReadable = std::move(onReadable)] {
                         // A descriptor at its end stays readable, so without this the notifier
                         // would fire on every pass of the loop.
                         if (!onReadable())
                             notifier->setEnabled(false);
                     });
}

void QtToolkit::RoundTrip() {
    static xcb_connection_t* qt = nullptr;
    if (!qt && qGuiApp)
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            qt = x11->connection();
    // The server answers in order, so once this reply is in, it has handled every request sent
    // earlier on Qt's connection. The reply itself is freed unread.
    if (qt)
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
}

void QtToolkit::TakeClipboard(const char16_t* text, std::size_t length) {
    QString t(reinterpret_cast<const QChar*>(text), static_cast<qsizetype>(length));
    // Served as UTF8_STRING, text/plain, STRING and TEXT, and under the name that says its
    // encoding too. Qt takes the selection with a round trip that asks for its owner.
    auto* data = new QMimeData;
    data->setText(t);
    data->setData(QStringLiteral("text/plain;charset=utf-8"), t.toUtf8());
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    // The clipboard owns data from here on.
    cb->setMimeData(data);
}

bool QtToolkit::Shown(platform::HWND window) {
    QWidget* w = widgetOf(window);
    return w && w->isVisible();
}

// A false show leaves the window as it is; it does not hide it.
bool QtToolkit::ShowWindow(platform::HWND window, bool show, bool raise) {
    QWidget* w = widgetOf(window);
    if (!w)
        return false;
    if (show && !w->isVisible())
        w->show();
    if (raise)
        w->raise();
    return true;
}

} // namespace runtime::qt
