/*
 * Checks how the blocks of a line are joined into pieces and which strings reach the canvas when a
 * paragraph is painted. A painting test styles a small document, lets its text elements cut
 * themselves into blocks of the paragraph's own flow, gives those blocks positions by hand, and
 * then calls DrawInnerElements on the paragraph. Tests that need a second line, a right-to-left
 * order or a special flag change the blocks after that placement and before the paint call. The
 * results are read back from the calls the canvas recorded. Near the end a second fixture does the
 * same on a DirectX canvas, to watch text objects instead of plain strings.
 */
#include "paint_record.h"

#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/dx_images.h"
#include "pressbench/layout/paint/line_text_painter.h"
#include "pressbench/layout/text_element.h"

#include <gtest/gtest.h>

namespace {

// Font sizes are resolved by the style pass only where declared.
const QString Sized = QStringLiteral("p, span { font-size: 16px; font-family: DejaVu Sans; }");

// The first child of E must be a text element, because the result of the cast is dereferenced at
// once. An element that starts with another element, or has no children, cannot be passed.
TTextElement& TextOf(TElement& E)
{
    return *dynamic_cast<TTextElement*>(E.GetNode(0));
}

// Cuts the text elements of Ids into blocks of P's own flow, all on line 0
// one after the other.
TFlow& OneLine(TRecordDocument& D, TElement& P, std::initializer_list<const char*> Ids)
{
    // A right edge set before the call is kept, so a test can ask for a narrow box; otherwise the
    // box is 400 px wide.
    P.OuterRect = {0, 0, P.OuterRect.Right > 0 ? P.OuterRect.Right : 400, 40};
    TFlow* F = P.EnsureSelfFlow();
    F->ContentRect = {0, 0, 400, 40};
    F->FLines.front().Height = 20;
    // CalcBoxes appends to the flow, so the order of Ids is the order of the blocks on the line.
    for (const char* Id : Ids)
        TextOf(D[Id]).CalcBoxes(F);
    // X is the pen. Each block starts where the one before it ended, so a block after widths of 20
    // and 5 gets Left 25.
    float X = 0;
    for (THtLineBlock* B = F->FirstBlock; B; B = B->NextBlock()) {
        B->Line = 0;
        B->Left = X;
        B->Top = 0;
        B->LogicalHeight = 20;
        // Each block is measured by the element it came from, in that element's own font. This
        // relies on the flow holding only blocks of text elements.
        const auto* T = dynamic_cast<const TTextElement*>(B->E);
        B->LogicalWidth = T->TextWidth(T->Text(), B->Start, B->Count);
        X += B->LogicalWidth;
    }
    return *F;
}

}  // namespace

TEST(LineTextPaint, FitCharCountMeasuresLogPrefixesAndKeepsClusters)
{
    int Probes = 0;
    // Every UTF-16 unit counts 10 px, so the expected counts can be worked out by hand; Probes
    // counts how often the measure is asked.
    const TPrefixMeasure TenEach = [&](const QString& P) {
        ++Probes;
        return float(P.size()) * 10;
    };
    // Three characters take 30 px and a fourth would need 40, so 35 gives 3. A room of 5 px holds
    // not even one character and gives 0, and a room wider than the text gives its whole length.
    EXPECT_EQ(FitCharCount(QStringLiteral("abcdef"), 35, TenEach), 3);
    EXPECT_EQ(FitCharCount(QStringLiteral("abcdef"), 5, TenEach), 0);
    EXPECT_EQ(FitCharCount(QStringLiteral("abc"), 1000, TenEach), 3);
    // "e" with a combining acute accent stays whole.
    EXPECT_EQ(FitCharCount(QStringLiteral("ae\u0301b"), 25, TenEach), 1);
    // The counter still holds the probes of the calls above and must start again from zero for the
    // limit below to mean anything.
    Probes = 0;
    EXPECT_EQ(FitCharCount(QString(1000000, QChar(u'x')), 5000, TenEach), 500);
    // Halving a range of 1000000 takes 20 steps, as 2^20 is 1048576; one more probe is allowed. A
    // search that measured prefix after prefix would need about 500.
    EXPECT_LE(Probes, 21);
}

