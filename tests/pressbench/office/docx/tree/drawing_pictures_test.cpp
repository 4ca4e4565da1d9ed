// Pictures: crops, rotations by the rotation mode of their drawing, flips,
// metafiles, embedded and referenced images and missing relationships.

#include "drawing_test_support.h"

#include "common/empty_wmf.h"

#include <gtest/gtest.h>

namespace {

// The mode is written as text into the document settings. The cases below show that the same
// quarter turn is drawn differently for 12 and 15.
QByteArray CompatSettings(const char* Mode)
{
    return QByteArray("<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:val=\"") + Mode + "\"/></w:compat>";
}

// One inline drawing of 100 x 50 px with a single relationship, rId5. Target is relative to the
// word folder, so the part is stored under "word/" plus Target. Its bytes are those of a PNG
// whatever the extension says; tests that need other content replace Parts afterwards.
TDrawingPackage PicturePackage(const QByteArray& Graphic, const char* Mode = "15",
                               const QByteArray& Target = "media/image1.png")
{
    TDrawingPackage P;
    P.Body = InParagraph(InlineDrawing("952500", "476250", Graphic));
    P.Relations = {{"rId5", Target}};
    P.Parts = {{"word/" + Target, TinyPng()}};
    P.Settings = CompatSettings(Mode);
    return P;
}

// The picture has the size of its drawing, 100 x 50 px. The default Id matches the relationship
// made by PicturePackage; another one gives a picture without an image.
QByteArray Picture(const QByteArray& XfrmAttrs, const QByteArray& Crop = QByteArray(), const QByteArray& Id = "rId5")
{
    return PictureGraphic(Id, Xfrm(0, 0, 952500, 476250, XfrmAttrs), Crop);
}

}  // namespace

TEST(DocxPictures, TransformsByRotationModeAndFlips)
{
    // Angles are in 60000ths of a degree: 2700000 is 45, 16200000 is 270. CSS applies the corner
    // form from right to left: (-50, -25) brings the centre of the 100 x 50 picture to the origin,
    // it is turned there, and (25, 50) puts it in the middle of the turned 50 x 100 box. Mode 12
    // turns 90 degrees about the centre but 270 about the corner. With a flip, the scale stands
    // right after the rotation and so acts first; in mode 15, 90 degrees then loses the corner
    // form while 270 keeps it.
    const struct
    {
        const char* Name;
        QByteArray Attrs;
        const char* Mode;
        const char* Css;
    } Cases[] = {
        {"90 degrees, mode 15: quarter turn about the corner", "rot=\"5400000\"", "15",
         "transform-origin: 0 0; transform: translate(25px, 50px) rotate(90deg) translate(-50px, -25px);"},
        {"90 degrees, mode 12: about the centre", "rot=\"5400000\"", "12",
         "transform: rotate(90deg);transform-origin: 50% 50%;"},
        {"270 degrees, mode 12: about the corner", "rot=\"16200000\"", "12",
         "transform-origin: 0 0; transform: translate(25px, 50px) rotate(270deg) translate(-50px, -25px);"},
        {"45 degrees", "rot=\"2700000\"", "12", "transform: rotate(45deg);transform-origin: 50% 50%;"},
        {"flipped both ways", "flipH=\"1\" flipV=\"1\"", "15", "transform: scale(-1, -1);"},
        {"flipped horizontally", "flipH=\"1\"", "15", "transform: scale(-1, 1);"},
        {"flipped vertically", "flipV=\"on\"", "15", "transform: scale(1, -1);"},
        {"rotated and flipped", "rot=\"5400000\" flipH=\"1\"", "15", "transform: rotate(90deg) scale(-1, 1);"},
        {"270 and flipped", "rot=\"16200000\" flipV=\"1\"", "15",
         "transform-origin: 0 0; transform: translate(25px, 50px) rotate(270deg) scale(1, -1) translate(-50px, "
         "-25px);"},
    };
    for (const auto& Case : Cases) {
        // Each case builds its own package, because the mode belongs to the document settings and
        // not to the picture.
        const QString Html = DrawingHTML(PicturePackage(Picture(Case.Attrs), Case.Mode));
        EXPECT_TRUE(Html.contains(QString::fromUtf8(Case.Css))) << Case.Name << "\n" << Html.toStdString();
    }
    // The drawing of a quarter-turned picture swaps its box.
    const QString Turned = DrawingHTML(PicturePackage(Picture("rot=\"5400000\"")));
    EXPECT_TRUE(Turned.contains(QStringLiteral("display:inline-block;height:100px;width:50px;")));
}

