#pragma once
// A spreadsheet-style shape over a package whose theme the test writes, and
// small helpers to build DrawingML snippets.

#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/oo_document.h"
#include "pressbench/office/shapes/mso_shape.h"

#include <QString>

#include <memory>

// A theme with two line styles (the second with a triangle tail), a minor
// font "Calibri" and a major font "Cambria".
inline QString TestTheme()
{
    return QStringLiteral(
        "<a:theme><a:themeElements>"
        "<a:clrScheme><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
        "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
        "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1></a:clrScheme>"
        "<a:fontScheme><a:majorFont><a:latin typeface=\"Cambria\"/></a:majorFont>"
        "<a:minorFont><a:latin typeface=\"Calibri\"/></a:minorFont></a:fontScheme>"
        "<a:fmtScheme><a:lnStyleLst><a:ln w=\"9525\"/><a:ln w=\"25400\"><a:tailEnd type=\"triangle\"/></a:ln>"
        "</a:lnStyleLst></a:fmtScheme>"
        "</a:themeElements></a:theme>");
}

class TTestDocument : public TOODocument
{
public:
    TTestDocument() { ThemePart = THtXMLNode::Create(TestTheme()); }
};

// Wraps Xml (one xdr: shape element) and answers pictures with an img whose
// src is "data:image/png;base64," + the blip's r:embed.
class TTestShape : public TMSOShape
{
public:
    explicit TTestShape(const QString& Xml, TOODocument* Doc = nullptr)
        : TMSOShape(nullptr), FTree(THtXMLNode::Create(Xml)), FDoc(Doc)
    {
        Node = FTree.get();
    }
    void NamespacePrefix(QString& APrefix) const override { APrefix = QStringLiteral("xdr:"); }
    void BlipFillToHTML(const THtXMLNode* Blip, TOORelations*, int AWidth, int AHeight, const QString&,
                        QString& Html) override
    {
        const QString Id = Blip->GetAttribute(u"r:embed");
        Html = Id.isEmpty() ? QString()
                            : QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\"/>")
                                  .arg(Id)
                                  .arg(AWidth)
                                  .arg(AHeight);
    }
    void ResolveColor(const THtXMLNode* Color, const QString& PhColor, bool, QString& Result) override
    {
        Result.clear();
        if (FDoc)
            FDoc->ResolveDrawingMLColor(const_cast<THtXMLNode*>(Color), PhColor, Result);
    }
    TOODocument* Document() override { return FDoc; }
    // Own properties first, then the placeholder's.
    THtXMLNode* FindProperty(const QString& Path, TOORelations*& Relations) override
    {
        if (THtXMLNode* Own = OwnProperty(Path))
            return Own;
        return Inherited ? Inherited->FindProperty(Path, Relations) : nullptr;
    }

    QString Render(int& Patterns, bool WithText = true)
    {
        QString Html;
        ShapeToHTML(WithText, nullptr, Patterns, {}, Html);
        return Html;
    }

private:
    std::unique_ptr<THtXMLNode> FTree;
    TOODocument* FDoc;
};

// An xdr:sp with the given spPr children and a box at (X, Y) of W x H EMU.
inline QString TestSp(const QString& SpPr, qint64 X = 0, qint64 Y = 0, qint64 W = 952500, qint64 H = 476250,
                      const QString& Rest = QString(), const QString& XfrmAttrs = QString())
{
    return QStringLiteral("<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"S\"/></xdr:nvSpPr><xdr:spPr>"
                          "<a:xfrm%1><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></a:xfrm>%6</xdr:spPr>%7"
                          "</xdr:sp>")
        .arg(XfrmAttrs)
        .arg(X)
        .arg(Y)
        .arg(W)
        .arg(H)
        .arg(SpPr, Rest);
}
