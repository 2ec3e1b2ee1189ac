// Writes the icons as PNG for installation beside the .desktop file.
#include "resources/icons.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mokorie-icons OUTPUT_DIR\n");
        return 2;
    }
    QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = resources::RunningIcon().save(dir + "/mokorie.png") &&
              resources::PausedIcon().save(dir + "/mokorie-paused.png");
    return ok ? 0 : 1;
}
