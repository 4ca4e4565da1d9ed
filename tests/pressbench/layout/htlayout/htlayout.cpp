// htlayout [--width PX] [--height PX] [--png DIR] FILE.html: parses, styles
// and lays out the file continuously and prints its box tree (see
// box_dump.h); --png also paints the whole layout, at least the viewport,
// into DIR/page-1.png. A test tool: the browser references are compared with
// the same dump.
// htlayout --paged [--page WxHmm] [--png DIR] FILE.html paginates the file
// instead (pages of W x H mm; without --page the document decides), prints
// every page's rows (paged_dump.h) and writes DIR/page-N.png per page.

#include "platform/graphics/gfx_target.h"
#include "pressbench/layout/box_dump.h"
#include "pressbench/layout/paged_dump.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

int Usage()
{
    std::fputs("usage: htlayout [--width PX] [--height PX] [--png DIR] FILE.html\n"
               "       htlayout --paged [--page WxHmm] [--png DIR] FILE.html\n",
               stderr);
    return 2;
}

// A positive pixel count, or 0 when Text is none.
int PixelsOf(const QString& Text)
{
    bool Ok = false;
    const int Value = Text.toInt(&Ok);
    return Ok && Value > 0 && Value <= 100000 ? Value : 0;
}

// Paints the laid-out document on white into Dir/page-1.png, at least a
// viewport high, as a browser window shows a short page.
bool WritePng(THtDocument& Doc, const QString& Dir, int Width, int ViewportHeight)
{
    const int Height = std::clamp(std::max(Doc.DocumentHeight, ViewportHeight), 1, 32767);
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    TGfxDeviceTarget Target(Image);
    Doc.DefaultBackgroundColor = 0xFFFFFFFFu;
    Doc.Draw(&Target, TRect{0, 0, Width, Height});
    return QDir().mkpath(Dir) && Image.save(QDir(Dir).filePath(QStringLiteral("page-1.png")), "PNG");
}

// "WxHmm" as millimetres; False for anything else.
bool ReadPageSize(const QString& Text, float& WidthMM, float& HeightMM)
{
    if (!Text.endsWith(u"mm"))
        return false;
    const QStringList Sides = Text.chopped(2).split(u'x');
    bool WOk = false;
    bool HOk = false;
    WidthMM = Sides.size() == 2 ? Sides[0].toFloat(&WOk) : 0;
    HeightMM = Sides.size() == 2 ? Sides[1].toFloat(&HOk) : 0;
    return WOk && HOk && WidthMM > 0 && HeightMM > 0 && WidthMM <= 10000 && HeightMM <= 10000;
}

// Paginates the file, prints its page rows and writes Dir/page-N.png per
// page when Dir is given.
int RunPaged(const QString& FileName, float WidthMM, float HeightMM, const QString& PngDir)
{
    auto Doc = PrintDocumentFromFile(FileName);
    QTextStream(stdout) << FormatBoxDump(PaginateAndDump(*Doc, WidthMM, HeightMM));
    if (PngDir.isEmpty())
        return 0;
    for (int i = 0; i < Doc->Surface->PageCount(); ++i) {
        const QString Name = QStringLiteral("page-%1.png").arg(i + 1);
        if (!QDir().mkpath(PngDir) || !RenderRecordedPage(*Doc, i).save(QDir(PngDir).filePath(Name), "PNG")) {
            std::fprintf(stderr, "htlayout: cannot write %s/%s\n", qPrintable(PngDir), qPrintable(Name));
            return 1;
        }
    }
    return 0;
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
    QString PngDir;
    bool PagedRun = false;
    float PageWidthMM = 0;
    float PageHeightMM = 0;
    while (!Args.isEmpty()) {
        const QString Arg = Args.takeFirst();
        if (Arg == u"--width" || Arg == u"--height") {
            const int Pixels = Args.isEmpty() ? 0 : PixelsOf(Args.takeFirst());
            if (!Pixels)
                return Usage();
            (Arg == u"--width" ? Width : Height) = Pixels;
        } else if (Arg == u"--png" && !Args.isEmpty())
            PngDir = Args.takeFirst();
        else if (Arg == u"--paged")
            PagedRun = true;
        else if (Arg == u"--page") {
            if (Args.isEmpty() || !ReadPageSize(Args.takeFirst(), PageWidthMM, PageHeightMM))
                return Usage();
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
        if (PagedRun)
            return RunPaged(FileName, PageWidthMM, PageHeightMM, PngDir);
        auto Doc = LaidOutHtmlFile(FileName, Width, Height);
        QTextStream(stdout) << FormatBoxDump(DumpBoxTree(*Doc));
        if (!PngDir.isEmpty() && !WritePng(*Doc, PngDir, Width, Height)) {
            std::fprintf(stderr, "htlayout: cannot write %s/page-1.png\n", qPrintable(PngDir));
            return 1;
        }
    } catch (const std::exception& E) {
        std::fprintf(stderr, "htlayout: %s\n", E.what());
        return 1;
    }
    return 0;
}
