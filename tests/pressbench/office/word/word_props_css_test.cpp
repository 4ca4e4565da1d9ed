/*
 * Feeds decoded modifiers to the CSS converters and compares the exact text they produce. The
 * small helpers hide the setup: one seeds a style set with the surrounding declarations before
 * character modifiers are applied, another wraps the paragraph converter, and a third encodes tab
 * stops. Results depend on the document as well as on the modifiers, since fonts, styles, toggle
 * state and section widths are read from it, so tests fill in those fields before converting.
 * Lengths arrive in twips, and 15 twips make one pixel.
 */
#include "pressbench/office/word/word_props_css.h"

#include "pressbench/css/css_style_set.h"

#include "common/word_file_builder.h"
#include "word_test_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

// Before stands for the formatting already in force, as declarations separated by semicolons. It
// must be in the set before the conversion, because toggles are judged against it.
QString CharCss(const TWordDocument& Doc, const QByteArray& Sprms, const QString& Before = {})
{
    TCSSStyleSet Set;
    for (const QString& Declaration : Before.split(u';', Qt::SkipEmptyParts))
        Set.AddDeclaration(Declaration);
    CharSprmsToCss(Props(Sprms), Doc, Set);
    return Set.AsString();
}

QString ParaCss(const QByteArray& Sprms, bool InCell = false, bool TabModel = false)
{
    TWordDocument Doc;
    QString Text;
    ParaSprmsToCss(Props(Sprms), InCell, Doc, Text, TabModel, false);
    return Text;
}

// Positions are written first as a block and the kind bytes after them, not as pairs. Two stops
// give 1 + 1 + 4 + 2 = 8 bytes behind the length byte; the leading 0 means that no stops are
// deleted.
QByteArray Tabs(const std::vector<std::pair<int, int>>& Stops)
{
    QByteArray Op = Byte(0) + Byte(int(Stops.size()));
    for (const auto& S : Stops)
        Op += U16(quint16(S.first));
    for (const auto& S : Stops)
        Op += Byte(S.second);
    return Sprm(0xC60D, Byte(int(Op.size())) + Op);
}

}  // namespace

// Toggles against the paragraph's state: 0 and 0x81 turn an inherited bold
// off, 0x81 over plain text turns it on.
TEST(WordPropsCss, BoldToggles)
{
    TWordDocument Doc;
    EXPECT_EQ(CharCss(Doc, Sprm(0x0835, Byte(0)), QStringLiteral("font-weight:bold")),
              QStringLiteral("font-weight:normal;"));
    EXPECT_EQ(CharCss(Doc, Sprm(0x0835, Byte(0x81)), QStringLiteral("font-weight:bold")),
              QStringLiteral("font-weight:normal;"));
    EXPECT_EQ(CharCss(Doc, Sprm(0x0835, Byte(0x81))), QStringLiteral("font-weight:bold;"));
    // From here the inherited italic comes from the document's base flags, as the style set passed
    // in is empty.
    Doc.BaseTogglesValid = true;
    Doc.BaseItalic = true;
    EXPECT_EQ(CharCss(Doc, Sprm(0x0836, Byte(0))), QStringLiteral("font-style:normal;"));
    // With this flag, 0x81 over an inherited italic keeps it on, where it would otherwise invert
    // it to normal.
    Doc.NoToggleOff = true;
    EXPECT_EQ(CharCss(Doc, Sprm(0x0836, Byte(0x81))), QStringLiteral("font-style:italic;"));
    bool Bold, Italic, Shadow, Caps, Hidden;
    TCSSStyleSet Set;
    // The upper-case BOLD checks that the value is matched without regard to case.
    for (const char* D : {"font-weight:BOLD", "text-transform:uppercase", "visibility:hidden"})
        Set.AddDeclaration(QString::fromLatin1(D));
    // The five flags are not initialised, so the call has to write the ones it finds unset too.
    ToggleStateFromCss(Set, Bold, Italic, Shadow, Caps, Hidden);
    EXPECT_TRUE(Bold && Caps && Hidden);
    EXPECT_FALSE(Italic || Shadow);
}

