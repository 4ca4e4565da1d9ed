/*
 * Feeds hand-built opcode streams to the picture interpreter and compares the SVG it writes. The
 * tests cover view box and size, shapes, clipping, lines, polygons, arcs and text, then what
 * happens with unknown, skipped or damaged opcodes. Drawing state such as colours, pen size, font
 * and last text position carries over from one opcode to the next, so the order of calls on the
 * writer is part of each test. BodyOf strips the svg element for output checks, and ErrorOf turns
 * an exception into its message.
 */
#include "pict_test_writer.h"

#include <gtest/gtest.h>

namespace {

class PictInterpreter : public TPictFixture
{
protected:
    // The svg body between the opening tag and the closing "</svg>".
    static QString BodyOf(const QByteArray& Bytes)
    {
        const QString Svg = PictSvg(Bytes);
        const auto Open = Svg.indexOf(u'>') + 1;
        EXPECT_TRUE(Svg.endsWith(QStringLiteral("</svg>"))) << Svg.toStdString();
        // The 6 is the length of the closing tag. The check above does not stop the test, so
        // output with another ending is still cut here.
        return Svg.mid(Open, Svg.size() - Open - 6);
    }

    // An empty result means nothing was thrown, so comparing with a message also proves that the
    // picture failed.
    static QString ErrorOf(const QByteArray& Bytes)
    {
        try {
            PictSvg(Bytes);
        } catch (const Exception& E) {
            return E.Message();
        }
        return {};
    }
};

TEST_F(PictInterpreter, EmptyStreamGivesAnEmptySvg)
{
    EXPECT_EQ(PictSvg({}), QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 0 0\"></svg>"));
    EXPECT_EQ(PictSvg(TPictWriter::Picture(0, 0, 100, 200).End()),
              QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 200 100\"></svg>"));
}

TEST_F(PictInterpreter, VersionTwoHeaderBoundsNearTheFrameReplaceIt)
{
    const struct
    {
        // 16.16 fixed point values: 200 * 65536 + 32768 is 200.5. That is close to the frame width
        // of 200 and replaces it, while 400 by 200 is too far from the 200 by 100 frame, which
        // then stays.
        quint32 Right, Bottom;
        const char* ViewBox;
    } Cases[] = {{200 * 65536 + 32768, 100 * 65536, "0 0 200.5 100"}, {400 * 65536, 200 * 65536, "0 0 200 100"}};
    for (const auto& Case : Cases) {
        auto W = TPictWriter::Picture(0, 0, 100, 200);
        W.Op(0x0C00).Words({0xFFFF, 0xFFFF}).U32(0).U32(0).U32(Case.Right).U32(Case.Bottom).U32(0);
        const QString Svg = PictSvg(W.End());
        EXPECT_TRUE(Svg.startsWith(QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"") + Case.ViewBox
                                   + QStringLiteral("\">")))
            << Svg.toStdString();
    }
}

TEST_F(PictInterpreter, ExtendedHeaderGivesSourceViewAndNaturalSize)
{
    auto W = TPictWriter::Picture(0, 0, 50, 100);
    // The source rectangle of 100 by 200 becomes the view box and the 50 by 100 frame the
    // displayed size. Both agree at 144 dpi, since 200 * 72 / 144 is 100.
    W.Op(0x0C00).Words({0xFFFE, 0}).U32(144u << 16).U32(144u << 16).Rect(0, 0, 100, 200).U32(0);
    EXPECT_EQ(PictSvg(W.End()), QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 200 100\" "
                                               "width=\"100\" height=\"50\"></svg>"));
    // An empty frame: the size comes from the resolution.
    auto Empty = TPictWriter::Picture(0, 0, 0, 0);
    // The two resolutions differ to show which axis uses which: width 200 * 72 / 144 is 100,
    // height 100 * 72 / 36 is 200.
    Empty.Op(0x0C00).Words({0xFFFE, 0}).U32(144u << 16).U32(36u << 16).Rect(0, 0, 100, 200).U32(0);
    EXPECT_EQ(PictSvg(Empty.End()), QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 200 100\" "
                                                   "width=\"100\" height=\"200\"></svg>"));
}

