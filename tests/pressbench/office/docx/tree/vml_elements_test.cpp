/*
 * Converts small VML drawings to HTML and compares the markup with expected pieces. Most tests
 * list cases in a table and hand it to CheckHTML, which wraps the shapes of each case in a w:pict
 * element, converts them and looks for text that must or must not appear. Others load a document
 * directly, where a conversion error, deep nesting or a real LibreOffice file is the subject.
 * Expected lengths are CSS pixels, so points are multiplied by 96/72 and group units are scaled to
 * the size of their group.
 */
#include "vml_test_support.h"

#include "platform/core/errors.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One row of a table: the VML that goes inside w:pict, the pieces its HTML must contain and those
// it must not. The pieces are bare pointers, so fill them from string literals and not from
// temporary strings.
struct TElementCase
{
    const char* Name;
    QByteArray Shapes;
    std::vector<const char*> Has;
    std::vector<const char*> HasNot;
};

// Embed chooses how pictures are written: true puts their bytes into the page as base64 data,
// false links to a file below img/. Each case is converted by itself, so shapes of one row cannot
// satisfy the pieces of another.
void CheckHTML(const std::vector<TElementCase>& Cases, bool Embed = true)
{
    for (const TElementCase& Case : Cases) {
        const QString Html = VmlHTML(VmlPict(Case.Shapes), Embed);
        ExpectPieces(Html, Case.Has, Case.HasNot, Case.Name);
    }
}

// The sides differ on purpose-relevant terms: corner radii depend on the shorter one, so 50 and
// 100 give different results. The text has no space at either end, and each use has to supply the
// one before it.
const QByteArray PixelBox = "style=\"position:absolute;width:100px;height:50px\"";

}  // namespace

// An arc size is a fraction of the shorter side: 10923f is 10923 / 65536 = 0.1667, times 50 gives
// 8.3px, and 0.5 gives 25px. An oval has radii of half its width and height. Its stroke is a
// separate ring centred on the edge: with a 2px stroke it starts at -1px, measures 102 by 52 and
// has radii 51px / 26px.
TEST(VmlElements, RectanglesRoundRectanglesAndOvals)
{
    CheckHTML({
        {"rectangle",
         "<v:rect " + PixelBox
             + "><v:textbox><w:txbxContent><w:p><w:r><w:t>inside</w:t></w:r></w:p>"
               "</w:txbxContent></v:textbox></v:rect>",
         {"<div style=\"position: absolute;background-color:white;", ">inside<", "</div></div>"},
         {"border-radius"}},
        {"round rectangle without arcsize",
         "<v:roundrect " + PixelBox + "/>",
         {"<div style=\"position: absolute;"},
         {"border-radius"}},
        {"arcsize in 16.16", "<v:roundrect arcsize=\"10923f\" " + PixelBox + "/>", {"border-radius:8.3px;"}, {}},
        {"arcsize as a fraction", "<v:roundrect arcsize=\"0.5\" " + PixelBox + "/>", {"border-radius:25px;"}, {}},
        {"oval", "<v:oval " + PixelBox + "/>", {"border-radius:50px / 25px;"}, {}},
        {"oval ring",
         "<v:oval strokeweight=\"2px\" " + PixelBox + "/>",
         {"<div style=\"position: absolute; left: -1px; top: -1px; width: 102px; height: 52px; box-sizing: "
          "border-box; border: 2px solid black; border-radius: 51px / 26px\"></div>"},
         {}},
        {"dashed oval ring",
         "<v:oval " + PixelBox + "><v:stroke dashstyle=\"dot\" color=\"#00ff00\"/></v:oval>",
         {"border: 1px dotted #00ff00;"},
         {}},
        {"unstroked oval", "<v:oval stroked=\"f\" " + PixelBox + "/>", {"border-radius:50px / 25px;"}, {"box-sizing"}},
        {"transparent oval",
         "<v:oval fillcolor=\"red\" " + PixelBox + "><v:fill opacity=\"0\"/></v:oval>",
         {},
         {"background", "opacity"}},
    });
}