TEST(DocxPictures, HalfPixelsAndRotationFormulas)
{
    // Halves are kept exactly and whole results are written without a decimal. The odd negative
    // value matters: integer division would turn -3 into -1 instead of -1.5.
    EXPECT_EQ(HalfPx(5), QStringLiteral("2.5px"));
    EXPECT_EQ(HalfPx(-4), QStringLiteral("-2px"));
    EXPECT_EQ(HalfPx(-3), QStringLiteral("-1.5px"));
    EXPECT_EQ(PictureRotateCSS(-90, 100, 50, 0),
              QStringLiteral("transform-origin: 0 0; transform: translate(25px, 50px) rotate(-90deg) "
                             "translate(-50px, -25px);"));
    // Odd sizes give half pixels in both translations: 101 / 2 = 50.5 and 51 / 2 = 25.5, swapped
    // between the first and the second.
    EXPECT_EQ(PictureRotateCSS(90, 101, 51, 2),
              QStringLiteral("transform-origin: 0 0; transform: translate(25.5px, 50.5px) rotate(90deg) "
                             "translate(-50.5px, -25.5px);"));
}

TEST(DocxPictures, CropTenPercent)
{
    // Crop values are thousandths of a percent, so 10000 is 10% on each side. The remaining 80%
    // has to fill 100 px, which makes the whole image 100 / 0.8 = 125 px wide. It is shifted left
    // by a tenth of that, 12.5 px, written as -12, and the outer div hides the rest.
    const QString Html = DrawingHTML(PicturePackage(Picture("", "<a:srcRect l=\"10000\" r=\"10000\"/>")));
    EXPECT_TRUE(Html.contains(QStringLiteral(
        "<div style=\"position:absolute;max-width:100%;max-height:100%;overflow:hidden;width:100px;height:50px;\">"
        "<img alt=\"\" style=\"position: relative;left: -12px; top: 0px; width: 125px; height:50px;")))
        << Html.toStdString();
    // The clipping div must be closed right after the image, or what follows would be clipped as
    // well.
    EXPECT_TRUE(Html.contains(QStringLiteral("\"/></div>")));
}

TEST(DocxPictures, EmbeddingOnAndOff)
{
    const QString Embedded = DrawingHTML(PicturePackage(Picture("")));
    EXPECT_TRUE(Embedded.contains(QStringLiteral("loading=\"lazy\" src=\"data:image/bitmap;base64,")
                                  + QString::fromLatin1(TinyPng().toBase64()) + QStringLiteral("\"/>")));
    // Sets the image options before loading, which DrawingHTML gives no way to do, and so has to
    // call StartDrawingTests itself.
    auto Referenced = [](const TDrawingPackage& P) {
        StartDrawingTests();
        TDOCXDocument Doc;
        Doc.EmbedImages = false;
        Doc.ImagePath = QStringLiteral("images/");
        Doc.LoadfromBytes(MakeDrawingDocx(P));
        return Doc.HTML.AsString();
    };
    const QString Linked = Referenced(PicturePackage(Picture(""), "15", "media/Image1.PNG"));
    // The link is ImagePath followed by the full part name, with its upper and lower case
    // unchanged.
    EXPECT_TRUE(Linked.contains(QStringLiteral("src=\"images/word/media/Image1.PNG\"/>"))) << Linked.toStdString();
    // Reading the relationships turns the entity into a real quote. It must be escaped again on
    // output, since a bare quote would end the src attribute.
    TDrawingPackage Quoted = PicturePackage(Picture(""), "15", "media/a&quot;b.png");
    // The link is made from the relationship alone, so no image part is needed.
    Quoted.Parts = {};
    const QString Escaped = Referenced(Quoted);
    EXPECT_TRUE(Escaped.contains(QStringLiteral("src=\"images/word/media/a&quot;b.png\"/>"))) << Escaped.toStdString();
    EXPECT_FALSE(Escaped.contains(QStringLiteral("a\"b")));
}

TEST(DocxPictures, MissingRelationshipGivesAnEmptySource)
{
    // An id without a relationship still gives an img element, with no data after the comma, and
    // the conversion goes on.
    const QString Html = DrawingHTML(PicturePackage(Picture("", QByteArray(), "rIdMissing")));
    EXPECT_TRUE(Html.contains(QStringLiteral("src=\"data:image/bitmap;base64,\"/>"))) << Html.toStdString();
    // With neither a blip nor a transform the image has no size of its own; the 100 x 50 of the
    // drawing is not used in its place.
    const QString NoEmbed = DrawingHTML(
        PicturePackage("<a:graphic><a:graphicData><pic:pic><pic:spPr/></pic:pic></a:graphicData></a:graphic>"));
    EXPECT_TRUE(NoEmbed.contains(QStringLiteral("width: 0px; height:0px;"))) << NoEmbed.toStdString();
}

