// htlayout [--width PX] [--height PX] FILE.html: parses, styles and lays out
// the file continuously and prints its box tree (see box_dump.h). A test
// tool: the browser references are compared with the same dump.

#include "pressbench/layout/box_dump.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

namespace {

int Usage()
{
    std::fputs("usage: htlayout [--width PX] [--height PX] FILE.html\n", stderr);
    return 2;
}

// A positive pixel count, or 0 when Text is none.
int PixelsOf(const QString& Text)
{
    bool Ok = false;
    const int Value = Text.toInt(&Ok);
    return Ok && Value > 0 && Value <= 100000 ? Value : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    QStringList Args = App.arguments().mid(1);
    int Width = 800;
    int Height = 600;
    QString FileName;
    while (!Args.isEmpty()) {
        const QString Arg = Args.takeFirst();
        if (Arg == u"--width" || Arg == u"--height") {
            const int Pixels = Args.isEmpty() ? 0 : PixelsOf(Args.takeFirst());
            if (!Pixels)
                return Usage();
            (Arg == u"--width" ? Width : Height) = Pixels;
        } else if (Arg.startsWith(u"--") || !FileName.isEmpty())
            return Usage();
        else
            FileName = Arg;
    }
    if (FileName.isEmpty())
        return Usage();
    if (!QFile::exists(FileName)) {
        std::fprintf(stderr, "htlayout: cannot read %s\n", qPrintable(FileName));
        return 1;
    }
    try {
        auto Doc = LaidOutHtmlFile(FileName, Width, Height);
        QTextStream(stdout) << FormatBoxDump(DumpBoxTree(*Doc));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "htlayout: %s\n", E.what());
        return 1;
    }
    return 0;
}