TEST_F(PictInterpreter, ShapesFollowTheirVerb)
{
    // Rectangles are stored top, left, bottom, right, so 1, 2, 3, 4 comes out as x 2, y 1, width
    // 2, height 2. The low digit of the opcode picks the verb, and 0x0038 upwards reuses the last
    // rectangle without operands.
    auto W = TPictWriter::Picture();
    W.Op(0x0030).Rect(1, 2, 3, 4);  // framed before any colour: no paint at all
    W.Rgb(0x001A, 0xFF00, 0, 0).Rgb(0x001B, 0, 0, 0xFFFF).Op(0x0007).Words({2, 3});
    W.Op(0x0030).Rect(10, 20, 50, 80);
    W.Op(0x0039);  // paint the same rectangle
    W.Op(0x003C);  // fill it: background
    W.Op(0x003A);  // erase it: background too
    W.Op(0x003B);  // invert: nothing
    // The oval size is height then width, and the radii are half of it: 10 gives ry 5 and 6 gives
    // rx 3.
    W.Op(0x000B).Words({10, 6}).Op(0x0041).Rect(0, 0, 20, 20);
    W.Op(0x0050).Rect(0, 0, 20, 40);
    EXPECT_EQ(BodyOf(W.End()), QStringLiteral("<rect x=\"2\" y=\"1\" width=\"2\" height=\"2\"/>"
                                              "<rect x=\"20\" y=\"10\" width=\"60\" height=\"40\" stroke=\"#ff0000\" "
                                              "stroke-width=\"2\"/>"
                                              "<rect x=\"20\" y=\"10\" width=\"60\" height=\"40\" fill=\"#ff0000\"/>"
                                              "<rect x=\"20\" y=\"10\" width=\"60\" height=\"40\" fill=\"#0000ff\"/>"
                                              "<rect x=\"20\" y=\"10\" width=\"60\" height=\"40\" fill=\"#0000ff\"/>"
                                              "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" rx=\"3\" ry=\"5\" "
                                              "fill=\"#ff0000\"/>"
                                              "<ellipse rx=\"20\" ry=\"10\" cx=\"20\" cy=\"10\" stroke=\"#ff0000\" "
                                              "stroke-width=\"2\"/>"));
}

TEST_F(PictInterpreter, ClipRegionsOpenOneGroupEach)
{
    auto W = TPictWriter::Picture();
    // The size word counts itself and the box, 2 + 8 = 10. The second region closes the first
    // group, which stays empty because nothing was drawn in between.
    W.Op(0x0001).U16(10).Rect(0, 0, 50, 60);
    W.Op(0x0001).U16(14).Rect(5, 6, 7, 8).U32(0xDEADBEEF);  // region data beyond the box is skipped
    W.Rgb(0x001A, 0xFFFF, 0xFFFF, 0xFFFF).Op(0x0031).Rect(1, 1, 2, 2);
    EXPECT_EQ(BodyOf(W.End()),
              QStringLiteral("<g clip-path=\"url(#cl1)\"></g><g clip-path=\"url(#cl2)\">"
                             "<rect x=\"1\" y=\"1\" width=\"1\" height=\"1\" fill=\"#ffffff\"/></g>"
                             "<defs><clipPath id=\"cl1\"><path d=\"M0 0L60 0L60 50L0 50z\"/></clipPath>"
                             "<clipPath id=\"cl2\"><path d=\"M6 5L8 5L8 7L6 7z\"/></clipPath></defs>"));
}

