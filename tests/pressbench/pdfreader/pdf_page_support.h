#pragma once
// Documents of one or a few pages written with PdfBuilder and loaded from
// memory, and the SVG a page of them gives.

#include "common/pdf_builder.h"
#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_document_html.h"
#include "pressbench/pdfreader/pdf_output.h"
#include "pressbench/pdfreader/pdf_page.h"
#include "pressbench/pdfreader/pdf_processor.h"
#include "pressbench/svg/image_converter.h"

#include <memory>

// Catalog 1, Pages 2, page 3 with its content stream 4; further objects
// from 5 on through Builder.
struct TOnePage
{
    QByteArray Content;
    QByteArray Resources = "<< >>";
    QByteArray PageExtra = "/MediaBox [0 0 200 100]";
    PdfBuilder Builder;

    QByteArray Build()
    {
        Builder.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
        Builder.Set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        Builder.Set(3,
                    "<< /Type /Page /Parent 2 0 R /Resources " + Resources + " " + PageExtra + " /Contents 4 0 R >>");
        Builder.SetStream(4, "", Content);
        Builder.Trailer = "/Root 1 0 R";
        return Builder.Build();
    }
};

inline void RegisterTestImageConverter()
{
    if (!THtDocumentConverter::Pictova())
        THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
}

inline std::unique_ptr<TPDFDocument> LoadPdf(const QByteArray& Bytes)
{
    auto Doc = std::make_unique<TPDFDocument>();
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

// The svg element of the first page.
inline QString PageSVG(TPDFDocument& Doc, int Index = 0)
{
    TFastString Builder;
    Doc.GetPage(Index)->WriteSVG(Builder);
    return Builder.AsString();
}

inline QString OnePageSVG(const QByteArray& Content, const QByteArray& Resources = "<< >>")
{
    TOnePage Page;
    Page.Content = Content;
    Page.Resources = Resources;
    const auto Doc = LoadPdf(Page.Build());
    return PageSVG(*Doc);
}
