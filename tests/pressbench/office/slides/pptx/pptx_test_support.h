#pragma once
// Loading the decks that PptxBuilder writes, and reading the output back.

#include "pptx_builder.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/slides/pptx/pptx_document.h"
#include "pressbench/office/slides/pptx/pptx_shapes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <memory>

namespace pptxtest {

inline std::unique_ptr<TPPTXDocument> Load(const PptxBuilder& Builder)
{
    auto Doc = std::make_unique<TPPTXDocument>();
    Doc->LoadfromBytes(Builder.Build());
    return Doc;
}

inline QString Body(TPPTXDocument& Doc)
{
    QString Html;
    Doc.GetHTML(Html);
    return Html;
}

inline QString Render(const PptxBuilder& Builder)
{
    return Body(*Load(Builder));
}

// PNG bytes of a W x H picture of one colour.
inline QByteArray PngBytes(int W, int H, QRgb Color)
{
    QImage Image(W, H, QImage::Format_RGB32);
    Image.fill(Color);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

// A p:pic with the blip r:embed="Id" and extra blipFill children.
inline QString Pic(const QString& Id, const QString& Xfrm, const QString& BlipFillExtra = {}, const QString& Ph = {})
{
    return QStringLiteral("<p:pic><p:nvPicPr><p:cNvPr id=\"3\" name=\"P\"/><p:cNvPicPr/><p:nvPr>%1</p:nvPr>"
                          "</p:nvPicPr><p:blipFill><a:blip r:embed=\"%2\"/>%3<a:stretch/></p:blipFill>"
                          "<p:spPr>%4<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>")
        .arg(Ph, Id, BlipFillExtra, Xfrm);
}

// The N-th shape of the part whose element has the tag (the shape tree's
// own property elements are shapes too).
inline TPPTXShape* ShapeOf(const TPPTXSlide& Part, int N = 0, const QString& Tag = QStringLiteral("p:sp"))
{
    for (const auto& Shape : Part.Shapes)
        if (Shape->Node->Tag() == Tag && N-- == 0)
            return Shape.get();
    return nullptr;
}

inline int Count(const QString& Html, const QString& What)
{
    return int(Html.count(What));
}

}  // namespace pptxtest
