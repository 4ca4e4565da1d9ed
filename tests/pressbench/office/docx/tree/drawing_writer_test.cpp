// The writer side of drawings: anchor, alignment, picture and wrap on a
// drawing of a loaded tree, then the package saved and read back.

#include "drawing_test_support.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/docx/docx_package_writer.h"
#include "pressbench/svg/image_converter.h"

#include <gtest/gtest.h>

namespace {

// A document whose main part has the relationships rId1 to rId5 and one
// paragraph with an empty drawing.
std::unique_ptr<TDOCXDocument> WriterDocument()
{
    // Ids run without a gap from rId1 to rId5, each with its own target such as media/other3.png,
    // so the next free id is rId6. The picture test depends on that number.
    TDrawingPackage P;
    P.Body = "<w:p><w:r><w:drawing/></w:r></w:p>";
    for (int i = 1; i <= 5; ++i)
        P.Relations += {"rId" + QByteArray::number(i), "media/other" + QByteArray::number(i) + ".png"};
    return LoadDrawingDocx(P);
}

// The pointer is borrowed from the tree under Doc.MainPart, so Doc has to stay alive for as long
// as the drawing is used.
TDOCXDrawingNode* DrawingOf(TDOCXDocument& Doc)
{
    return NthNode(Doc.MainPart.get(), u"w:drawing");
}

}  // namespace

