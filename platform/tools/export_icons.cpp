// Writes the program's icon as PNG files for the desktop's icon theme:
// export_icons DIR makes DIR/16x16/zorvane.png and DIR/32x32/zorvane.png.

#include "platform/icons.h"
#include "resources/ids.h"

#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: export_icons DIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : {16, 32}) {
        const QString dir = QStringLiteral("%1/%2x%2").arg(root).arg(size);
        const QString path = dir + QStringLiteral("/zorvane.png");
        const int icon = size == 16 ? res::kIconSmall : res::kIconLarge;
        if (!QDir().mkpath(dir) || !zorvane::icon_at_size(icon, size).save(path, "PNG")) {
            std::fprintf(stderr, "export_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