// A cluster is a base character with the combining marks after it: "e" with two marks counts 3 and
// stops before "x". Empty text gives 0.
TEST(LineTextPaint, FirstClusterLength)
{
    EXPECT_EQ(FirstClusterLength(QString()), 0);
    EXPECT_EQ(FirstClusterLength(QStringLiteral("a")), 1);
    EXPECT_EQ(FirstClusterLength(QStringLiteral("ab")), 1);
    EXPECT_EQ(FirstClusterLength(QStringLiteral("e\u0301\u0302x")), 3);
}

// The spans a and b are different elements but share the 16 px font, so they are drawn as one
// string. The 30 px of c cannot be drawn in the same call and starts a new piece.
TEST(LineTextPaint, SameFontSpansMergeAnotherSizeSplits)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>ab</span><span id='b'>cd</span>"
                                     "<span id='c' style='font-size:30px'>ef</span></p>"),
                      Sized);
    TElement& P = D["p"];
    OneLine(D, P, {"a", "b", "c"});
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(D.Canvas->Texts, (QStringList{"abcd", "ef"}));
}

// The same merge as above is refused in a justified paragraph. The test leaves open whether the
// space is drawn with "ab" or alone, so it asks for at least two strings and for none that spans
// both elements.
TEST(LineTextPaint, JustifiedRunsOfOtherElementsStaySeparate)
{
    TRecordDocument D(QStringLiteral("<p id='p' style='text-align:justify'><span id='a'>ab </span>"
                                     "<span id='b'>cd</span></p>"),
                      Sized);
    TElement& P = D["p"];
    OneLine(D, P, {"a", "b"});
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_GE(D.Canvas->Texts.size(), 2);
    EXPECT_FALSE(D.Canvas->Texts.contains(QStringLiteral("ab cd")));
}

TEST(LineTextPaint, SoftHyphenDrawsADash)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>hyph</span></p>"), Sized);
    TElement& P = D["p"];
    TFlow& F = OneLine(D, P, {"a"});
    // The dash is not part of the element's text. The flag on the block alone makes the painter
    // add it, so it is set here by hand in place of a line break at a soft hyphen.
    F.LastBlock->Flags.Include(trfHyphen);
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(D.Canvas->Texts, (QStringList{"hyph-"}));
}

TEST(LineTextPaint, OverflowEllipsisFitsTheBoxAndKeepsOneCluster)
{
    const QString Css =
        Sized + QStringLiteral("#p { overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }");
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>abcdefghijklmnopqrstuvwxyz abcdefghij</span></p>"), Css);
    TElement& P = D["p"];
    // The right edge must be set before OneLine, which would otherwise widen the box to 400.
    P.OuterRect.Right = 100;
    OneLine(D, P, {"a"});
    P.FInnerWidth = 100;
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    ASSERT_EQ(D.Canvas->Texts.size(), 1);
    const QString S = D.Canvas->Texts.front();
    EXPECT_TRUE(S.endsWith(QChar(0x2026))) << S.toStdString();
    const auto Strings = D.Canvas->Named(QStringLiteral("DrawString"));
    // The arguments at 0 and 2 are the left and right edges of the drawn rectangle. The ellipsis
    // has to fit within the 100 px along with the text, with half a pixel allowed for rounding.
    EXPECT_LE(Strings[0].Args[2] - Strings[0].Args[0], 100.5f);
}

namespace {

// A paragraph of Width pixels whose overflow is cut with an ellipsis.
const QString Cut = Sized + QStringLiteral("#p { overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }");

// Sets the right edge first, since OneLine keeps only a positive one, and the inner width last.
// The cut itself comes from the style sheet, so the document has to be created with Cut.
TElement& LineParagraph(TRecordDocument& D, float Width, std::initializer_list<const char*> Ids)
{
    TElement& P = D["p"];
    P.OuterRect.Right = Width;
    OneLine(D, P, Ids);
    P.FInnerWidth = Width;
    return P;
}

}  // namespace

