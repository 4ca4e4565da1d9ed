#pragma once
// Writes small presentation packages: presentation, master, layouts,
// slides, theme, table styles, relationships and media, zipped through
// MakeZipArchive. Parts are given as their inner XML; the builder adds the
// roots, the shape tree and the relationships between the parts.

#include "platform/zip/zip_writer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace pptxtest {

using namespace Qt::StringLiterals;

inline QString Namespaces()
{
    return QStringLiteral(" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                          " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\""
                          " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
}

// A theme with dk1 000000, lt1 FFFFFF, dk2 1F497D, lt2 EEECE1, accent1
// 4F81BD, accent2 C0504D; fill styles solid phClr, a gradient and a
// picture; one line style with a phClr fill; a solid and a gradient
// background fill style.
inline QString DefaultTheme()
{
    return QStringLiteral(
               "<a:theme%1 name=\"T\"><a:themeElements>"
               "<a:clrScheme name=\"C\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr "
               "val=\"FFFFFF\"/></a:lt1>"
               "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
               "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
               "</a:clrScheme>"
               "<a:fontScheme name=\"F\"><a:majorFont><a:latin typeface=\"Calibri Light\"/></a:majorFont>"
               "<a:minorFont><a:latin typeface=\"Calibri\"/></a:minorFont></a:fontScheme>"
               "<a:fmtScheme name=\"S\"><a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
               "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"/></a:gs>"
               "<a:gs pos=\"100000\"><a:srgbClr val=\"FFFFFF\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/></a:gradFill>"
               "<a:blipFill><a:blip r:embed=\"rIdPic\"/></a:blipFill></a:fillStyleLst>"
               "<a:lnStyleLst><a:ln w=\"12700\"><a:solidFill><a:schemeClr "
               "val=\"phClr\"/></a:solidFill></a:ln></a:lnStyleLst>"
               "<a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
               "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"100000\">"
               "<a:schemeClr val=\"phClr\"/></a:gs></a:gsLst><a:path path=\"circle\"/></a:gradFill></a:bgFillStyleLst>"
               "</a:fmtScheme></a:themeElements></a:theme>")
        .arg(Namespaces());
}

inline QString DefaultClrMap()
{
    return QStringLiteral("<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
                          "accent2=\"accent2\" hlink=\"accent1\" folHlink=\"accent2\"/>");
}

// A shape tree with the group properties every producer writes.
inline QString SpTree(const QString& Shapes)
{
    return QStringLiteral("<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                          "</p:nvGrpSpPr><p:grpSpPr/>%1</p:spTree></p:cSld>")
        .arg(Shapes);
}

// A p:sp; Ph is the p:ph element (or empty), Xfrm an a:xfrm (or empty).
inline QString Sp(const QString& Ph, const QString& Xfrm, const QString& Body = {}, const QString& SpPrExtra = {},
                  const QString& CNvPrAttrs = {}, const QString& CNvSpPrAttrs = {})
{
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"%1/><p:cNvSpPr%2/><p:nvPr>%3</p:nvPr>"
                          "</p:nvSpPr><p:spPr>%4%5</p:spPr>%6</p:sp>")
        .arg(CNvPrAttrs, CNvSpPrAttrs, Ph, Xfrm, SpPrExtra,
             Body.isEmpty() ? QString() : u"<p:txBody><a:bodyPr/><a:lstStyle/>"_s + Body + u"</p:txBody>"_s);
}

inline QString Xfrm(qint64 X, qint64 Y, qint64 W, qint64 H, const QString& Attrs = {})
{
    return QStringLiteral("<a:xfrm%1><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></a:xfrm>")
        .arg(Attrs)
        .arg(X)
        .arg(Y)
        .arg(W)
        .arg(H);
}

inline QString Para(const QString& Text, const QString& PPr = {}, const QString& RPr = {})
{
    return u"<a:p>"_s + PPr + u"<a:r>"_s + RPr + u"<a:t>"_s + Text + u"</a:t></a:r></a:p>"_s;
}

struct TPart
{
    QString Xml;
    QString ExtraRels;  // Relationship elements beyond the chain's own
    int Layout = 0;     // slides: index into Layouts, -1 none
};

class PptxBuilder
{
public:
    QString PresentationAttrs;
    QString PresentationInner;  // replaces the id lists and size when set
    QString SlideSize = QStringLiteral("<p:sldSz cx=\"9144000\" cy=\"6858000\"/>");
    QString DefaultTextStyle;
    QString Theme = DefaultTheme();
    QString TableStyles;
    // Inner XML of p:sldMaster after its shape tree (clrMap, txStyles).
    QString MasterShapes;
    QString MasterTail = DefaultClrMap();
    QString MasterAttrs;
    QString MasterRels;
    // The theme part the master names.
    QString MasterTheme = QStringLiteral("theme1.xml");
    // The whole master part, when set.
    QString MasterXml;
    std::vector<TPart> Layouts{TPart{}};
    std::vector<TPart> Slides;
    QList<QPair<QString, QByteArray>> Extra;

    // The slide's shape tree holds Shapes; Attrs go on p:sld, Tail after
    // p:cSld (and inside it before the tree when it starts with "<p:bg").
    int AddSlide(const QString& Shapes, const QString& Attrs = {}, const QString& ExtraRels = {}, int Layout = 0)
    {
        Slides.push_back(
            {u"<p:sld"_s + Namespaces() + Attrs + u'>' + SpTree(Shapes) + u"</p:sld>"_s, ExtraRels, Layout});
        return int(Slides.size()) - 1;
    }
    void SetLayout(int Index, const QString& Shapes, const QString& Attrs = {}, const QString& ExtraRels = {})
    {
        if (int(Layouts.size()) <= Index)
            Layouts.resize(std::size_t(Index) + 1);
        Layouts[std::size_t(Index)] = {
            u"<p:sldLayout"_s + Namespaces() + Attrs + u'>' + SpTree(Shapes) + u"</p:sldLayout>"_s, ExtraRels, 0};
    }
    // Puts a p:bg before the shape tree of a part's XML.
    static QString WithBackground(const QString& PartXml, const QString& Bg)
    {
        QString Xml = PartXml;
        Xml.replace(u"<p:cSld><p:spTree>"_s, u"<p:cSld>"_s + Bg + u"<p:spTree>"_s);
        return Xml;
    }

    // Deflate false stores the parts as they are.
    QByteArray Build(bool Deflate = true) const
    {
        QList<QPair<QString, QByteArray>> E;
        auto Add = [&E](const QString& Name, const QString& Xml) { E.append({Name, Xml.toUtf8()}); };
        auto Rels = [](const QString& Inner) {
            return u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"_s + Inner
                   + u"</Relationships>"_s;
        };
        auto Rel = [](const QString& Id, const QString& Type, const QString& Target) {
            return u"<Relationship Id=\""_s + Id
                   + u"\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s + Type
                   + u"\" Target=\""_s + Target + u"\"/>"_s;
        };
        QString PresRels = Rel(u"rId1"_s, u"slideMaster"_s, u"slideMasters/slideMaster1.xml"_s)
                           + Rel(u"rIdTheme"_s, u"theme"_s, u"theme/theme1.xml"_s);
        QString Ids;
        for (std::size_t i = 0; i < Slides.size(); ++i) {
            const QString N = QString::number(i + 1);
            PresRels += Rel(u"rIdS"_s + N, u"slide"_s, u"slides/slide"_s + N + u".xml"_s);
            Ids += u"<p:sldId id=\""_s + QString::number(256 + i) + u"\" r:id=\"rIdS"_s + N + u"\"/>"_s;
        }
        const QString Inner = PresentationInner.isEmpty()
                                  ? u"<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
                                    u"</p:sldMasterIdLst><p:sldIdLst>"_s
                                        + Ids + u"</p:sldIdLst>"_s + SlideSize
                                  : PresentationInner;
        Add(u"ppt/presentation.xml"_s, u"<p:presentation"_s + Namespaces() + PresentationAttrs + u'>' + Inner
                                           + DefaultTextStyle + u"</p:presentation>"_s);
        Add(u"ppt/_rels/presentation.xml.rels"_s, Rels(PresRels));
        Add(u"ppt/theme/theme1.xml"_s, Theme);
        if (!TableStyles.isEmpty())
            Add(u"ppt/tableStyles.xml"_s,
                u"<a:tblStyleLst"_s + Namespaces() + u" def=\"\">"_s + TableStyles + u"</a:tblStyleLst>"_s);
        QString MRels = Rel(u"rIdT"_s, u"theme"_s, u"../theme/"_s + MasterTheme) + MasterRels;
        for (std::size_t i = 0; i < Layouts.size(); ++i) {
            const QString N = QString::number(i + 1);
            MRels += Rel(u"rIdL"_s + N, u"slideLayout"_s, u"../slideLayouts/slideLayout"_s + N + u".xml"_s);
            const QString Xml = Layouts[i].Xml.isEmpty()
                                    ? u"<p:sldLayout"_s + Namespaces() + u'>' + SpTree({}) + u"</p:sldLayout>"_s
                                    : Layouts[i].Xml;
            Add(u"ppt/slideLayouts/slideLayout"_s + N + u".xml"_s, Xml);
            Add(u"ppt/slideLayouts/_rels/slideLayout"_s + N + u".xml.rels"_s,
                Rels(Rel(u"rIdM"_s, u"slideMaster"_s, u"../slideMasters/slideMaster1.xml"_s) + Layouts[i].ExtraRels));
        }
        Add(u"ppt/slideMasters/slideMaster1.xml"_s,
            !MasterXml.isEmpty() ? MasterXml
                                 : u"<p:sldMaster"_s + Namespaces() + MasterAttrs + u'>' + SpTree(MasterShapes)
                                       + MasterTail + u"</p:sldMaster>"_s);
        Add(u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s, Rels(MRels));
        for (std::size_t i = 0; i < Slides.size(); ++i) {
            const QString N = QString::number(i + 1);
            Add(u"ppt/slides/slide"_s + N + u".xml"_s, Slides[i].Xml);
            QString SRels = Slides[i].ExtraRels;
            if (Slides[i].Layout >= 0)
                SRels += Rel(u"rIdLayout"_s, u"slideLayout"_s,
                             u"../slideLayouts/slideLayout"_s + QString::number(Slides[i].Layout + 1) + u".xml"_s);
            Add(u"ppt/slides/_rels/slide"_s + N + u".xml.rels"_s, Rels(SRels));
        }
        E.append(Extra);
        return MakeZipArchive(E, Deflate);
    }
};

// A relationship element for ExtraRels.
inline QString Relationship(const QString& Id, const QString& Type, const QString& Target)
{
    return u"<Relationship Id=\""_s + Id
           + u"\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             u"relationships/"_s
           + Type + u"\" Target=\""_s + Target + u"\"/>"_s;
}

}  // namespace pptxtest
