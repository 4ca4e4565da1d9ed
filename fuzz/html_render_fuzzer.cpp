// HTML pages as the mail style preview lays them out: parsed with a style
// sheet, paginated onto A4 with and without shrinking, and the first page
// drawn; outside resources are answered with the input's own bytes.

#include "fuzz_support.h"

#include "platform/htmlrender/html_document.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static int Argc = 1;
    static char Name[] = "html_render_fuzzer";
    static char* Argv[] = {Name, nullptr};
    static QGuiApplication* App = (qputenv("QT_QPA_PLATFORM", "offscreen"), new QGuiApplication(Argc, Argv));
    (void)App;
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    THtmlDocument Document([&Bytes](const QString&) { return Bytes; });
    Document.Parse(fuzz::Text(Data, Size));
    Document.AddStyleSheet(QStringLiteral("@page {margin: 10mm 10mm 10mm 10mm}"));
    Document.Paginate(210, 297, Size % 2 == 1);
    fuzz::Check(Document.PageCount() >= 1, "a document without pages");
    QImage Page(Document.PageSize().toSize() / 4, QImage::Format_RGB32);
    QPainter Painter(&Page);
    Painter.scale(0.25, 0.25);
    Document.DrawPage(Painter, 0);
    return 0;
}