TEST(LineTextPaint, UnderlineStopsBeforeTrailingSpaces)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a' style='text-decoration:underline'>ab   </span></p>"),
                      Sized);
    TElement& P = D["p"];
    TFlow& F = OneLine(D, P, {"a"});
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    const auto Strings = D.Canvas->Named(QStringLiteral("DrawString"));
    ASSERT_EQ(Strings.size(), 1u);
    ASSERT_NE(F.FirstBlock->NextBlock(), nullptr);
    // The three trailing spaces form the second block, so the string must end where that block
    // starts. Block positions are relative to the flow; adding the left edge of the inner
    // rectangle turns them into canvas positions.
    EXPECT_FLOAT_EQ(Strings[0].Args[2], F.FirstBlock->NextBlock()->Left + P.InnerRect().Left);
}

// The 20 px font keeps b from merging with a, so there are two pieces. The first already runs past
// 100 px and takes the ellipsis; the second lies wholly beyond the cut and must leave no string
// and no second ellipsis.
TEST(LineTextPaint, ASecondOverflowingPieceIsNotPainted)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>abcdefghijklmnopqrstuvwxyz</span>"
                                     "<span id='b' style='font-size:20px'>abcdefghij</span></p>"),
                      Cut);
    LineParagraph(D, 100, {"a", "b"}).DrawInnerElements(nullptr, THtDrawInfo{});
    ASSERT_EQ(D.Canvas->Texts.size(), 1);
    EXPECT_TRUE(D.Canvas->Texts[0].endsWith(QChar(0x2026)));
}

TEST(LineTextPaint, TooNarrowForOneClusterKeepsOne)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>abcdef</span></p>"), Cut);
    // Room for the ellipsis (16 px in this font) but not for "a" beside it.
    LineParagraph(D, 18, {"a"}).DrawInnerElements(nullptr, THtDrawInfo{});
    // One cluster is kept even though it and the ellipsis together are wider than the 18 px, so
    // the ellipsis never stands alone.
    EXPECT_EQ(D.Canvas->Texts, (QStringList{QStringLiteral("a\u2026")}));
}

TEST(LineTextPaint, LineClampAppendsTheEllipsisToAFittingLastLine)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>short</span></p>"), Sized);
    TElement& P = D["p"];
    TFlow& F = OneLine(D, P, {"a"});
    P.FInnerWidth = 400;
    // The mark on the line asks for the ellipsis by itself: "short" fits easily in 400 px, and the
    // style has no text-overflow.
    F.FLines.front().ClampMark = true;
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(D.Canvas->Texts, (QStringList{QStringLiteral("short\u2026")}));
}

// Only the first case meets every condition and gives 3. The others each lack one thing and give
// 0: a flow of its own, the vertical orientation, a single column, or the -webkit-box display.
TEST(LineTextPaint, LineClampLinesNeedsAClampedBlockWithItsOwnFlow)
{
    const QString Clamp = QStringLiteral("-webkit-box-orient:vertical;-webkit-line-clamp:3;");
    struct TCase
    {
        QString Css;
        bool OwnFlow;
        int Lines;
    };
    const TCase Cases[] = {
        {QStringLiteral("display:-webkit-box;") + Clamp, true, 3},
        {QStringLiteral("display:-webkit-box;") + Clamp, false, 0},
        {QStringLiteral("display:-webkit-box;-webkit-line-clamp:3"), true, 0},
        {QStringLiteral("display:-webkit-box;column-count:2;") + Clamp, true, 0},
        {Clamp, true, 0},
    };
    for (const TCase& C : Cases) {
        TRecordDocument D(QStringLiteral("<div id='p'>a b c</div>"), QStringLiteral("#p{%1}").arg(C.Css));
        TElement& P = D["p"];
        if (C.OwnFlow)
            P.EnsureSelfFlow();
        EXPECT_EQ(P.LineClampLines(), C.Lines) << C.Css.toStdString() << " own flow " << C.OwnFlow;
    }
}

TEST(LineTextPaint, OverflowEllipsisOfAWebkitBoxNeedsALineClamp)
{
    // The text overflows in both rounds. Without the clamp it is still painted as one string, but
    // with no ellipsis at its end.
    for (const bool Clamped : {false, true}) {
        const QString Css =
            Cut
            + QStringLiteral("#p { display: -webkit-box; dud-flexbox: yes; %1 }")
                  .arg(Clamped ? QStringLiteral("-webkit-box-orient:vertical;-webkit-line-clamp:2;") : QString());
        TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>abcdefghijklmnopqrstuvwxyz</span></p>"), Css);
        LineParagraph(D, 100, {"a"}).DrawInnerElements(nullptr, THtDrawInfo{});
        ASSERT_EQ(D.Canvas->Texts.size(), 1);
        EXPECT_EQ(D.Canvas->Texts[0].endsWith(QChar(0x2026)), Clamped) << D.Canvas->Texts[0].toStdString();
    }
}

