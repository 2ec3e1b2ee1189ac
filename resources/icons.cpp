/*
 * Both icons come from one routine that fills a palette image by the shared pixel rule; the flag
 * selects the palette and the cross.
 */
#include "resources/icons.h"

namespace resources {
namespace {

QImage draw(bool crossed) {
    // Indexed like the pictures they stand for: 2 colours running, 16 paused.
    QImage img(kIconSize, kIconSize, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < (crossed ? 3 : 2); ++i)
        table.append(qRgb(kIconColours[i].r, kIconColours[i].g, kIconColours[i].b));
    while (crossed && table.size() < 16)
        table.append(qRgb(0, 0, 0));
    img.setColorTable(table);
    // The colour table is set first because setPixel takes an index into it here.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            img.setPixel(x, y, static_cast<uint>(IconPixel(crossed, x, y)));
    return img;
}

} // namespace

QImage RunningIcon() {
    return draw(false);
}
QImage PausedIcon() {
    return draw(true);
}

} // namespace resources