// Anchor and alignment are set while the drawing is still empty, and the picture is added
// afterwards. The result is then read from two sides: the XML below the drawing, and the package's
// parts, content types and relationships. Passing false to SetDOCXDrawingAnchor asks for the
// floating form, which is written as wp:anchor.
TEST(DocxDrawingWriter, PictureXmlPartAndRelationship)
{
    const auto Doc = WriterDocument();
    TDOCXDrawingNode* D = DrawingOf(*Doc);
    ASSERT_NE(D, nullptr);
    SetDOCXDrawingAnchor(D, false);
    SetDOCXDrawingAlign(D, 2);
    TDOCXPicNode* Pic = D->AddPicture(QStringLiteral("photo.png"), TinyPng(), {0, 0, 100, 50});
    // ASSERT rather than EXPECT, because the checks below dereference Pic without testing it
    // again.
    ASSERT_NE(Pic, nullptr);
    EXPECT_EQ(Pic->Tag(), QStringLiteral("pic:pic"));
    const THtXMLNode* Anchor = D->NodebyName(u"wp:anchor");
    ASSERT_NE(Anchor, nullptr);
    // The attribute name is streamed into the message because every pair fails on the same source
    // line; without it the failing attribute would be hard to tell.
    for (const auto& [Name, Value] :
         {std::pair{u"simplePos", u"0"}, std::pair{u"allowOverlap", u"0"}, std::pair{u"layoutInCell", u"1"},
          std::pair{u"relativeHeight", u"251658240"}, std::pair{u"distL", u"0"}, std::pair{u"distT", u"0"}})
        EXPECT_EQ(Anchor->GetAttribute(Name), QStringView(Value)) << QString::fromUtf16(Name).toStdString();
    // Sizes are written in EMU, 9525 to a pixel: 100 * 9525 = 952500 and 50 * 9525 = 476250. The
    // size is stored both in wp:extent and in the picture's own a:ext, and the two have to agree.
    EXPECT_EQ(Anchor->NodebyName(u"wp:extent")->GetAttribute(u"cx"), QStringLiteral("952500"));
    EXPECT_EQ(Anchor->NodebyName(u"wp:extent")->GetAttribute(u"cy"), QStringLiteral("476250"));
    EXPECT_EQ(Pic->NodebyName(u"pic:spPr/a:xfrm/a:ext")->GetAttribute(u"cx"), QStringLiteral("952500"));
    EXPECT_EQ(Pic->NodebyName(u"pic:spPr/a:xfrm/a:ext")->GetAttribute(u"cy"), QStringLiteral("476250"));
    // With rId1 to rId5 taken, the new relationship becomes rId6. The same number, without its
    // prefix, is the id of both wp:docPr and pic:cNvPr.
    EXPECT_EQ(Pic->NodebyName(u"pic:blipFill/a:blip")->GetAttribute(u"r:embed"), QStringLiteral("rId6"));
    EXPECT_EQ(Anchor->NodebyName(u"wp:docPr")->GetAttribute(u"id"), QStringLiteral("6"));
    EXPECT_EQ(Anchor->NodebyName(u"wp:docPr")->GetAttribute(u"name"), QStringLiteral("photo.png"));
    EXPECT_EQ(Pic->NodebyName(u"pic:nvPicPr/pic:cNvPr")->GetAttribute(u"id"), QStringLiteral("6"));
    EXPECT_NE(Pic->NodebyName(u"pic:nvPicPr/pic:cNvPicPr"), nullptr);
    EXPECT_EQ(Anchor->NodebyName(u"wp:positionH/wp:align")->Value(), QStringLiteral("right"));
    EXPECT_EQ(Anchor->NodebyName(u"wp:positionH")->GetAttribute(u"relativeFrom"), QStringLiteral("rightMargin"));
    EXPECT_EQ(Anchor->NodebyName(u"wp:positionV")->GetAttribute(u"relativeFrom"), QStringLiteral("line"));
    EXPECT_NE(Anchor->NodebyName(u"wp:wrapSquare"), nullptr);
    EXPECT_TRUE(D->FloatRight());
    EXPECT_EQ(D->FloatPlacement(), 2);
    EXPECT_EQ(Anchor->NodebyName(u"wp14:sizeRelH/wp14:pctWidth")->Value(), QStringLiteral("0"));
    EXPECT_EQ(Anchor->NodebyName(u"wp14:sizeRelV")->GetAttribute(u"relativeFrom"), QStringLiteral("page"));
    EXPECT_EQ(Anchor->NodebyName(u"a:graphic/a:graphicData")->GetAttribute(u"uri"),
              QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
    // The part, its content type and its relationship.
    ASSERT_TRUE(Doc->PartCatalog.count(QStringLiteral("word/media/photo.png")));
    EXPECT_EQ(Doc->PartCatalog.at(QStringLiteral("word/media/photo.png"))->Bytes, TinyPng());
    EXPECT_NE(Doc->ContentTypesPart->FindNodebyAttr(u"Default", u"Extension", u"png"), nullptr);
    // The target is relative to the folder of the main part, so word/media/photo.png in the
    // catalogue is media/photo.png here. Writing the full name would make it resolve to
    // word/word/media/photo.png.
    EXPECT_EQ(Doc->MainRelations->Target(QStringLiteral("rId6")), QStringLiteral("media/photo.png"));
    // Anchor was fetched before this call and is read after it, so the wrap has to be changed
    // inside the existing anchor node. Replacing that node would leave the pointer dangling.
    SetDOCXDrawingWrap(D, 3);
    EXPECT_EQ(Anchor->NodebyName(u"wp:wrapSquare")->GetAttribute(u"wrapText"), QStringLiteral("bothSides"));
    EXPECT_EQ(D->TextWrap(), twAround);
}

TEST(DocxDrawingWriter, AlignmentKindsAndInlineDrawings)
{
    // Kind 0 is placed against the page and keeps text above and below it; kinds 1 and 2 sit at a
    // margin, follow the line vertically and let text flow around. FloatPlacement is expected to
    // give back the kind that was set.
    const struct
    {
        quint8 Kind;
        const char* HRel;
        const char* VRel;
        const char* Wrap;
        quint8 Placement;
    } Cases[] = {
        {0, "page", "page", "wp:wrapTopAndBottom", 0},
        {1, "leftMargin", "line", "wp:wrapSquare", 1},
        {2, "rightMargin", "line", "wp:wrapSquare", 2},
    };
    for (const auto& Case : Cases) {
        // A new document for each row, so that no anchor, alignment or picture is carried over
        // from the row before.
        const auto Doc = WriterDocument();
        TDOCXDrawingNode* D = DrawingOf(*Doc);
        SetDOCXDrawingAnchor(D, false);
        SetDOCXDrawingAlign(D, Case.Kind);
        D->AddPicture(QStringLiteral("a.png"), TinyPng(), {10, 20, 60, 45});
        EXPECT_EQ(D->NodebyName(u"wp:anchor/wp:positionH")->GetAttribute(u"relativeFrom"),
                  QString::fromLatin1(Case.HRel));
        EXPECT_EQ(D->NodebyName(u"wp:anchor/wp:positionV")->GetAttribute(u"relativeFrom"),
                  QString::fromLatin1(Case.VRel));
        EXPECT_NE(D->NodebyName(QStringLiteral("wp:anchor/") + QString::fromLatin1(Case.Wrap)), nullptr) << Case.Wrap;
        EXPECT_EQ(D->FloatPlacement(), Case.Placement);
        // FindNode reaches a:off below the picture's nested elements, whereas NodebyName is given
        // a path from the node. The offsets are EMU again: 10 * 9525 = 95250 and 20 * 9525 =
        // 190500.
        const THtXMLNode* Off = D->FindNode(u"a:off") ? static_cast<const THtXMLNode*>(D->FindNode(u"a:off")) : nullptr;
        ASSERT_NE(Off, nullptr);
        EXPECT_EQ(Off->GetAttribute(u"x"), QStringLiteral("95250"));
        EXPECT_EQ(Off->GetAttribute(u"y"), QStringLiteral("190500"));
    }
    const auto Doc = WriterDocument();
    TDOCXDrawingNode* D = DrawingOf(*Doc);
    SetDOCXDrawingAnchor(D, true);
    SetDOCXDrawingAlign(D, 1);
    // Kind 9 lies outside the 0 to 2 of the table. Neither it nor the valid kind 1 before it may
    // give an inline drawing an anchor, a wrap element or relative sizes.
    SetDOCXDrawingAlign(D, 9);
    D->AddPicture(QStringLiteral("b.png"), TinyPng(), {0, 0, 100, 50});
    EXPECT_TRUE(D->IsInline());
    EXPECT_EQ(D->NodebyName(u"wp:anchor"), nullptr);
    EXPECT_EQ(D->FindNode(u"wp:wrapSquare"), nullptr);
    EXPECT_EQ(D->FindNode(u"wp:wrapTopAndBottom"), nullptr);
    EXPECT_EQ(D->FindNode(u"wp14:sizeRelH"), nullptr);
    EXPECT_EQ(D->FindNode(u"wp14:sizeRelV"), nullptr);
    SetDOCXDrawingWrap(D, 0);
    EXPECT_EQ(D->NodebyName(u"wp:anchor"), nullptr);
}

TEST(DocxDrawingWriter, RoundTripThroughTheConverter)
{
    for (const bool Inline : {true, false}) {
        const auto Doc = WriterDocument();
        TDOCXDrawingNode* D = DrawingOf(*Doc);
        SetDOCXDrawingAnchor(D, Inline);
        SetDOCXDrawingAlign(D, 1);
        D->AddPicture(QStringLiteral("round.png"), TinyPng(), {0, 0, 120, 80});
        SetDOCXDrawingWrap(D, 2);
        // Rectangle and placement are taken from the tree in memory, to be compared with what the
        // reloaded package gives.
        const TRectF Written = D->ShapeRect();
        const quint8 Placement = D->FloatPlacement();
        const auto Back = LoadDocx(DOCXPackageBytes(*Doc));
        TDOCXDrawingNode* Read = DrawingOf(*Back);
        // This ASSERT can leave the test early, so it stands before the image converter is
        // registered; a return after that point would leave it registered for later tests.
        ASSERT_NE(Read, nullptr);
        EXPECT_EQ(Read->IsInline(), Inline);
        EXPECT_EQ(Read->ShapeRect(), Written);
        EXPECT_EQ(Read->FloatPlacement(), Placement);
        StartDrawingTests();
        THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
        RegisterOfficeConverters({{QStringLiteral("DOCX"), [] { return std::make_shared<TDOCXConverterInt>(); }}});
        QBuffer Input;
        Input.setData(DOCXPackageBytes(*Doc));
        Input.open(QIODevice::ReadOnly);
        const QString Html = THtDocumentConverter::StreamtoHTML(Input, QStringLiteral("DOCX"));
        // Registration is static state shared by the whole test program, so it is undone in each
        // pass, before the HTML is checked.
        THtDocumentConverter::UnRegisterPictova();
        EXPECT_TRUE(Html.contains(QStringLiteral("width:120px;height:80px;"))) << Html.toStdString();
        EXPECT_TRUE(Html.contains(
            QStringLiteral("width: 120px; height:80px;\" loading=\"lazy\" src=\"data:image/bitmap;base64,")
            + QString::fromLatin1(TinyPng().toBase64())))
            << Html.toStdString();
        // Alignment kind 1 is the left one, so the floating drawing has to come out with
        // float:left.
        if (!Inline) {
            EXPECT_TRUE(Html.contains(QStringLiteral("float:left;position:relative;"))) << Html.toStdString();
        }
    }
}