// The ellipsis belongs to the paragraph, not to the run that is cut. When the run is translucent
// and the paragraph is opaque, the two cannot share one string: the shortened text is drawn first
// and the ellipsis follows as a string of its own.
TEST(LineTextPaint, EllipsisOfATranslucentRunIsDrawnInTheContainerStyle)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='s' style='opacity:0.5'>abcdefghijklmnopqrstuvwxyz</span>"
                                     "</p>"),
                      Cut);
    D["s"].Style()->CalculatedOpacity = 0.5f;
    D["p"].Style()->CalculatedOpacity = 1;
    LineParagraph(D, 100, {"s"}).DrawInnerElements(nullptr, THtDrawInfo{});
    ASSERT_EQ(D.Canvas->Texts.size(), 2);
    EXPECT_EQ(D.Canvas->Texts[1], QString(QChar(0x2026)));
    EXPECT_FALSE(D.Canvas->Texts[0].contains(QChar(0x2026)));
}

TEST(LineTextPaint, ASpaceEndingALineIsNotPainted)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>ab</span><span id='b' style='font-size:20px'> </span>"
                                     "<span id='c'>cd</span></p>"),
                      Sized);
    TElement& P = D["p"];
    TFlow& F = OneLine(D, P, {"a", "b", "c"});
    // "ab" and " " (a piece of its own) on line 0, "cd" on line 1.
    THtLineBlock* Next = F.FirstBlock->NextBlock()->NextBlock();
    Next->Line = 1;
    Next->Left = 0;
    Next->Top = 20;
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(D.Canvas->Texts, (QStringList{"ab", "cd"}));
}

// Collapsed white space keeps its first character: a line feed or form feed
// between two words of the source is painted as the space layout measured.
TEST(LineTextPaint, LineFeedBetweenWordsIsPaintedAsASpace)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>ab\n  cd\tef\fgh</span></p>"), Sized);
    TElement& P = D["p"];
    OneLine(D, P, {"a"});
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    // The line feed and the two spaces after it count as one space, and so do the tab and the form
    // feed. With one font on one line, everything is drawn in a single call.
    EXPECT_EQ(D.Canvas->Texts, (QStringList{"ab cd ef gh"}));
}

// A collapsible space the line gave no width (one that starts a line after a
// block box) draws nothing: drawn with the word after it, its advance pushed
// the word off its place.
TEST(LineTextPaint, ASpaceCollapsedToNoWidthIsNotPaintedBeforeItsWord)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>a zz</span></p>"), Sized);
    TElement& P = D["p"];
    TFlow& F = OneLine(D, P, {"a"});
    // "a" on line 0; the space and "zz" start line 1.
    THtLineBlock* Space = F.FirstBlock->NextBlock();
    // The changes below are meant for the space, so the test stops if the text was cut in another
    // way.
    ASSERT_TRUE(Space->Flags.Has(trfSpace));
    Space->Flags.Include(trfCollapsible);
    Space->LogicalWidth = 0;
    // The space and "zz" can share Left 0 because the space has no width.
    for (THtLineBlock* B = Space; B; B = B->NextBlock()) {
        B->Line = 1;
        B->Left = 0;
        B->Top = 20;
    }
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(D.Canvas->Texts, (QStringList{"a", "zz"}));
    for (const TCanvasCall& C : D.Canvas->Calls) {
        if (C.Name == QStringLiteral("DrawString")) {
            EXPECT_FLOAT_EQ(C.Args[0], 0);
        }
    }
}