// A trailing f means 65536ths, so 32768f is 0.5; without it the number is the fraction itself.
// Text that fits neither form raises EConvertError out of the load, because the HTML is produced
// while the document is loaded.
TEST(VmlElements, UnreadableArcSizeFailsTheConversion)
{
    EXPECT_DOUBLE_EQ(ArcSizeFraction(QStringLiteral("32768f")), 0.5);
    EXPECT_DOUBLE_EQ(ArcSizeFraction(QStringLiteral("0.25")), 0.25);
    StartVml();
    for (const char* Arc : {"abc", "1.5f", "f", ""}) {
        // An empty arc size is the exception among these values: it converts without an error, so
        // it is checked separately.
        if (*Arc == 0) {
            EXPECT_NO_THROW(VmlHTML(VmlPict("<v:roundrect arcsize=\"\" " + PixelBox + "/>")));
            continue;
        }
        TDOCXDocument Doc;
        EXPECT_THROW(Doc.LoadfromBytes(MakeDocx(VmlPict("<v:roundrect arcsize=\"" + QByteArray(Arc) + "\"/>"))),
                     EConvertError)
            << Arc;
    }
}

TEST(VmlElements, ShapesAndTextPaths)
{
    CheckHTML({
        {"word art",
         "<v:shape fillcolor=\"red\" " + PixelBox
             + "><v:textpath style=\"font-family:&quot;Arial Black&quot;;font-size:36pt\" "
               "string=\"ABC\"/></v:shape>",
         {"color:red;", "viewBox=\"0 0 84.71 48\"", "<text x=\"0\" y=\"0\">ABC</text>",
          "<svg style=\"width:100%;font-family:'Arial Black';font-size:36pt\""},
         {"background-color"}},
        {"text path text escaped",
         "<v:shape " + PixelBox + "><v:textpath string=\"a&lt;b&amp;\"/></v:shape>",
         {">a&lt;b&amp;</text>", "viewBox=\"0 0 30.59 13\""},
         {}},
        {"text path style escaped",
         "<v:shape " + PixelBox
             + "><v:textpath style=\"font-size:10px;&lt;x&gt;\" "
               "string=\"A\"/></v:shape>",
         {"&lt;x&gt;"},
         {"<x>"}},
        {"empty text path", "<v:shape " + PixelBox + "><v:textpath style=\"font-size:10px\"/></v:shape>", {}, {"<svg"}},
        {"shape div without the absolute prefix",
         "<v:shape " + PixelBox + "/>",
         {"<div style=\"background-color:white;"},
         {"position: absolute;"}},
        {"picture frame",
         "<v:shape " + PixelBox + "><v:imagedata r:id=\"rId5\"/></v:shape>",
         {"<img alt=\"\" style=\"width:100%;height:100%;\" src=\"data:image/bitmap;base64,UE5HREFUQQ==\">"},
         {"background-color"}},
        {"picture without a part",
         "<v:shape " + PixelBox + "><v:imagedata r:id=\"rId99\"/></v:shape>",
         {"src=\"data:image/bitmap;base64,\">"},
         {}},
        {"picture without an id", "<v:shape " + PixelBox + "><v:imagedata/></v:shape>", {}, {"<img"}},
    });
    // The "w:pict" element itself writes no markup: only its children do.
    const QString Empty = VmlHTML(VmlPict(""));
    // A shape type is a definition for shapes to refer to, so it has to leave the output the same
    // as that of an empty w:pict.
    EXPECT_EQ(VmlHTML(VmlPict("<v:shapetype id=\"t\"><v:stroke/></v:shapetype>")), Empty);
}

// With embedding off, a picture becomes a lazily loaded link made of img/ and its part name. A
// metafile is drawn as inline SVG in both modes, so no img element may appear for it.
TEST(VmlElements, ImageData)
{
    CheckHTML({{"linked picture",
                "<v:shape " + PixelBox + "><v:imagedata r:id=\"rId5\"/></v:shape>",
                {"<img alt=\"\" style=\"width:100%;height:100%;\" loading=\"lazy\" src=\"img/word/media/image1.png\">"},
                {"base64"}},
               {"linked name escaped",
                "<v:shape " + PixelBox + "><v:imagedata r:id=\"rId6\"/></v:shape>",
                {"src=\"img/word/media/a').png\""},
                {}}},
              false);
    CheckHTML({{"metafile", "<v:shape " + PixelBox + "><v:imagedata r:id=\"rId7\"/></v:shape>", {"<svg"}, {"<img"}}});
    // Metafile bytes are read with embedding off too.
    CheckHTML(
        {{"linked metafile", "<v:shape " + PixelBox + "><v:imagedata r:id=\"rId7\"/></v:shape>", {"<svg"}, {"<img"}}},
        false);
}

