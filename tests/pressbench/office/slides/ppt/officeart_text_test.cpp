/*
 * Checks how the text of drawing shapes becomes HTML, from escaping single strings up to rendering
 * whole shapes. Slide shapes are built from records, loaded and passed to Render, and the tests
 * then look for fragments of the markup. Word text boxes take another path: the shape carries a
 * plain text and an index, and the formatted story is looked up in the document by character
 * position. When that lookup cannot be trusted, the story function returns false and the caller is
 * left with the plain text.
 */
#include "ppt_test_support.h"

#include "pressbench/office/shapes/mso_shape.h"
#include "pressbench/office/word/officeart_autonumbers.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_styles_runs.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace pptw;

namespace {

// Props is taken by value, so the white fill added here does not reach the caller's list. Right
// and Bottom are in sixths of a pixel: the defaults of 600 and 360 give a box of 100 x 60 pixels,
// on which the expected margins in the tests below rest.
std::unique_ptr<TOfficeArtShape> TextShape(const QString& Text, quint16 Type = 1, std::vector<TProp> Props = {},
                                           qint16 Right = 600, qint16 Bottom = 360)
{
    Props.push_back({0x0181, 0xFFFFFF});
    return LoadShape(Shape({Fsp(20, 0, Type), Opt(Props), Anchor8(0, 0, Right, Bottom), Rec(0xF00D, TextChars(Text))}));
}

}  // namespace

TEST(OfficeArtText, PlainTextEscapes)
{
    struct TCase
    {
        QString Text;
        const char16_t* Expected;
    } Cases[] = {
        {QStringLiteral("a\rb"), u"a<br>b"},
        {QStringLiteral("  "), u"&nbsp; "},
        {QStringLiteral("x<y\x0Bz"), u"x&lt;y<br>z"},
        {QString(), u""},
    };
    // Of two spaces the first becomes a non-breaking one, since HTML would otherwise collapse or
    // drop them. The paragraph mark and the vertical tab (0x0B) both turn into a line break.
    for (const TCase& C : Cases)
        EXPECT_EQ(EscapeTextWithBreaks(C.Text), QString::fromUtf16(C.Expected));
    EXPECT_TRUE(IsBlankText(QStringLiteral(" \t")));
    EXPECT_FALSE(IsBlankText(QStringLiteral(" a")));
    // Run text keeps its spaces as they are, unlike the function above.
    EXPECT_EQ(EscapeRunText(QStringLiteral("  ")), u"  ");
}

TEST(OfficeArtText, AutoNumbersCountByLevel)
{
    const TOfficeAutoNumber Arabic{3, 1}, Letters{0, 1}, FromFive{3, 5}, None{};
    // The rows form one sequence and not separate cases: each expected number depends on the rows
    // before it, so moving or removing a row changes the later ones.
    struct TStep
    {
        int Level;
        TOfficeAutoNumber Number;
        bool Empty;
        const char16_t* Expected;
    } Steps[] = {
        {0, Arabic, false, u"1."},   {0, Arabic, true, u""},       // an empty paragraph counts nothing
        {0, Arabic, false, u"2."},   {1, Letters, false, u"a."},   // a deeper level counts on its own
        {1, Letters, false, u"b."},  {0, Arabic, false, u"3."},    // and leaves the level above
        {1, Letters, false, u"a."},                                // which ended its count
        {0, None, false, u""},       {0, Arabic, false, u"1."},    // an unnumbered paragraph ends it too
        {0, FromFive, false, u"5."}, {0, FromFive, false, u"6."},  // as another start does
        {42, Arabic, false, u"1."},
    };
    // A single counter carries the state of the levels through the loop. A level of 42 has to be
    // accepted as well, although no real outline goes that deep.
    TOfficeAutoNumberCounter Counter;
    for (const TStep& S : Steps)
        EXPECT_EQ(Counter.Next(S.Level, S.Number, S.Empty), QString::fromUtf16(S.Expected));
}

