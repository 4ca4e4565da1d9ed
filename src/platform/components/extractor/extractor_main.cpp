// axcomponent-extract <cabinet>: unpacks the cabinet into the folder of this
// executable and nowhere else. Exit code 0 on success.

#include "platform/archives/archives.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: axcomponent-extract <cabinet>\n", stderr);
        return 2;
    }
    // The destination is never taken from the caller.
    const QString Folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString Cabinet = QString::fromLocal8Bit(argv[1]);
    if (Folder.isEmpty() || !QFileInfo(Cabinet).isFile()) {
        std::fputs("axcomponent-extract: no such cabinet\n", stderr);
        return 2;
    }
    try {
        UnpackArchive(Cabinet, Folder);
    } catch (const Exception& E) {
        std::fprintf(stderr, "axcomponent-extract: %s\n", E.what());
        return 1;
    }
    return 0;
}
