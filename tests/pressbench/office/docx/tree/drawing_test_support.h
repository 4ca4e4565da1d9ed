/*
 * Turns snippets of drawing XML into a complete DOCX in memory, converts it and hands back the
 * document, its HTML or single nodes. The builders nest: a transform goes into a graphic, the
 * graphic into an anchor or inline drawing, that into a paragraph and the paragraph into the body
 * of a package. Snippets are pasted in without escaping, so a test can pass malformed values on
 * purpose but must escape its own text. The loading helpers run the process-wide start-up before
 * they convert; code that converts a package by itself has to call it first.
 */
#pragma once
// DOCX packages with drawings for the drawing tests: a main part declaring
// the DrawingML namespaces, a Letter page with one-inch margins (816 x 1056
// px, margins 96 px), relationships to the pictures given, and helpers that
// find the drawing nodes of the converted tree.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/docx/docx_test_package.h"
#include "pressbench/office/docx/drawing/drawing_nodes.h"

// A macro and not a constant, so that it joins with the string literals around it. Snippets can
// use these prefixes without declaring them, as long as their root element carries this text.
#define DRAWING_NS                                                                                                     \
    DOCX_NS " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "                    \
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "                                       \
            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "                                  \
            "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "                         \
            "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "                         \
            "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "                                \
            "xmlns:lc=\"http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas\" "                              \
            "xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\""

// The page section: 12240 x 15840 twips, 1440 twips margins, header and
// footer distances 720 twips (48 px).
inline QByteArray DrawingSection(const QByteArray& Width = "12240")
{
    // Width is pasted in as twips, 15 to the pixel: 12240 is 816 px, and 15840 makes a page of
    // 1056 px for tests with mixed section widths.
    return "<w:sectPr><w:pgSz w:w=\"" + Width
           + "\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
             "w:header=\"720\" w:footer=\"720\"/></w:sectPr>";
}

// A relationship per (id, target) and the parts given.
struct TDrawingPackage
{
    // Callers fill this struct by position and often give only the body, so keep the order of the
    // fields. The defaults let the rest be left out.
    QByteArray Body = {};
    TDocxEntries Parts = {};
    // The target becomes an attribute value as it stands, so a quote in it must come as an entity.
    // The part itself goes into Parts under its full name with word/ in front.
    QList<QPair<QByteArray, QByteArray>> Relations = {};  // id, target below word/
    QByteArray Settings = {};                             // the settings part's inner XML
    QByteArray Theme = {};                                // the theme part's whole XML
};

inline QByteArray MakeDrawingDocx(const TDrawingPackage& P)
{
    QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rIdSettings\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
                      "Target=\"settings.xml\"/>";
    // The theme's relationship and its part, added further down, hang on the same condition. Keep
    // the two in step, or the package refers to a part it does not have.
    if (!P.Theme.isEmpty())
        Rels += "<Relationship Id=\"rIdTheme\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
                "Target=\"theme/theme1.xml\"/>";
    for (const auto& [Id, Target] : P.Relations)
        Rels += "<Relationship Id=\"" + Id
                + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\""
                + Target + "\"/>";
    Rels += "</Relationships>";
    // The body-level section must be the last child of w:body, so it follows the caller's content.
    // It describes the last section; a section in a paragraph of the body adds one before it.
    TDocxEntries Entries{
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
        {"word/document.xml",
         QByteArray("<w:document " DRAWING_NS "><w:body>") + P.Body + DrawingSection() + "</w:body></w:document>"},
        {"word/_rels/document.xml.rels", Rels},
        {"word/settings.xml", DocxPart("w:settings", P.Settings)},
    };
    if (!P.Theme.isEmpty())
        Entries += {"word/theme/theme1.xml", P.Theme};
    Entries += P.Parts;
    return MakeZipBytes(Entries);
}

// The element tree and the locks of the shape library, once.
inline void StartDrawingTests()
{
    StartDocxTree();
    // A static in an inline function is one object for the whole program, so the locks are created
    // once however many test files include this header.
    static const bool Locks = [] {
        CreateOfficeLocks();
        return true;
    }();
    (void)Locks;
}