// An entry's fields that reach past the atom's end do not move the reader
// back: the read ends.
TEST(OfficeArtText, AutoNumbersPastTheAtomEnd)
{
    QByteArray Bytes = QByteArray(12, '\0') + U32(0x03000000) + U16(1) + U16(3) + U16(1) + U32(0) + U32(0x200) + U32(5)
                       + QByteArray(20, '\0');
    QBuffer B(&Bytes);
    B.open(QIODevice::ReadOnly);
    // The first 12 bytes are an entry without fields, hence scheme -1. The second entry begins at
    // 12 and its scheme and start end at 22; four more bytes reach the limit of 26, so its last
    // fields lie beyond the atom. The buffer does hold bytes there, so those reads succeed, and
    // the reader must notice by position that it is done instead of returning to 26 and finding
    // more entries.
    const TOfficeAutoNumbers Numbers = ReadStyleTextProp9(B, 26);
    ASSERT_EQ(Numbers.size(), 2u);
    EXPECT_EQ(Numbers[0].Scheme, -1);
    EXPECT_EQ(Numbers[1].Scheme, 3);
}

TEST(OfficeArtText, TextDivCarriesTheInsets)
{
    // No inset property is set, so the defaults show: 10 pixels left and right, 5 pixels top and
    // bottom.
    const QString Html = Render(*TextShape(QStringLiteral("a\rb")), nullptr);
    EXPECT_TRUE(Html.contains(
        u"<div style=\"margin-left: 10px;margin-right: 10px;margin-top: 5px;margin-bottom: 5px;\">a<br>b</div>"))
        << Html.toStdString();
}

// Text rectangles at the ends of the 32-bit range still give the text its
// box (the insets' arithmetic must not overflow).
TEST(OfficeArtText, ExtremeTextRectangleStillDrawsTheText)
{
    // One rectangle: its count, four bytes, then left, top, right and bottom.
    const QByteArray Rectangles =
        U16(1) + U32(0) + U32(0x80000000u) + U32(0x7FFFFFFFu) + U32(0x80000000u) + U32(0x7FFFFFFFu);
    // A geometry of 2 x 2 units scales them by the 600 x 360 anchor.
    const QString Html =
        Render(*TextShape(QStringLiteral("a\rb"), 1, {{0x0142, 2}, {0x0143, 2}, {0x0157, 0, Rectangles}}), nullptr);
    // The width is 0x7FFFFFFF minus -0x80000000, or 4294967295, which does not fit a signed 32-bit
    // integer. The test asks for the text alone, as no position would be meaningful here.
    EXPECT_TRUE(Html.contains(u"a<br>b")) << Html.toStdString();
}

TEST(OfficeArtText, AnchoredTextSpansTheShapeWidth)
{
    // A wrapper that shrank to its text would lose the paragraphs' alignment:
    // right-aligned text would start at the shape's left edge.
    const struct
    {
        quint32 Anchor;
        const char16_t* Wrapper;
    } Cases[] = {
        {1, u"<div style=\"position: absolute; top: 50%; width:100%;"},
        {2, u"<div style=\"position: absolute; bottom: 0; width:100%;\">"},
        {5, u"<div style=\"position: absolute; bottom: 0; width:100%;\">"},
    };
    for (const auto& C : Cases) {
        // Anchors 2 and 5 both put the text at the bottom. The wrapper expected for anchor 1 is
        // left open at its end, because further declarations may follow the width.
        const QString Html = Render(*TextShape(QStringLiteral("Page 1"), 1, {{0x0087, C.Anchor}}), nullptr);
        EXPECT_TRUE(Html.contains(QString::fromUtf16(C.Wrapper))) << C.Anchor << Html.toStdString();
    }
}