TEST_F(PictInterpreter, LineOpcodesShareOnePath)
{
    auto W = TPictWriter::Picture();
    W.Rgb(0x001A, 0xFFFF, 0, 0).Op(0x0007).Words({1, 1});
    // Points are stored vertical first, so 10, 20 starts the path at M20 10. The following line
    // opcodes continue from the current point and extend the same path.
    W.Op(0x0020).Words({10, 20, 30, 40}).Op(0x0021).Words({50, 60});
    // The green set here must not recolour the path already begun in red; it shows up in the path
    // opened after the pen size changes.
    W.Op(0x0013).U16(2).Zeros(8).Words({0, 0xFFFF, 0});  // a type 2 pattern keeps the path open
    W.Op(0x0023).U8(5).U8(0xFB);
    W.Op(0x0007).Words({3, 3});  // a pen size starts a new path
    W.Op(0x0022).Words({1, 2}).U8(0xFF).U8(0);
    const QString Body = BodyOf(W.End());
    EXPECT_EQ(Body.count(QStringLiteral("<path")), 2) << Body.toStdString();
    EXPECT_TRUE(
        Body.startsWith(QStringLiteral("\r\n<path fill=\"none\" stroke=\"#ff0000\" stroke-width=\"1\" d=\"M20 10")))
        << Body.toStdString();
    EXPECT_TRUE(Body.contains(QStringLiteral("\r\n<path fill=\"none\" stroke=\"#00ff00\" stroke-width=\"3\" d=\"M2 1")))
        << Body.toStdString();
    EXPECT_TRUE(Body.endsWith(QStringLiteral("\"/>"))) << Body.toStdString();
}

TEST_F(PictInterpreter, PolygonsNeedTwoPoints)
{
    const auto Polygon = [](int Verb, std::initializer_list<int> Points) {
        auto W = TPictWriter::Picture();
        W.Rgb(0x001A, 0, 0, 0xFFFF);
        // The size word includes itself and the bounding box: 2 + 8 + 2 per coordinate, so two
        // points give 18. Verb 0 frames and verb 1 paints, which also closes the path.
        W.Op(0x0070 + Verb).U16(int(2 + 8 + 2 * Points.size())).Rect(0, 0, 10, 10).Words(Points);
        return W.End();
    };
    EXPECT_EQ(BodyOf(Polygon(0, {1, 2})), QString());
    EXPECT_EQ(BodyOf(Polygon(0, {1, 2, 3, 4})).toStdString(),
              "\r\n<path fill=\"none\" stroke=\"#0000ff\" stroke-width=\"0\" d=\"M2 1 4 3\"/>");
    const QString Filled = BodyOf(Polygon(1, {0, 0, 0, 10, 10, 10}));
    EXPECT_TRUE(Filled.startsWith(QStringLiteral("\r\n<path fill=\"#0000ff\" stroke=\"none\" d=\"M0 0")));
    EXPECT_TRUE(Filled.endsWith(QStringLiteral("z\"/>"))) << Filled.toStdString();
}

TEST_F(PictInterpreter, MalformedPolygonsEndThePictureQuietly)
{
    // 8 is less than size word and box together, 12 leaves half a point after them, and 200 runs
    // past the data. The rectangle drawn before must survive while the polygon adds nothing.
    for (const int Size : {8, 12, 200}) {
        auto W = TPictWriter::Picture();
        W.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 5, 5);
        W.Op(0x0071).U16(Size).Rect(0, 0, 10, 10).Words({1, 2, 3, 4});
        EXPECT_EQ(BodyOf(W.End()), QStringLiteral("<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" fill=\"#0000ff\"/>"))
            << Size;
    }
}

TEST_F(PictInterpreter, NegativeArcAnglesAreNormalised)
{
    const auto Arc = [](int Start, int Sweep) {
        auto W = TPictWriter::Picture();
        W.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0060).Rect(0, 0, 100, 100).Words({Start, Sweep});
        return BodyOf(W.End());
    };
    // A sweep of -45 from 90 covers the range 45 to 90, so it equals start 45 with sweep 45. The
    // next check makes sure that different angles do give different paths.
    EXPECT_EQ(Arc(90, -45), Arc(45, 45));
    EXPECT_NE(Arc(90, 45), Arc(45, 45));
    EXPECT_TRUE(Arc(45, 45).startsWith(QStringLiteral("<path  fill=\"none\" stroke=\"#0000ff\"")))
        << Arc(45, 45).toStdString();
}

