// Pictures written by the document for the element tree: DrawingML
// pictures at their extent and VML shapes with their picture and content.

#include "pressbench/office/base/office_hooks.h"
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// The ampersand is escaped in the target but plain in the part name that Load adds, so the lookup
// works on the decoded name. The upper-case EMF extension must be recognised too.
const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId7\" Target=\"media/p&amp;q.png\"/>"
                        "<Relationship Id=\"rId8\" Target=\"media/m.EMF\"/></Relationships>";

// The extent is in EMU, of which 9525 make one CSS pixel: 952500 by 476250 is 100 by 50 px. An
// empty RelId gives a picture without a source.
QByteArray Drawing(const char* RelId)
{
    return QByteArray("<w:p><w:r><w:drawing "
                      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><wp:inline><wp:extent "
                      "cx=\"952500\" cy=\"476250\"/><a:graphic><a:graphicData><a:blip r:embed=\"")
           + RelId + "\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

// The first shape has a position, a wrap, a picture and text, and its style carries an escaped
// quote. The second is nested in a group and has text alone.
const QByteArray Pict = "<w:p><w:r><w:pict xmlns:w10=\"urn:schemas-microsoft-com:office:word\"><v:shape "
                        "style=\"position:absolute;width:20pt&quot;\"><w10:wrap type=\"square\"/><v:imagedata "
                        "r:id=\"rId7\"/><v:textbox><w:txbxContent><w:p><w:r><w:t>inside</w:t></w:r></w:p>"
                        "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>"
                        "<w:p><w:r><w:pict><v:group><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>grouped"
                        "</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></v:group></w:pict></w:r></w:p>";

// The pictures are three plain letters rather than real images, which keeps the expected output
// short.
std::unique_ptr<TDOCXDocument> Load(const QByteArray& Body)
{
    return LoadDocx(MakeDocx(
        Body, {{"word/_rels/document.xml.rels", Rels}, {"word/media/p&q.png", "PNG"}, {"word/media/m.EMF", "EMF"}}));
}

// N counts from 0 and goes down just on a matching tag, because the comparison comes first. With
// too few matches the result is null, so callers must ask for an element the body has.
THtXMLNode* Nth(TDOCXDocument& Doc, QStringView Tag, int N)
{
    for (THtNode* Node = Doc.MainPart.get(); Node; Node = Node->NextNode())
        if (Node->Tag() == Tag && N-- == 0)
            return static_cast<THtXMLNode*>(Node);
    return nullptr;
}

}  // namespace

TEST(DocxDocument, DrawingPictureAtItsExtent)
{
    const auto Doc = Load(Drawing("rId7") + Drawing(""));
    TFastString Out;
    Doc->WriteDrawingImage(Nth(*Doc, u"w:drawing", 0), Out);
    // UE5H is the Base64 form of the three bytes PNG.
    EXPECT_EQ(Out.AsString(), QStringLiteral("<img alt=\"\" style=\"width:100px;height: 50px\" "
                                             "src=\"data:image/bitmap;base64,UE5H\"/>"));
    TFastString None;
    Doc->WriteDrawingImage(Nth(*Doc, u"w:drawing", 1), None);
    EXPECT_EQ(None.AsString(), QString());

    // Without embedding, the source is ImagePath followed by the part name, with its ampersand
    // escaped again for the attribute.
    Doc->EmbedImages = false;
    Doc->ImagePath = QStringLiteral("img/");
    TFastString Linked;
    Doc->WriteDrawingImage(Nth(*Doc, u"w:drawing", 0), Linked);
    EXPECT_TRUE(Linked.AsString().endsWith(QStringLiteral(" loading=\"lazy\" src=\"img/word/media/p&amp;q.png\"/>")))
        << Linked.AsString().toStdString();
}

TEST(DocxDocument, DrawingMetafileThroughTheHook)
{
    const auto Doc = Load(Drawing("rId8"));
    Doc->ImagesEnabled = false;
    TFastString Out;
    Doc->WriteDrawingImage(Nth(*Doc, u"w:drawing", 0), Out);
    // Nothing was appended here, so the same Out can take the second call's result.
    EXPECT_EQ(Out.AsString(), QString());  // no metafile player: nothing
    OfficeHooks().MetafileToHTML = [](const QByteArray& Bytes, const QRectF& Rect, const QString&, bool NoImages) {
        return QStringLiteral("<svg %1 %2x%3 %4/>")
            .arg(QString::fromLatin1(Bytes))
            .arg(Rect.width())
            .arg(Rect.height())
            .arg(NoImages);
    };
    Doc->WriteDrawingImage(Nth(*Doc, u"w:drawing", 0), Out);
    // The hook is global to the process, so it is cleared before the check to keep it from
    // reaching later tests.
    OfficeHooks().MetafileToHTML = nullptr;
    EXPECT_EQ(Out.AsString(), QStringLiteral("<svg EMF 100x50 1/>"));
}

TEST(DocxDocument, VmlShapeWithPictureAndContent)
{
    const auto Doc = Load(Pict);
    TFastString Out;
    Doc->WriteVmlShape(Nth(*Doc, u"w:pict", 0), Out);
    const QString H = Out.AsString();
    // The square wrap turns the absolute position into a left float with static position. The
    // quote in the style must stay escaped, or it would end the attribute early.
    EXPECT_TRUE(H.startsWith(QStringLiteral("<div class=\"docxshape\" style=\"float:left;position:static;width:20pt"
                                            "&quot;\"><img alt=\"\" style=\"width:100%;height:100%;\" "
                                            "src=\"data:image/bitmap;base64,UE5H\">")))
        << H.toStdString();
    EXPECT_TRUE(H.contains(QStringLiteral(">inside</div>")));
    EXPECT_TRUE(H.endsWith(QStringLiteral("</div></div> ")));

    TFastString Group;
    Doc->WriteVmlShape(Nth(*Doc, u"w:pict", 1), Group);
    // A shape inside a group without a picture gets no docxshape wrapper, but its text must still
    // be written.
    EXPECT_FALSE(Group.AsString().contains(QStringLiteral("docxshape")));
    EXPECT_TRUE(Group.AsString().contains(QStringLiteral(">grouped</div>"))) << Group.AsString().toStdString();
}