TEST(OfficeArtText, EllipseTextIsInscribed)
{
    // The shape is 100 x 60 pixels. The inscribed rectangle adds 15 pixels to the side insets of
    // 10 and 9 pixels to the upper and lower insets of 5, which gives 25 and 14.
    const QString Html = Render(*TextShape(QStringLiteral("round"), 3, {}, 600, 360), nullptr);
    EXPECT_TRUE(Html.contains(u"margin-left: 25px;margin-right: 25px;margin-top: 14px;margin-bottom: 14px;\">round"))
        << Html.toStdString();
    // Size is the shape's extent along one axis and Sum both insets on that axis. An inscribed
    // rectangle loses (1 - 0.7071) / 2 of the size at either end: 100 * 0.1464 rounds to 15 and 60
    // * 0.1464 to 9. Where the insets already use up most of the size, as 20 of 30 do, nothing is
    // added, so that some room is left for the text.
    struct TCase
    {
        double Size, Sum;
        int Expected;
    } Cases[] = {{60, 10, 9}, {100, 20, 15}, {0, 0, 0}, {30, 20, 0}, {10, 8, 0}};
    for (const TCase& C : Cases)
        EXPECT_EQ(EllipseTextInset(C.Size, C.Sum), C.Expected) << C.Size;
}

TEST(OfficeArtText, ParagraphAndCharacterRunsBecomeElements)
{
    // "ab\rcd": a bulleted first paragraph, a plain second one; a bold run
    // over "b\rc".
    const QByteArray Para = ParaRun(3, 0, 0x0F, U16(0x1)) + ParaRun(3, 0, 0x800, U16(1));
    // The counts of both run lists add up to 6 for a text of 5 characters, as the closing
    // paragraph mark is counted too. The bold run of 3 crosses the paragraph mark, so the writer
    // has to split it: one bold span ends the first paragraph and another opens the second.
    const QByteArray Chars = CharRun(1, 0) + CharRun(3, 0x1, U16(1)) + CharRun(2, 0);
    const auto S = LoadShape(
        Shape({Fsp(21, 0, 1), Anchor8(0, 0, 600, 360),
               Rec(0xF00D, TextHeader(1) + TextChars(QStringLiteral("ab\rcd")) + StyleTextProp(Para, Chars))}));
    // Asserted before rendering, so that a fault in reading the runs is told apart from one in
    // writing them.
    ASSERT_EQ(S->FParagraphRuns.size(), 2u);
    ASSERT_EQ(S->FCharacterRuns.size(), 3u);
    EXPECT_EQ(S->FTextType, 1);
    const QString Html = Render(*S, nullptr);
    EXPECT_TRUE(Html.contains(u"<ul><li style=\"position:relative;margin-left: 10px;margin-right: 10px;\"><span "
                              u"style=\"\">a</span><span style=\"font-weight:bold;\">b<br></span></li>"))
        << Html.toStdString();
    EXPECT_TRUE(
        Html.contains(u"<div style=\"text-align:center;position:relative;margin-left: 10px;margin-right: 10px;\"><span "
                      u"style=\"font-weight:bold;\">c</span><span style=\"\">d</span></div></ul>"))
        << Html.toStdString();
}

TEST(OfficeArtText, CharacterRunStyleNamesColourAndFont)
{
    TTestOwner Owner;
    // The top byte of a run's colour is the index into the scheme, so 0x02000000 picks this entry.
    Owner.Scheme[2] = 0x0000FF00;
    TOfficeTextRun Run;
    Run.Style.SetValue(QStringLiteral("font-size"), QStringLiteral("20pt"));
    Run.Color = 0x02000000;
    Run.Font = 1;
    EXPECT_EQ(CharacterRunStyle(Run, &Owner), u"font-size:20pt;color: #00ff00;font-family: 'Symbol';");
    // A colour of 0 and a font of -1 mean that the run names none. Both declarations are then left
    // out, and the text inherits them from the elements around it.
    Run.Color = 0;
    Run.Font = -1;
    EXPECT_EQ(CharacterRunStyle(Run, &Owner), u"font-size:20pt;");
}

