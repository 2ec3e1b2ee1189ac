#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The values that StatusNotifierItem hosts and their menu clients read over D-Bus.
namespace tray::sni {

// One picture, (iiay): width, height, ARGB32 pixels in network byte order.
struct Pixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using Pixmaps = QList<Pixmap>;

// (sa(iiay)ss): icon name, pictures, title, text.
struct ToolTip {
    QString iconName;
    Pixmaps pictures;
    QString title;
    QString text;
};

// A menu entry and the entries below it, (ia{sv}av).
struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};

// (ia{sv})
struct MenuProperties {
    int id = 0;
    QVariantMap properties;
};
using MenuPropertiesList = QList<MenuProperties>;

// (isvu)
struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEvents = QList<MenuEvent>;

Pixmap PixmapOf(const QImage& image);

// Before any of these types crosses the bus; once is enough.
void RegisterTypes();

QDBusArgument& operator<<(QDBusArgument& arg, const Pixmap& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, Pixmap& v);
QDBusArgument& operator<<(QDBusArgument& arg, const ToolTip& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, ToolTip& v);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayout& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayout& v);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuProperties& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuProperties& v);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& v);

} // namespace tray::sni

Q_DECLARE_METATYPE(tray::sni::Pixmap)
Q_DECLARE_METATYPE(tray::sni::ToolTip)
Q_DECLARE_METATYPE(tray::sni::MenuLayout)
Q_DECLARE_METATYPE(tray::sni::MenuProperties)
Q_DECLARE_METATYPE(tray::sni::MenuEvent)