inline std::unique_ptr<TDOCXDocument> LoadDrawingDocx(const TDrawingPackage& P)
{
    // Must come before the conversion, which relies on the element tree being set up.
    StartDrawingTests();
    return LoadDocx(MakeDrawingDocx(P));
}

inline QString DrawingHTML(const TDrawingPackage& P)
{
    // The document is a temporary that lives to the end of this statement; the HTML is returned as
    // a string of its own.
    return LoadDrawingDocx(P)->HTML.AsString();
}

// A drawing with the anchor XML given (attributes and children).
inline QByteArray AnchorDrawing(const QByteArray& AnchorAttrs, const QByteArray& AnchorChildren,
                                const QByteArray& Graphic = QByteArray())
{
    // Children come before the graphic. With empty attributes only a space is left after the
    // element name, which is still well-formed.
    return "<w:drawing><wp:anchor " + AnchorAttrs + ">" + AnchorChildren + Graphic + "</wp:anchor></w:drawing>";
}

inline QByteArray InlineDrawing(const QByteArray& Cx, const QByteArray& Cy, const QByteArray& Graphic)
{
    // Sizes are text in EMU, not pixels: "952500" is 100 px.
    return "<w:drawing><wp:inline><wp:extent cx=\"" + Cx + "\" cy=\"" + Cy + "\"/>" + Graphic
           + "</wp:inline></w:drawing>";
}

inline QByteArray InParagraph(const QByteArray& Drawing, const QByteArray& Text = "text")
{
    // The drawing has a run to itself and the text follows in a second one, so the paragraph is
    // never empty beside the drawing.
    return "<w:p><w:r>" + Drawing + "</w:r><w:r><w:t>" + Text + "</w:t></w:r></w:p>";
}

// A picture graphic of that relationship id and transform.
inline QByteArray PictureGraphic(const QByteArray& RelId, const QByteArray& Xfrm,
                                 const QByteArray& Extra = QByteArray())
{
    // Extra lands inside the blip fill after the blip, the place for a source rectangle.
    return "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"" + RelId + "\"/>" + Extra
           + "</pic:blipFill><pic:spPr>" + Xfrm
           + "<a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic></a:graphicData>"
             "</a:graphic>";
}

inline QByteArray Xfrm(int X, int Y, int Cx, int Cy, const QByteArray& Attrs = QByteArray())
{
    // Numbers are written as they are, in EMU; callers convert pixels with Px().
    return "<a:xfrm " + Attrs + "><a:off x=\"" + QByteArray::number(X) + "\" y=\"" + QByteArray::number(Y)
           + "\"/><a:ext cx=\"" + QByteArray::number(Cx) + "\" cy=\"" + QByteArray::number(Cy) + "\"/></a:xfrm>";
}

// Pixels to EMU.
inline int Px(double Pixels)
{
    // The cast cuts off fractions: Px(0.5) is 4762, not 4762.5.
    return int(Pixels * 9525);
}

template <class T = TDOCXDrawingNode>
T* NthNode(THtXMLNode* Root, QStringView Tag, int N = 0)
{
    // Counts only nodes with the right tag, because the comparison before it stops the increment
    // for others. N starts at 0.
    int Seen = 0;
    // Walks the nodes in document order, beginning after Root, and stops at the first one outside
    // it, so nodes that follow the subtree are not found. A match of another class than T gives
    // null, the same as no match.
    for (THtNode* Node = Root->NextNode(); Node && Node->HasAsParent(Root); Node = Node->NextNode())
        if (Node->Tag() == Tag && Seen++ == N)
            return dynamic_cast<T*>(Node);
    return nullptr;
}

// A tiny PNG (1 x 1, red).
inline QByteArray TinyPng()
{
    // Gives the decoded bytes, as they go into the package. Tests encode them again to compare
    // with the data in the HTML.
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
}