namespace {

// A text-layout surface that notes the text objects it is given.
class TTextObjectCanvas : public THtCanvasDX
{
public:
    std::unique_ptr<THtTextObject> CreateTextObject(const QString& s, const THtFont& Font,
                                                    const THtTextStyle& TextStyle, const TRectF& R, qint32 AFirstChar,
                                                    qint32 ALength) override
    {
        // AFirstChar counts from 1 while mid counts from 0. For the text "abcd", first character 3
        // and length 2 note "cd".
        Objects << s.mid(AFirstChar - 1, ALength);
        return THtCanvasDX::CreateTextObject(s, Font, TextStyle, R, AFirstChar, ALength);
    }
    void DrawTextObject(THtTextObject& TextObject, const TRectF& R, const THtFont& Font) override
    {
        ++Drawn;
        THtCanvasDX::DrawTextObject(TextObject, R, Font);
    }
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override
    {
        // Counts the plain string calls, so that a test can show the text went through text
        // objects instead.
        ++Strings;
        THtCanvasDX::DrawString(s, R, Font, TextStyle, AFirstChar, ALength);
    }
    QStringList Objects;
    int Drawn = 0;
    int Strings = 0;
};

// Holds a styled document whose surface is a DirectX canvas drawing into a 400 by 100 bitmap, with
// a scene open for as long as the object lives. The bitmap is declared before the document and so
// is destroyed after it, which keeps the drawing target alive longer than the surface the document
// owns.
struct TTextLayoutDocument
{
    explicit TTextLayoutDocument(const QString& Html, const QString& Css)
    {
        THtCanvasDX::ResetDirectXSupport(true);
        StartStyleUnits();
        Doc = StyledDocument(Css, Html, [](THtDocument& D) { D.SetCanvasClass(THtCanvasDX::StaticClass()); });
        Bitmap.Create(400, 100, true);
        auto C = std::make_unique<TTextObjectCanvas>();
        // The document takes ownership of the canvas below; this plain pointer stays valid only
        // while the document keeps that surface.
        Canvas = C.get();
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, 400, 100}, Bitmap.GetCanvas());
        Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
        Canvas->BeginScene(Scene);
        Doc->Surface = std::move(C);
    }
    ~TTextLayoutDocument()
    {
        // The destructor body runs before the members are destroyed, so the canvas and the bitmap
        // still exist when the scene is closed. The static DirectX support setting is then reset,
        // as it would outlast this object.
        Canvas->EndScene();
        THtCanvasDX::ResetDirectXSupport();
    }

    THtBitmapDX Bitmap;
    std::unique_ptr<THtDocument> Doc;
    TTextObjectCanvas* Canvas = nullptr;
};

}  // namespace

// Places the blocks itself because OneLine expects each block to belong to a text element, and the
// two marks of m do not. The spans a and b still merge into one text object, while the marks end
// that piece and add no object of their own.
TEST(LineTextPaint, TextObjectsMergeAndAZeroWidthMarkEndsAPiece)
{
    TTextLayoutDocument D(QStringLiteral("<p id='p'><span id='a'>ab</span><span id='b'>cd</span><b id='m'></b>"
                                         "<span id='c' style='font-size:30px'>ef</span></p>"),
                          Sized);
    TElement& P = ById(*D.Doc, QStringLiteral("p"));
    P.OuterRect = {0, 0, 400, 40};
    TFlow* F = P.EnsureSelfFlow();
    F->ContentRect = {0, 0, 400, 40};
    TElement& M = ById(*D.Doc, QStringLiteral("m"));
    float X = 0;
    for (const char* Id : {"a", "b", "m", "c"}) {
        TElement& E = ById(*D.Doc, QString::fromLatin1(Id));
        if (&E == &M) {
            // The marks stand at the pen and have no width, so X is not advanced.
            AddRun(*F, M, 0, X, 0, 0, 0, {trfInlineStart});
            AddRun(*F, M, 0, X, 0, 0, 0, {trfInlineEnd});
            continue;
        }
        auto& T = *dynamic_cast<TTextElement*>(E.GetNode(0));
        // Remembers the end of the flow, so that the loop touches only the blocks CalcBoxes adds.
        // Earlier blocks belong to other elements and must not be measured with the text and font
        // of T. In an empty flow there is no such block, and the loop starts at the first one.
        THtLineBlock* Before = F->LastBlock;
        T.CalcBoxes(F);
        for (THtLineBlock* B = Before ? Before->NextBlock() : F->FirstBlock; B; B = B->NextBlock()) {
            B->Line = 0;
            B->Left = X;
            B->LogicalHeight = 20;
            B->LogicalWidth = T.TextWidth(T.Text(), B->Start, B->Count);
            X += B->LogicalWidth;
        }
    }
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(D.Canvas->Objects, (QStringList{"abcd", "ef"}));
    EXPECT_EQ(D.Canvas->Drawn, 2);
    EXPECT_EQ(D.Canvas->Strings, 0);
}