TEST_F(PictInterpreter, TextUsesFontsFacesAndLocations)
{
    auto W = TPictWriter::Picture();
    // Face 0x05 is bold (1) plus underline (4). It is a single byte, so the next Op call pads the
    // stream to an even offset.
    W.Rgb(0x001A, 0, 0x8000, 0).Op(0x000D).U16(12).Op(0x0004).U8(0x05);
    // The length 12 covers a font number of 2 bytes, a count byte and the 9 letters. Naming font 3
    // does not select it; opcode 0x0003 does.
    W.Op(0x002C).U16(12).U16(3).Text("Helvetica").Op(0x0003).U16(3);
    W.Op(0x0028).Words({50, 20}).Text("a<b&c");
    // The offset counts from the start of the previous text, not its end: 20 + 10 gives x 30 and y
    // stays 50. The two bytes are Mac Roman for a capital A with diaeresis and the euro sign.
    W.Op(0x0029).U8(10).Text(QByteArray("\x80\xDB", 2));
    // The vertical offset moves y from 50 to 55 and keeps x 30. In the symbol font a letter moves
    // into the private range, 0x61 becoming 0xF061.
    W.Op(0x0003).U16(23).Op(0x0004).U8(0).Op(0x002A).U8(5).Text("a");
    const QString Body = BodyOf(W.End());
    const QString Style =
        QStringLiteral("font-family: 'Helvetica','Tahoma';font-size:12px;fill:#008000;font-weight:bold;"
                       "text-decoration:underline;");
    EXPECT_TRUE(Body.contains(QStringLiteral("<text x=\"20 \" y=\"50 \" text-anchor=\"start\" style=\"") + Style
                              + QStringLiteral("\">a&lt;b&amp;c</text>")))
        << Body.toStdString();
    EXPECT_TRUE(Body.contains(QStringLiteral("<text x=\"30 \" y=\"50 \""))) << Body.toStdString();
    EXPECT_TRUE(Body.contains(QStringLiteral("\u00C4&euro;</text>"))) << Body.toStdString();
    EXPECT_TRUE(Body.contains(QStringLiteral("<text x=\"30 \" y=\"55 \" text-anchor=\"start\" style=\"font-family: "
                                             "'Symbol';font-size:12px;fill:#008000;\">")
                              + QChar(0xF061) + QStringLiteral("</text>")))
        << Body.toStdString();
}

TEST_F(PictInterpreter, OddFontNamesKeepTheFamily)
{
    auto W = TPictWriter::Picture();
    // Font 13 already has a family. A quote in the new name would end the quoted family in the
    // style, so the name is refused and the old family stays. The length word is 0, yet the text
    // after the name is still found.
    W.Op(0x0003).U16(13).Op(0x002C).U16(0).U16(13).Text("Bad\"Name").Op(0x0028).Words({1, 1}).Text("x");
    const QString Body = BodyOf(W.End());
    EXPECT_TRUE(Body.contains(QStringLiteral("font-family: 'Times New Roman';"))) << Body.toStdString();
}

