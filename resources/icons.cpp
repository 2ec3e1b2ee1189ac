#include "resources/icons.h"

#include <cstdlib>

namespace resources {
namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0), kRed = qRgb(255, 0, 0), kYellow = qRgb(255, 255, 0);
constexpr int kRedFrom = 25;
constexpr int kCrossHalfWidth = 2;

QImage draw(bool crossed) {
    // Indexed like the pictures they stand for: 2 colours running, 16 paused.
    QImage img(kIconSize, kIconSize, QImage::Format_Indexed8);
    QList<QRgb> table{kBlack, kRed};
    if (crossed) {
        table.append(kYellow);
        while (table.size() < 16)
            table.append(kBlack);
    }
    img.setColorTable(table);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            bool onCross = std::abs(x - y) <= kCrossHalfWidth ||
                           std::abs(x + y - (kIconSize - 1)) <= kCrossHalfWidth;
            img.setPixel(x, y, crossed && onCross ? 2 : x >= kRedFrom ? 1 : 0);
        }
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
