// One-call conversions of markup to PDF: a document of its own, paginated
// with the defaults and saved through the surface's PDF export.

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/layout/document.h"

#include <QBuffer>

namespace {

THtCanvasClass DefaultPrintClass()
{
    if (!DefaultCanvasClass)
        throw Exception(QStringLiteral("VCL default canvas class is null: add htcanvasgdip to uses list"));
    return DefaultCanvasClass->PrintCanvasClass();
}

std::unique_ptr<THtDocument> PagedDocument(const QString& AHTML, const QString& AStyles, THtCanvasClass AClass)
{
    auto Doc = std::make_unique<THtDocument>(AClass, true);
    Doc->StyleOnLoad = false;  // paging styles it for print
    if (!AStyles.isEmpty())
        Doc->ParseStyles(AStyles);
    Doc->Parse(AHTML, heDefault, 0);
    Doc->GeneratePagesForPrint();
    return Doc;
}

}  // namespace

QByteArray THtDocument::HTMLtoPDF(const QString& AHTML, const QString& AStyles, THtCanvasClass ACanvasClass)
{
    const THtCanvasClass Class = ACanvasClass ? ACanvasClass->PrintCanvasClass() : DefaultPrintClass();
    const std::unique_ptr<THtDocument> Doc = PagedDocument(AHTML, AStyles, Class);
    QBuffer Stream;
    Stream.open(QIODevice::WriteOnly);
    Doc->Surface->SavetoPDFStream(Stream);
    return Stream.data();
}

void THtDocument::HTMLtoPDFFile(const QString& AHTML, const QString& FileName, THtCanvasClass ACanvasClass)
{
    const THtCanvasClass Class = ACanvasClass ? ACanvasClass : DefaultPrintClass();
    PagedDocument(AHTML, QString(), Class)->Surface->SavetoPDF(FileName);
}