TEST_F(PictInterpreter, DingbatFontNamesMapToPrivateCharacters)
{
    auto W = TPictWriter::Picture();
    W.Op(0x002C).U16(0).U16(40).Text("Wingdings").Op(0x0003).U16(40);
    // A space stays a space, while 0x4A and 0xFF are moved up by 0xF000.
    W.Op(0x0028).Words({1, 1}).Text(QByteArray("\x20\x4A\xFF", 3));
    const QString Body = BodyOf(W.End());
    EXPECT_TRUE(Body.contains(QStringLiteral("font-family: 'Wingdings';"))) << Body.toStdString();
    EXPECT_TRUE(Body.contains(QStringLiteral(" ") + QChar(0xF04A) + QChar(0xF0FF) + QStringLiteral("</text>")))
        << Body.toStdString();
    // Font 23 without a name is the symbol font; a name for it lifts that.
    auto Named = TPictWriter::Picture();
    Named.Op(0x002C).U16(0).U16(23).Text("Geneva").Op(0x0003).U16(23).Op(0x0028).Words({1, 1}).Text("a");
    const QString NamedBody = BodyOf(Named.End());
    EXPECT_TRUE(NamedBody.contains(QStringLiteral("font-family: 'Geneva','Arial';"))) << NamedBody.toStdString();
    EXPECT_TRUE(NamedBody.contains(QStringLiteral(">a</text>"))) << NamedBody.toStdString();
}

TEST_F(PictInterpreter, TextLongerThanTheDataEndsThePicture)
{
    auto W = TPictWriter::Picture();
    // The count byte promises 200 bytes but five follow. PictSvg does not catch exceptions, so the
    // test also shows that this ends quietly.
    W.Op(0x0028).Words({1, 1}).U8(200).Raw("short");
    EXPECT_EQ(BodyOf(W.Bytes), QString());
}

TEST_F(PictInterpreter, UnknownOpcodesFailUntilSomethingWasDrawn)
{
    auto Junk = TPictWriter::Picture();
    Junk.Op(0x1234);
    // 0x1234 is 4660 in decimal, the form used in the message.
    EXPECT_EQ(ErrorOf(Junk.Bytes), QStringLiteral("Opcode 4660"));

    auto Drawn = TPictWriter::Picture();
    // With a rectangle already drawn, the unknown opcode ends the picture and what exists so far
    // is kept.
    Drawn.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 5, 5).Op(0x1234).Zeros(20);
    EXPECT_EQ(BodyOf(Drawn.Bytes), QStringLiteral("<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" fill=\"#0000ff\"/>"));

    auto Compressed = TPictWriter::Picture();
    // An earlier rectangle does not rescue this opcode: 0x8201, decimal 33281, still raises the
    // error.
    Compressed.Op(0x0031).Rect(0, 0, 5, 5).Op(0x8201);
    EXPECT_EQ(ErrorOf(Compressed.Bytes), QStringLiteral("Opcode 33281"));

    TPictWriter Version1;
    // Opcodes are read as words, so the single bytes 0x11 0x01 become 0x1101, which is 4353.
    Version1.U16(0).Rect(0, 0, 10, 10).U8(0x11).U8(0x01).U8(0xFF);
    EXPECT_EQ(ErrorOf(Version1.Bytes), QStringLiteral("Opcode 4353"));
}

TEST_F(PictInterpreter, SkippedOpcodesKeepTheStreamInStep)
{
    // Any wrong skip length would make the reader take operand bytes for an opcode, so the blue
    // rectangle at the end appears only if the position is still right.
    auto W = TPictWriter::Picture();
    W.Op(0x00A1).U16(1).U16(3).Raw("abc");
    // Length rules differ: 0x0024 and 0x00D0 count the bytes after their length field, a word and
    // a long, while 0x0082 counts its own size word too, 2 + 4 = 6. The odd lengths of 3 also need
    // a pad byte before the next opcode.
    W.Op(0x0024).U16(2).Raw("xy").Op(0x00D0).U32(3).Raw("abc").Op(0x0082).U16(6).U32(0);
    // Fixed lengths: 24 bytes for the header, 254 for 0x7FFF, which is twice its high byte 0x7F,
    // and a rectangle of 8.
    W.Op(0x0C00).Zeros(24).Op(0x7FFF).Zeros(254).Op(0x0035).Zeros(8);
    W.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 5, 5);
    EXPECT_EQ(BodyOf(W.End()), QStringLiteral("<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" fill=\"#0000ff\"/>"));
}

}  // namespace
