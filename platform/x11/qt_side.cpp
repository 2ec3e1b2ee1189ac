#include "platform/x11/qt_side.h"

#include "platform/x11/xcb_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QtGui/qguiapplication_platform.h>

namespace platform::x11 {

void RoundTripQt() {
    static xcb_connection_t* qt = nullptr;
    if (!qt && qGuiApp)
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            qt = x11->connection();
    if (qt)
        Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
}

void TakeClipboard(const char16_t* text, std::size_t length) {
    QString t(reinterpret_cast<const QChar*>(text), static_cast<qsizetype>(length));
    // Served as UTF8_STRING, text/plain, STRING and TEXT, and under the name that says its
    // encoding too. Qt takes the selection with a round trip that asks for its owner.
    auto* data = new QMimeData;
    data->setText(t);
    data->setData(QStringLiteral("text/plain;charset=utf-8"), t.toUtf8());
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setMimeData(data);
}

} // namespace platform::x11