// Members are placed in the units of their group. In the first case 200px over 2000 units gives
// 0.1px a unit, so left 1000 is 100px and height 250 is 25px. Nesting multiplies the scales: the
// inner group takes 50 of 100 units of 200px, which is 100px, and its 10 units are 10px each, so
// the rectangle at 5 lands on 50px. The inline group is 126pt or 168px wide, half of which is
// 84px.
TEST(VmlElements, Groups)
{
    CheckHTML({
        {"group",
         "<v:group style=\"position:absolute;left:10px;top:20px;width:200px;height:100px\" "
         "coordsize=\"2000,1000\"><v:rect style=\"position:absolute;left:1000;top:500;width:500;"
         "height:250\"/><v:oval style=\"position:absolute;left:0;top:0;width:200;height:200\"/></v:group>",
         {"<div style=\"left:0px;top:0px;background-color:white;",
          "<div style=\"position: absolute;background-color:white;border-color:black;border-width:1px;height:25px;"
          "left:100px;",
          "border-radius:10px / 10px;", "</div></div></div>"},
         {}},
        {"nested groups",
         "<v:group style=\"position:absolute;width:200px;height:200px\" coordsize=\"100,100\">"
         "<v:group style=\"position:absolute;left:50;top:50;width:50;height:50\" coordsize=\"10,10\">"
         "<v:rect style=\"position:absolute;left:5;top:5;width:5;height:5\"/></v:group></v:group>",
         {"left:100px;position:absolute;top:100px;", "height:50px;left:50px;"},
         {}},
        // A group in the line holds its members: they are placed inside it.
        {"inline group",
         "<v:group style=\"width:126pt;height:99pt;mso-position-horizontal-relative:char\" coordsize=\"100,100\">"
         "<v:rect style=\"position:absolute;left:50;top:50;width:50;height:50\"/></v:group>",
         {"display:inline-block;", "position:relative;", "left:84px;outline", "top:66px;width:84px;"},
         {}},
    });
    // A right-anchored group keeps its "right" offset.
    const auto Doc = LoadVml(VmlPict("<v:rect/>") + "<w:p><w:pPr>" + VmlSection(12240, 1440) + "</w:pPr></w:p>"
                             + "<w:p><w:pPr>" + VmlSection(12240, 1800) + "</w:pPr></w:p>");
    // The header is parsed as a separate fragment but tied to Doc, which holds the two sections
    // made above. Doc is declared first and so is still alive while the fragment is in use.
    const auto Header = THtXMLNode::CreateWithTag<TDOCXNode>(
        QStringLiteral("<w:hdr><w:p><w:r><w:pict><v:group style=\"position:fixed;"
                       "mso-position-horizontal-relative:page;mso-position-horizontal:right;left:5px;width:50pt\"/>"
                       "</w:pict></w:r></w:p></w:hdr>"),
        Doc.get());
    TFastString Out;
    // Only the header node is rendered into Out, so the rectangle in the body of Doc cannot affect
    // the checks.
    Header->AsHTML(Out);
    const QString Html = Out.AsString();
    EXPECT_TRUE(Html.contains(QStringLiteral("<div data-dud-sheet-fixed=\"1\" data-dud-sheet-edge=\"1\" "
                                             "style=\"top:0px;")))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("right:12px;"))) << Html.toStdString();
}

// Each group writes left:0px;top:0px; once, so counting that text counts the groups that were
// rendered. At depth 1000 none may be lost.
TEST(VmlElements, DeepGroupsStopAtTheParserCap)
{
    auto Nested = [](int Depth) {
        QByteArray Open;
        QByteArray Close;
        for (int i = 0; i < Depth; ++i) {
            Open += "<v:group style=\"position:absolute;width:100px;height:100px\" coordsize=\"50,50\">";
            Close += "</v:group>";
        }
        return MakeDocx(VmlPict(Open + "<v:rect style=\"left:1;width:1\"/>" + Close));
    };
    StartVml();
    TDOCXDocument Deep;
    Deep.LoadfromBytes(Nested(1000));
    EXPECT_EQ(Deep.HTML.AsString().count(QStringLiteral("left:0px;top:0px;")), 1000);
    // Past the parser's depth cap the body is cut; nothing overflows.
    TDOCXDocument TooDeep;
    // Both outcomes are accepted at this depth: a load that throws Exception and one that ends
    // with a cut body. What matters is that the process survives and the count stays within 1024.
    try {
        TooDeep.LoadfromBytes(Nested(3000));
    } catch (const Exception&) {
    }
    EXPECT_LE(TooDeep.HTML.AsString().count(QStringLiteral("left:0px;top:0px;")), 1024);
}

