#pragma once
// HTML laid out by the engine on the measuring canvas (the test fonts),
// imported into a DOCX document that starts from the built-in package, and
// the package that document saves to.

#include "docx_test_package.h"

#include "pressbench/layout/box_dump.h"
#include "pressbench/office/docx/docx_html_import.h"
#include "pressbench/office/docx/docx_package_writer.h"
#include "pressbench/svg/image_converter.h"

#include <QString>

#include <memory>

struct TImportedHtml
{
    std::unique_ptr<THtDocument> Html;
    std::unique_ptr<TDOCXDocument> Docx;

    THtXMLNode* Body() const { return Docx->BodyNode(); }
    QString BodyXML() const { return QString::fromUtf8(Body()->UTF8Code(false)); }
    TStyledHTMLNode* HtmlById(const QString& Id) const { return &ById(*Html, Id); }
};

inline std::unique_ptr<THtDocument> LaidOutHtml(const QString& Html, int Width = 800)
{
    StartDumpUnits();
    // SVG pictures and absolute groups are drawn by the image converter.
    static const bool Converter = [] {
        RegisterImageConverter();
        return true;
    }();
    (void)Converter;
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
    Doc->SharedStyles = false;
    Doc->Parse(Html);
    Doc->CalcSize(Width, 600);
    return Doc;
}

inline TImportedHtml ImportHtml(const QString& Html, int Width = 800)
{
    TImportedHtml Result;
    Result.Html = LaidOutHtml(Html, Width);
    StartDocxTree();
    Result.Docx = NewDocxImportDocument();
    // The document is its own html element.
    Result.Docx->ImportHTML(Result.Html.get());
    return Result;
}