TEST(OfficeArtText, TextBoxFrameStyle)
{
    TOfficeArtShape Plain(nullptr, true);
    // The border is taken off the padding, so 5 becomes 4 in the first row. Padding that would
    // fill the box is dropped for that direction: 10 + 10 leaves nothing of a width of 20, and 5 +
    // 5 is more than a height of 8.
    struct TCase
    {
        int Border, Width, Height;
        const char16_t* Expected;
    } Cases[] = {
        {1, 20, 100, u"box-sizing:border-box;padding:4px 0px 4px 0px;background-color:#ffffff;overflow-y:hidden;"},
        {0, 200, 100, u"box-sizing:border-box;padding:5px 10px 5px 10px;background-color:#ffffff;overflow-y:hidden;"},
        {0, 200, 8, u"box-sizing:border-box;padding:0px 10px 0px 10px;background-color:#ffffff;overflow-y:hidden;"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Plain.TextBoxFrameCss(C.Border, C.Width, C.Height), QString::fromUtf16(C.Expected));
    // Use bit 20 is set and bit 4 is clear in 0x00100000, so the fill is off and no background
    // colour is written.
    const auto Vertical = LoadShape(Shape({Opt({{0x0088, 1}, {0x01BF, 0x00100000}})}));
    EXPECT_EQ(Vertical->TextBoxFrameCss(0, 200, 100), u"box-sizing:border-box;padding:0px 0px 0px 0px;");
}

TEST(OfficeArtText, WordArtDrawsItsLines)
{
    // The third line is blank but still takes its share of the height: 150 / 3 = 50 pixels a line.
    // It gets no element, hence two divisions and not three.
    const QByteArray Text = Utf16(QStringLiteral("One\rTwo\r  "));
    TWordDocument Word;
    const auto S = LoadShape(Shape({Fsp(30, 0, 136), Opt({{0x00FF, 0x40004000}, {0x00C0, 0, Text}, {0x0181, 0xFF}}),
                                    Anchor8(0, 0, 1800, 900)}),
                             &Word, true);
    ASSERT_TRUE(S->IsGeoTextShape());
    ASSERT_TRUE(S->IsWordArt());
    const QString Art = S->WordArtToHTML(QStringLiteral("#ff0000"), 300, 150);
    EXPECT_EQ(Art.count(u"<div"), 2) << Art.toStdString();
    EXPECT_TRUE(Art.contains(u"top:0px;")) << Art.toStdString();
    EXPECT_TRUE(Art.contains(u"top:50px;")) << Art.toStdString();
    EXPECT_TRUE(Art.contains(u"font-size:50px;line-height:50px;"));
    // Without a colour or without an extent there is nothing to draw, and the result is empty
    // instead of markup with a zero font size.
    EXPECT_TRUE(S->WordArtToHTML(QString(), 300, 150).isEmpty());
    EXPECT_TRUE(S->WordArtToHTML(QStringLiteral("#ff0000"), 0, 150).isEmpty());
    const QString Html = Render(*S, &Word);
    EXPECT_TRUE(Html.contains(u"color:#ff0000;")) << Html.toStdString();
}

namespace {

// A Word document with one text box "ab\rc" at CP 10 of an 8-bit piece at
// file offset 100: "a" plain, "b" bold, paragraphs centred.
struct TWordStory
{
    TWordDocument Doc;
    TWordParaStyle Plain, Bold, Centred;
    TWordStory()
    {
        // The piece has 20 characters of one byte each, so position n lies at file offset 100 + n.
        // The story's "a" at position 10 is at 110 and its "b" at 111.
        Doc.Text.AddBlock(100, 120, 20, true, QStringLiteral("0123456789ab\rc\r56789"), 0);
        TWordTextBox Box;
        Box.StartCp = 10;
        Box.EndCp = 15;
        Box.Text = QStringLiteral("ab\rc\r");
        Doc.TextBoxes.push_back(Box);
        Bold.Props.Items.push_back({0x0835, QByteArray(1, '\1')});
        Centred.Effective.Items.push_back({0x2403, QByteArray(1, '\1')});
        // Both ends of a run belong to it, so {111, 111} covers the single letter "b".
        Doc.CharRuns = {{100, 110, &Plain}, {111, 111, &Bold}, {112, 119, &Plain}};
        Doc.ParaRuns = {{100, 119, &Centred}};
    }
    std::unique_ptr<TOfficeArtShape> Shape(const QString& Text)
    {
        auto S = std::make_unique<TOfficeArtShape>(&Doc, true);
        S->FText = Text;
        // The index counts from 1, so this names TextBoxes[0].
        S->FTextBoxIndex = 1;
        return S;
    }
};

}  // namespace

TEST(OfficeArtText, WordTextBoxStoryKeepsItsFormats)
{
    TWordStory Story;
    QString Html;
    ASSERT_TRUE(WordTextBoxStoryToHTML(Story.Doc, *Story.Shape(QStringLiteral("ab\rc\r")), Html));
    EXPECT_TRUE(Html.startsWith(u"<div style=\"text-align:center;")) << Html.toStdString();
    EXPECT_TRUE(Html.contains(u"a<span style=\"font-weight:bold;\">b</span></div>")) << Html.toStdString();
    // The story holds two paragraph marks and gives one division for each, the second for "c".
    EXPECT_EQ(Html.count(u"<div"), 2);
    EXPECT_TRUE(WordTextBoxClips(Story.Doc, *Story.Shape(QStringLiteral("ab\rc\r"))));
}

TEST(OfficeArtText, WordTextBoxStoryFallsBack)
{
    TWordStory Story;
    QString Html;
    // A shape text that is not the story's, an index outside the table, a
    // vertical text flow.
    EXPECT_FALSE(WordTextBoxStoryToHTML(Story.Doc, *Story.Shape(QStringLiteral("other")), Html));
    // A refusal must leave the output untouched, since the caller goes on to write the plain text.
    EXPECT_TRUE(Html.isEmpty());
    auto Outside = Story.Shape(QStringLiteral("ab\rc\r"));
    Outside->FTextBoxIndex = 2;
    EXPECT_FALSE(WordTextBoxStoryToHTML(Story.Doc, *Outside, Html));
    EXPECT_FALSE(WordTextBoxClips(Story.Doc, *Outside));
    auto Vertical = Story.Shape(QStringLiteral("ab\rc\r"));
    // Property 0x0088 at 1 selects the vertical flow, which the story writer does not handle.
    Vertical->FProperties.push_back({0x0088, 1, {}});
    EXPECT_FALSE(WordTextBoxStoryToHTML(Story.Doc, *Vertical, Html));
    // Positions past the last piece.
    Story.Doc.TextBoxes[0].StartCp = 18;
    // The box was changed in place, so checks that need an intact story have to come before this
    // one.
    EXPECT_FALSE(WordTextBoxStoryToHTML(Story.Doc, *Story.Shape(QStringLiteral("ab\rc\r")), Html));
    // Without any style the plain text is written instead.
    TWordStory Unstyled;
    // Both run lists now name the style without properties, so the story has no formatting to add
    // over the plain text.
    Unstyled.Doc.CharRuns = {{100, 119, &Unstyled.Plain}};
    Unstyled.Doc.ParaRuns = {{100, 119, &Unstyled.Plain}};
    EXPECT_FALSE(WordTextBoxStoryToHTML(Unstyled.Doc, *Unstyled.Shape(QStringLiteral("ab\rc\r")), Html));
    // The page break goes together with its semicolon, and the declarations around it stay joined
    // correctly.
    EXPECT_EQ(StripPageBreakDeclarations(QStringLiteral("color:red; page-break-before:always;margin:0")),
              u"color:red;margin:0");
}
