/*
 * Turns images into the pixel bytes that tray hosts read, and streams the item and menu structures
 * to and from D-Bus. Each pair of operators must write and read the same fields in the same order,
 * because that order is the type's signature on the bus. RegisterTypes makes the pairs known to
 * Qt, which then uses them for properties, arguments and values inside variants.
 */
#include "tray/qt/sni_types.h"

#include <QDBusMetaType>

namespace tray::sni {

Pixmap PixmapOf(const QImage& image) {
    // One fixed format, so that every pixel below can be read as a QRgb; a null image stays null
    // and gives 0 by 0 with no bytes.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Pixmap p{argb.width(), argb.height(), {}};
    // Widened before multiplying, so the product is not computed in int; 32 by 32 reserves 4096
    // bytes.
    p.argb.reserve(qsizetype{argb.width()} * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Taken channel by channel, since a QRgb in memory follows the machine's byte order:
            // 0x80FF0000 must go out as 80 FF 00 00.
            p.argb.append(static_cast<char>(qAlpha(line[x])));
            p.argb.append(static_cast<char>(qRed(line[x])));
            p.argb.append(static_cast<char>(qGreen(line[x])));
            p.argb.append(static_cast<char>(qBlue(line[x])));
        }
    }
    return p;
}

void RegisterTypes() {
    // The static's initializer runs once, so every new item can call this.
    static const bool registered = [] {
        qDBusRegisterMetaType<Pixmap>();
        // A list is a type of its own to Qt and is registered besides its element.
        qDBusRegisterMetaType<Pixmaps>();
        qDBusRegisterMetaType<ToolTip>();
        qDBusRegisterMetaType<MenuLayout>();
        qDBusRegisterMetaType<MenuProperties>();
        qDBusRegisterMetaType<MenuPropertiesList>();
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<MenuEvents>();
        return true;
    }();
    (void)registered;
}

QDBusArgument& operator<<(QDBusArgument& arg, const Pixmap& v) {
    arg.beginStructure();
    arg << v.width << v.height << v.argb;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, Pixmap& v) {
    arg.beginStructure();
    arg >> v.width >> v.height >> v.argb;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const ToolTip& v) {
    arg.beginStructure();
    arg << v.iconName << v.pictures << v.title << v.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, ToolTip& v) {
    arg.beginStructure();
    arg >> v.iconName >> v.pictures >> v.title >> v.text;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayout& v) {
    arg.beginStructure();
    arg << v.id << v.properties;
    // Children travel as variants, each holding a layout of its own.
    arg.beginArray(QMetaType::fromType<QDBusVariant>());
    // A leaf writes an empty array. Each child goes through this same operator again, one level
    // down.
    for (const MenuLayout& child : v.children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayout& v) {
    arg.beginStructure();
    arg >> v.id >> v.properties;
    // A reused v must not keep its old children.
    v.children.clear();
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        // The variant holds the child still marshalled; the cast runs this operator on it, until a
        // layout has no children.
        v.children.append(qdbus_cast<MenuLayout>(child.variant()));
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuProperties& v) {
    arg.beginStructure();
    arg << v.id << v.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuProperties& v) {
    arg.beginStructure();
    arg >> v.id >> v.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& v) {
    arg.beginStructure();
    // The data stays wrapped in its QDBusVariant, which puts a v on the bus whatever type it
    // holds.
    arg << v.id << v.eventId << v.data << v.timestamp;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& v) {
    arg.beginStructure();
    arg >> v.id >> v.eventId >> v.data >> v.timestamp;
    arg.endStructure();
    return arg;
}

} // namespace tray::sni