TEST(VmlElements, DocumentEndToEnd)
{
    // A legacy drawing as Word writes it: shape types, a text box, a group
    // with a line and a free-form shape, and a picture.
    const QByteArray Body =
        "<w:p><w:r><w:t>Before</w:t></w:r><w:r><w:pict>"
        "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\">"
        "<v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>"
        "<v:shape id=\"Text1\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:10pt;margin-top:5pt;"
        "width:150pt;height:40pt;z-index:1\" fillcolor=\"#ffc\" strokecolor=\"#00f\"><v:textbox "
        "inset=\"2pt,2pt,2pt,2pt\">"
        "<w:txbxContent><w:p><w:r><w:t>Boxed text</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape>"
        "</w:pict></w:r></w:p>"
        "<w:p><w:r><w:pict><v:group style=\"position:absolute;width:200pt;height:100pt\" coordsize=\"2000,1000\">"
        "<v:line from=\"0,0\" to=\"1000,500\" strokeweight=\"1pt\"><v:stroke endarrow=\"classic\"/></v:line>"
        "<v:shape style=\"position:absolute;left:1000;top:0;width:1000;height:1000\" coordsize=\"100,100\" "
        "path=\"m0,0l100,0,50,100xe\" fillcolor=\"green\"/></v:group></w:pict></w:r></w:p>"
        "<w:p><w:r><w:pict><v:shape style=\"width:50pt;height:50pt\"><v:imagedata r:id=\"rId5\" o:title=\"\"/>"
        "</v:shape></w:pict></w:r></w:p>"
        + VmlSection();
    // Several units and colour forms meet here. The 2pt inset becomes 2.7px of padding and the 1pt
    // line a stroke of 1.33. The short colours #ffc and #00f pass into the CSS as written, while
    // the named green is turned into #008000 for the SVG fill.
    const QString Html = VmlHTML(Body);
    for (const char* Expected : {
             ">Before<",
             ">Boxed text<",
             "background-color:#ffc;",
             "outline:1px solid #00f;",
             "padding:2.7px 2.7px 2.7px 2.7px;",
             "fill=\"#008000\" fill-rule=\"evenodd\"",
             "stroke-width=\"1.33\"",
             "src=\"data:image/bitmap;base64,UE5HREFUQQ==\"",
         })
        EXPECT_TRUE(Html.contains(QString::fromUtf8(Expected))) << Expected << "\n" << Html.toStdString();
}

TEST(VmlElements, LibreOfficeDocument)
{
    QFile File(QStringLiteral(DOCX_FIXTURES_DIR "/lo_vml_shapes.docx"));
    // Stops here when the fixture cannot be opened, since the load below would otherwise work on
    // empty bytes and fail with a misleading message.
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    StartVml();
    TDOCXDocument Doc;
    Doc.LoadfromBytes(File.readAll());
    const QString Html = Doc.HTML.AsString();
    // LibreOffice writes most shapes as alternate content: the DrawingML
    // choice renders and the VML fallbacks do not, so text-box text shows once.
    EXPECT_FALSE(Html.contains(QStringLiteral("background-color:red;"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("background:#ff0000;"))) << Html.toStdString();
    EXPECT_EQ(Html.count(QStringLiteral("Boxed")), 1) << Html.toStdString();
    // The free-form triangle: red fill, navy stroke of 17640 EMU.
    EXPECT_TRUE(Html.contains(QStringLiteral("<path fill=\"#ff0000\" fill-rule=\"evenodd\" stroke=\"none\" "
                                             "d=\"M0 113.3L56.67 0L113.3 113.3L0 113.3Z\"/>")))
        << Html.toStdString();
    // The stroke width is 17640 / 9525 = 1.85 pixels.
    EXPECT_TRUE(Html.contains(QStringLiteral("stroke=\"#000080\" stroke-width=\"1.85\" stroke-linejoin=\"round\"")));
    EXPECT_TRUE(Html.contains(QStringLiteral("Boxed")));
    // The closing paragraph shows that conversion went on past the drawings to the end of the
    // body.
    EXPECT_TRUE(Html.contains(QStringLiteral("Last paragraph.")));
}