// A metafile is drawn uncropped at the picture's size.
TEST(DocxPictures, MetafilesThroughTheMetafilePlayer)
{
    // The crop is there to be ignored: the last check makes sure that no clipping div is written
    // for it.
    TDrawingPackage P = PicturePackage(Picture("", "<a:srcRect l=\"10000\"/>"), "15", "media/image2.emf");
    // Replaces the PNG bytes that PicturePackage put under this name with a real metafile.
    P.Parts = {{"word/media/image2.emf", EmptyWmf()}};
    const QString Html = DrawingHTML(P);
    EXPECT_TRUE(Html.contains(QStringLiteral("<svg"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("width=\"100\" height=\"50\""))) << Html.toStdString();
    EXPECT_FALSE(Html.contains(QStringLiteral("<img")));
    EXPECT_FALSE(Html.contains(QStringLiteral("overflow:hidden")));
}

TEST(DocxPictures, GroupMembersInStoriesAreAbsolute)
{
    const auto Doc = LoadDrawingDocx({"<w:p/>"});
    const QByteArray Pic = "<pic:pic><pic:blipFill><a:blip r:embed=\"rId5\"/></pic:blipFill><pic:spPr>"
                           + Xfrm(0, 0, 952500, 476250) + "</pic:spPr></pic:pic>";
    // The same group picture below a header or a body root, so the root tag is the only difference
    // between the two runs. The caller must hold on to the returned tree while it uses nodes from
    // it.
    auto Tree = [&Doc, &Pic](const char* Root) {
        const QByteArray Xml = QByteArray("<") + Root
                               + " " DRAWING_NS "><w:p><w:r><w:drawing><wp:inline>"
                                 "<wp:extent cx=\"952500\" cy=\"476250\"/><a:graphic><a:graphicData><wpg:wgp>"
                               + Pic + "</wpg:wgp></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p></"
                               + Root + ">";
        return THtXMLNode::CreateWithTag<TDOCXNode>(QString::fromUtf8(Xml), Doc.get());
    };
    for (const auto& [Root, Absolute] : {std::pair{"w:hdr", true}, std::pair{"w:body", false}}) {
        const auto T = Tree(Root);
        auto* P = NthNode<TDOCXPicNode>(T.get(), u"pic:pic");
        ASSERT_NE(P, nullptr);
        EXPECT_TRUE(P->InGroup());
        EXPECT_EQ(P->StoryGroupPic(), Absolute) << Root;
        EXPECT_EQ(P->PicEmbedId(), QStringLiteral("rId5"));
        EXPECT_EQ(P->PicRotationMode(), 0);
        TFastString Out;
        // Called on the picture itself, so the output begins with the img tag and not with the
        // wrapper of the drawing.
        P->AsHTML(Out);
        EXPECT_EQ(Out.AsString().startsWith(QStringLiteral("<img alt=\"\" style=\"position: absolute;")), Absolute)
            << Root;
    }
}

TEST(DocxPictures, HeaderPicturesUseTheHeaderRelationships)
{
    // The main part's rId5 is another picture: the header's own rId5 wins.
    TDrawingPackage P;
    // rId5 is defined in the main part here and again in the header's own relationships file, with
    // different targets. rIdHeader is what the section's header reference resolves to.
    P.Relations = {{"rId5", "media/main.png"}, {"rIdHeader", "header1.xml"}};
    // The two images must differ in their bytes, because the checks tell them apart by the base64
    // text.
    const QByteArray HeaderPng = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYPgPAAEDAQAIicLsAAAAAElFTkSuQmCC");
    P.Parts = {
        {"word/media/main.png", TinyPng()},
        {"word/media/header.png", HeaderPng},
        {"word/header1.xml",
         "<w:hdr " DRAWING_NS "><w:p><w:r>" + InlineDrawing("952500", "476250", Picture("")) + "</w:r></w:p></w:hdr>"},
        {"word/_rels/header1.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
         "Target=\"media/header.png\"/></Relationships>"},
    };
    // The section properties with the header reference sit in the only body paragraph, which has
    // no picture, so an image in the output can only come from the header.
    P.Body = "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHeader\"/></w:sectPr></w:pPr>"
             "</w:p>";
    const QString Html = DrawingHTML(P);
    EXPECT_TRUE(Html.contains(QStringLiteral("base64,") + QString::fromLatin1(HeaderPng.toBase64())))
        << Html.toStdString();
    // Finding the header's image is not enough; the main part's image must not have been written
    // as well.
    EXPECT_FALSE(Html.contains(QString::fromLatin1(TinyPng().toBase64())));
}