namespace {

// Right-to-left runs laid out from the right edge R towards the left.
void RightToLeft(TFlow& F, float R)
{
    // The first block in reading order ends up rightmost. With R at 300 and widths of 40 and 5,
    // the blocks get Left 260 and 255. The widths must already be set, so this runs after OneLine
    // and replaces the positions it gave.
    for (THtLineBlock* B = F.FirstBlock; B; B = B->NextBlock()) {
        B->Bidi = bdRTL;
        R -= B->LogicalWidth;
        B->Left = R;
    }
}

}  // namespace

TEST(LineTextPaint, RtlTrailingBlanksKeepTheirOwnPositions)
{
    TRecordDocument D(
        QStringLiteral("<p id='p'><span id='a' style='text-decoration:underline'>\u05E9\u05DC\u05D5\u05DD "
                       "</span><span id='b' style='font-size:20px'>\u05E2\u05D5\u05DC\u05DD</span></p>"),
        Sized);
    TElement& P = D["p"];
    TFlow& F = OneLine(D, P, {"a", "b"});
    RightToLeft(F, 300);
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    // The word, its blank and the word in the larger font are three strings. The blank is not
    // joined to the word before it, and it is drawn at the position its own block has.
    ASSERT_EQ(D.Canvas->Texts.size(), 3);
    EXPECT_EQ(D.Canvas->Texts[1], QStringLiteral(" "));
    const auto Strings = D.Canvas->Named(QStringLiteral("DrawString"));
    const THtLineBlock* Blank = F.FirstBlock->NextBlock();
    EXPECT_FLOAT_EQ(Strings[1].Args[0], Blank->Left + P.InnerRect().Left);
}

TEST(LineTextPaint, AHangingSpaceStaysOutOfTheRightToLeftPiece)
{
    // Two words and the space that ends the line, hanging past its left
    // edge with a negative width: the piece draws the words alone, from the
    // left edge of the last one, where the layout put it.
    TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "
                                     "</span></p>"),
                      Sized);
    TElement& P = D["p"];
    TFlow& F = OneLine(D, P, {"a"});
    RightToLeft(F, 300);
    THtLineBlock* Hanging = F.LastBlock;
    ASSERT_TRUE(Hanging->Flags.Has(trfBlank));
    Hanging->LogicalWidth = -Hanging->LogicalWidth;
    // The width is already negative here, so subtracting it moves the block to the right. With the
    // last word at 230 and a blank of 5 px, Left becomes 235, and Left plus the width is 230
    // again, the edge of the word.
    Hanging->Left = Hanging->PreviousBlock()->Left - Hanging->LogicalWidth;
    P.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(D.Canvas->Texts, (QStringList{QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD")}));
    const auto Strings = D.Canvas->Named(QStringLiteral("DrawString"));
    ASSERT_EQ(Strings.size(), 1u);
    EXPECT_FLOAT_EQ(Strings[0].Args[0], Hanging->PreviousBlock()->Left + P.InnerRect().Left);
}

// The text is cut into "((", a space and "))", all marked right-to-left. When their positions run
// from right to left they are drawn as one string. When they keep the left-to-right positions from
// OneLine, one string would not match the places of the blocks, so each is drawn alone, which
// makes three.
TEST(LineTextPaint, NeutralRtlRunsOutOfPlaceAreDrawnOneByOne)
{
    for (bool VisualOrder : {true, false}) {
        TRecordDocument D(QStringLiteral("<p id='p'><span id='a'>(( ))</span></p>"), Sized);
        TElement& P = D["p"];
        TFlow& F = OneLine(D, P, {"a"});
        if (VisualOrder)
            RightToLeft(F, 300);
        else
            for (THtLineBlock* B = F.FirstBlock; B; B = B->NextBlock())
                B->Bidi = bdRTL;
        P.DrawInnerElements(nullptr, THtDrawInfo{});
        EXPECT_EQ(D.Canvas->Texts.size(), VisualOrder ? 1 : 3) << VisualOrder;
    }
}
