#pragma once
// DOCX packages with VML drawings for the VML suites: a body of "w:pict"
// shapes, an image part behind "rId5", and the prepared style of a node.

#include "pressbench/css/css_startup.h"
#include "pressbench/office/docx/docx_test_package.h"
#include "pressbench/office/docx/vml/vml_nodes.h"

#include "common/empty_wmf.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#define VML_RELS                                                                                                       \
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"                           \
    "<Relationship Id=\"rId5\" Type=\"image\" Target=\"media/image1.png\"/>"                                           \
    "<Relationship Id=\"rId6\" Type=\"image\" Target=\"media/a').png\"/>"                                              \
    "<Relationship Id=\"rId7\" Type=\"image\" Target=\"media/image2.emf\"/>"                                           \
    "<Relationship Id=\"rId9\" Type=\"header\" Target=\"header1.xml\"/></Relationships>"

// One run holding the shapes.
inline QByteArray VmlPict(const QByteArray& Shapes)
{
    return "<w:p><w:r><w:pict>" + Shapes + "</w:pict></w:r></w:p>";
}

// A section of that page width, height and margins (twips).
inline QByteArray VmlSection(int Width = 12240, int Left = 1440, int Top = 1440, const char* Extra = "")
{
    return "<w:sectPr><w:pgSz w:w=\"" + QByteArray::number(Width) + "\" w:h=\"15840\"/><w:pgMar w:top=\""
           + QByteArray::number(Top) + "\" w:bottom=\"1440\" w:left=\"" + QByteArray::number(Left)
           + "\" w:right=\"1440\"/>" + Extra + "</w:sectPr>";
}

inline TDocxEntries VmlParts()
{
    return {{"word/_rels/document.xml.rels", VML_RELS},
            {"word/media/image1.png", "PNGDATA"},
            {"word/media/a').png", "PNG2"},
            {"word/media/image2.emf", EmptyWmf()}};
}

// The DOCX element tree and the CSS engine, started once.
inline void StartVml()
{
    StartDocxTree();
    // The shapes' style attributes are read by the CSS parser.
    static const bool Started = [] {
        InitCSSEngineUnit();
        return true;
    }();
    (void)Started;
}

// The document after loading Body; Embed as the embed-images option. A
// section may refer to the header part Header as "rId9".
inline std::unique_ptr<TDOCXDocument> LoadVml(const QByteArray& Body, bool Embed = true,
                                              const QByteArray& Header = QByteArray())
{
    StartVml();
    auto Doc = std::make_unique<TDOCXDocument>();
    Doc->EmbedImages = Embed;
    Doc->ImagePath = QStringLiteral("img/");
    TDocxEntries Parts = VmlParts();
    if (!Header.isEmpty())
        Parts.append({"word/header1.xml", DocxPart("w:hdr", Header)});
    Doc->LoadfromBytes(MakeDocx(Body, Parts));
    return Doc;
}

inline QString VmlHTML(const QByteArray& Body, bool Embed = true)
{
    return LoadVml(Body, Embed)->HTML.AsString();
}

// The first node with Tag in the main part, as T.
template <class T>
T* VmlNode(const TDOCXDocument& Doc, QStringView Tag)
{
    return dynamic_cast<T*>(Doc.MainPart->FindNode(Tag));
}

// The prepared declarations of the first node with Tag.
inline QString PreparedStyle(const TDOCXDocument& Doc, QStringView Tag)
{
    auto* Node = VmlNode<TDOCXVMLNode>(Doc, Tag);
    if (!Node)
        return QStringLiteral("<no node>");
    Node->PrepareStyle();
    return Node->Style.AsString();
}

inline QString PreparedStyle(const QByteArray& Shapes, QStringView Tag, const QByteArray& After = QByteArray())
{
    return PreparedStyle(*LoadVml(VmlPict(Shapes) + After), Tag);
}

// Every text of Has is in Text and none of HasNot.
inline void ExpectPieces(const QString& Text, const std::vector<const char*>& Has,
                         const std::vector<const char*>& HasNot, const char* Name)
{
    for (const char* H : Has)
        EXPECT_TRUE(Text.contains(QString::fromUtf8(H))) << Name << ": " << H << "\n" << Text.toStdString();
    for (const char* H : HasNot)
        EXPECT_FALSE(Text.contains(QString::fromUtf8(H))) << Name << ": " << H << "\n" << Text.toStdString();
}