TEST(WordPropsCss, CharacterProperties)
{
    auto Doc = DocWithTable({});
    Doc->FontTable.resize(1);
    Doc->FontTable[0].Name = QStringLiteral("Arial");
    Doc->FontTable[0].Family = 2;
    struct TCase
    {
        QByteArray Sprms;
        const char* Css;
    };
    // Font sizes are in half points and lose the half: 23 becomes 11pt. In the 0x6870 colour a
    // fourth byte of 0xFF means automatic and produces nothing. The border bytes are width in
    // eighths of a point, line style, palette colour and flags, so 4 gives .5pt and 0x20 adds the
    // shadow. Letter spacing is in twips, 40 of them making 2pt.
    const TCase Cases[] = {
        {Sprm(0x0837, Byte(1)) + Sprm(0x2A3E, Byte(1)), "text-decoration:line-through underline;"},
        {Sprm(0x0837, Byte(1)) + Sprm(0x2A3E, Byte(1)) + Sprm(0x2A3E, Byte(0)), ""},
        {Sprm(0x4A43, U16(23)) + Sprm(0x2A42, Byte(6)), "color:#ff0000;font-size:11pt;"},
        {Sprm(0x6870, QByteArray("\x12\x34\x56\x00", 4)) + Sprm(0x2A48, Byte(1)),
         "color:#123456;vertical-align:super;"},
        {Sprm(0x6870, QByteArray("\x12\x34\x56\xFF", 4)), ""},
        {Sprm(0x4A4F, U16(0)), "font-family:'Arial', Arial, sans-serif;"},
        {Sprm(0x4A4F, U16(0)) + Sprm(0x6A09, Byte(0) + U16(0xF0B7)), "font-family:Arial;"},
        {Sprm(0x0800, Byte(1)), "class: _deleted;"},
        {Sprm(0x6865, QByteArray("\x04\x01\x06\x20", 4)), "border:solid #ff0000 .5pt;box-shadow:2px 2px 2px #ff0000;"},
        {Sprm(0x8840, U16(40)), "letter-spacing:2pt;"},
        {Sprm(0xCA71, Byte(10) + U32(0xFF000000) + U32(0x0000FF00) + U16(0)), "background-color:#00ff00;"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(CharCss(*Doc, C.Sprms), QLatin1String(C.Css)) << C.Css;
    // A character style is converted first, its own modifiers after it win.
    Doc->StyleSheet.Styles.resize(2);
    // The run's own colour 4 replaces the style's colour 2, while bold, which the run does not
    // mention, survives.
    Doc->StyleSheet.Styles[1].Props = Props(Sprm(0x0835, Byte(1)) + Sprm(0x2A42, Byte(2)));
    EXPECT_EQ(CharCss(*Doc, Sprm(0x4A30, U16(1)) + Sprm(0x2A42, Byte(4))),
              QStringLiteral("color:#00ff00;font-weight:bold;"));
}

TEST(WordPropsCss, ParagraphProperties)
{
    struct TCase
    {
        QByteArray Sprms;
        bool InCell;
        const char* Css;
    };
    // Line spacing has two words: with 1 in the second the first is a multiple, with 0 it is a
    // height, where -300 is an exact 20px and +300 writes nothing. A negative indent of -150 gives
    // a margin of -10px, but inside a cell it becomes a padding held at 0. In borders a width of 1
    // eighth is raised to .25pt, 0x18 gives 3pt, and the space byte turns into padding in points.
    const TCase Cases[] = {
        {Sprm(0x6412, U16(360) + U16(1)), false, "line-height:1.7;"},
        {Sprm(0x6412, U16(240) + U16(1)), false, "line-height:1.2;"},
        {Sprm(0x6412, U16(quint16(-300)) + U16(0)), false, "line-height:20px;"},
        {Sprm(0x6412, U16(300) + U16(0)), false, ""},
        {Sprm(0x840F, U16(quint16(-150))), true, "padding-left:0px;"},
        {Sprm(0x840F, U16(quint16(-150))), false, "margin-left:-10px;"},
        {Sprm(0x845E, U16(720)), false, "margin-left:48px;"},
        {Sprm(0x845E, U16(quint16(-150))), true, "padding-left:0px;"},
        {Sprm(0x845D, U16(360)), false, "margin-right:24px;"},
        {Sprm(0x2461, Byte(3)) + Sprm(0xA413, U16(240)) + Sprm(0x2407, Byte(1)), false,
         "margin-top:16px;page-break-before:always;text-align:justify;"},
        {Sprm(0x8411, U16(quint16(-100))) + Sprm(0x8460, U16(360)), false, "text-indent:24px;"},
        {Sprm(0x6424, QByteArray("\x01\x01\x06\x03", 4)), false, "border-top:solid #ff0000 .25pt;padding-top:3pt;"},
        // The exact colour of the new form wins over the palette colour of
        // the old one, written before or after it.
        {Sprm(0x6425, QByteArray("\x18\x01\x07\x0b", 4))
             + Sprm(0xC64F, QByteArray("\x08\xc0\xbf\xbc\x00\x18\x01\x0b\x00", 9)),
         false, "border-left:solid #c0bfbc 3pt;padding-left:11pt;"},
        {Sprm(0xC64F, QByteArray("\x08\xc0\xbf\xbc\x00\x18\x01\x0b\x00", 9))
             + Sprm(0x6425, QByteArray("\x18\x01\x07\x0b", 4)),
         false, "border-left:solid #c0bfbc 3pt;padding-left:11pt;"},
        {Sprm(0xC650, QByteArray("\x08\x00\x00\x00\xff\x08\x03\x00\x00", 9)), false, "border-bottom:double black 1pt;"},
        // An automatic colour leaves the side to the old form's palette colour.
        {Sprm(0x6424, QByteArray("\x06\x01\x0f\x01", 4))
             + Sprm(0xC64E, QByteArray("\x08\x00\x00\x00\xff\x06\x01\x01\x00", 9)),
         false, "border-top:solid #808080 .75pt;padding-top:1pt;"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(ParaCss(C.Sprms, C.InCell), QLatin1String(C.Css)) << C.Css;
    // Palette colour 0 leaves the colour empty, hence the two spaces. Width and style bytes of
    // 0xFF mean no border and give an empty string.
    EXPECT_EQ(Brc80ToCss(TWordProperty{0x6424, QByteArray("\x01\x01\x00\x00", 4)}), QStringLiteral("solid  .25pt"));
    EXPECT_EQ(Brc80ToCss(TWordProperty{0x6424, QByteArray("\xFF\xFF\x06\x00", 4)}), QString());
    // Twelve eighths of a point are 1.5pt.
    EXPECT_EQ(CellBrc80ToCss(QByteArray("\x0C\x03\x02\x00", 4)), QStringLiteral("double #0000ff 1.5pt"));
    EXPECT_EQ(BrcToCss(QByteArray("\x10\x20\x30\x00\x08\x07\x00\x00", 8)), QStringLiteral("dashed #102030 1pt"));
    EXPECT_EQ(BrcShadowCss(QByteArray("\x00\x00\x00\x00\x04\x01\x20\x00", 8)), QStringLiteral(".8pt .8pt 0 black"));
}

TEST(WordPropsCss, TabStops)
{
    // The kind is written when it changes, and left is assumed at the start: 720 / 15 gives a bare
    // 48px, but a left stop after a centred one needs the word. The cell prefix follows the
    // in-table modifier, not the InCell argument.
    EXPECT_EQ(ParaCss(Tabs({{720, 0}, {4320, 2}})), QStringLiteral("tab-stops: 48px right 288px;"));
    EXPECT_EQ(ParaCss(Tabs({{720, 0}, {1440, 3}}), false, true), QStringLiteral("tab-stops: word 48px decimal 96px;"));
    EXPECT_EQ(ParaCss(Sprm(0x2416, Byte(1)) + Tabs({{1440, 3}})), QStringLiteral("tab-stops: cell decimal 96px;"));
    EXPECT_EQ(ParaCss(Tabs({{720, 1}, {1440, 0}, {2160, 0}})),
              QStringLiteral("tab-stops: center 48px left 96px 144px;"));
    // sprmPChgTabs deletes within its tolerance before adding.
    TWordTabStops Stops{{700, 0}, {2000, 2}};
    // The stop at 700 lies 10 from 710, inside the tolerance of 20, and goes; 2000 stays and 3000
    // is added. The operand starts at the delete count, without the length byte that precedes it
    // in the stream.
    const QByteArray Op = Byte(1) + U16(710) + U16(20) + Byte(1) + U16(3000) + Byte(1);
    ApplyTabChanges(TWordProperty{0xC615, Op}, Stops);
    ASSERT_EQ(Stops.size(), 2u);
    EXPECT_EQ(Stops[0].Position, 2000);
    EXPECT_EQ(Stops[1].Kind, 1);
}

TEST(WordPropsCss, RowsAndCellPadding)
{
    QByteArray Borders;
    // Six borders of four bytes each match the length byte of 24 below. Of these, the row writes
    // the four outer sides.
    for (int i = 0; i < 6; ++i)
        Borders += QByteArray("\x08\x01\x01\x00", 4);
    QString Row;
    RowSprmsToCss(Props(Sprm(0x3403, Byte(1)) + Sprm(0x9407, U16(quint16(-300))) + Sprm(0xD605, Byte(24) + Borders)),
                  Row);
    // A negative height is exact: the row is cut at it.
    EXPECT_EQ(Row, QStringLiteral("page-break-inside:avoid;height:20px;max-height:20px;overflow:hidden;"
                                  "border-top:solid #000000 1pt;border-bottom:solid #000000 1pt;"
                                  "border-left:solid #000000 1pt;border-right:solid #000000 1pt;"));
    // Row still holds the previous result, so this also checks that the text is replaced and not
    // appended to.
    RowSprmsToCss(Props(Sprm(0x9407, U16(300))), Row);
    EXPECT_EQ(Row, QStringLiteral("height:20px;"));
    TCssPairs Outer;
    // Eight bytes hold two borders, so two pairs are expected.
    TableBordersToCss(Borders.left(8), Outer, 0);
    EXPECT_EQ(Outer.size(), 2u);
}

TEST(WordPropsCss, Frames)
{
    TWordDocument Doc;
    TWordSection S;
    // The default page width of 794px less two margins of 96px leaves the 602px that appears as
    // max-width below.
    ReadWordSectionProps(S, Props(Sprm(0xB021, U16(1440)) + Sprm(0xB022, U16(1440))));
    Doc.Sections = {S};
    QString Css;
    FrameSprmsToCss(Props(Sprm(0x8418, U16(quint16(-8)))), Doc, false, Css, nullptr);
    EXPECT_EQ(Css, QStringLiteral("float:right;max-width:602px;"));
    // 1500, 3000 and 2880 twips become a left of 100px, a top of 200px and a width of 192px.
    FrameSprmsToCss(
        Props(Sprm(0x261B, Byte(0x10)) + Sprm(0x8418, U16(1500)) + Sprm(0x8419, U16(3000)) + Sprm(0x841A, U16(2880))),
        Doc, false, Css, nullptr);
    EXPECT_EQ(Css, QStringLiteral("left:100px;max-width:602px;position:absolute;top:200px;width:192px;"));
    // A table placed below its paragraph hands the drop to the table writer.
    Doc.InMainStory = true;
    // 600 twips are 40px. The paragraph itself has no frame modifiers, so both the offset and the
    // drop come from the table's list.
    const TWordPropertyList Table = Props(Sprm(0x360D, Byte(0x20)) + Sprm(0x940F, U16(600)));
    FrameSprmsToCss(TWordPropertyList{}, Doc, false, Css, &Table);
    EXPECT_EQ(Css, QStringLiteral("max-width:602px;position:relative;top:40px;"));
    EXPECT_EQ(Doc.WrapDrop, QStringLiteral("40"));
    Doc.HeaderFooterMode = true;
    EXPECT_TRUE(IsCentredAutoWidthFrame(Props(Sprm(0x8418, U16(quint16(-4)))), Doc));
    EXPECT_EQ(ParaCss({}), QString());
}
