#pragma once

#include "resources/icon_pixels.h"

#include <QImage>

namespace resources {

// Columns 0-24 black, 25-31 red; the window's and the running tray icon.
QImage RunningIcon();
// The running picture crossed out corner to corner in yellow.
QImage PausedIcon();

} // namespace resources
