/*
 * Lays out short pieces of HTML and checks how a text element converts between positions in its
 * content, positions in its visible text and points on the page. Most tests fetch one text element
 * through an id and question it; some first hide blocks, replace the content or set the document's
 * selection by hand. Character and visible positions count from 1, which leaves 0 free to mean "no
 * character", while blocks and lines count from 0. The answers depend on how layout cut the text
 * into blocks, so many tests attach a dump of the blocks to their failure messages.
 */
#include "laid_out_html.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"
#include "style_test_document.h"
#include "text_child.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QString Blocks(const TTextElement& T)
{
    QString S;
    for (int i = 0; T.LineBlocks && i < T.LineBlocks->Count(); ++i) {
        const THtLineBlock* B = T.LineBlocks->GetBlock(i);
        S += QStringLiteral("[%1+%2 line %3 x %4 w %5%6]")
                 .arg(B->Start)
                 .arg(B->Count)
                 .arg(B->Line)
                 .arg(B->Left)
                 .arg(B->LogicalWidth)
                 .arg(B->Flags.Has(trfHidden) ? QStringLiteral(" hidden") : QString());
    }
    return S;
}

}  // namespace

TEST(TextPositions, VisibleIndexAndCharIndexRoundTrip)
{
    // Plain text, text with surplus blanks at both ends and in the middle, and text in a box
    // narrow enough to wrap.
    const QStringList Cases = {QStringLiteral("<p id=p>Hello brave world</p>"),
                               QStringLiteral("<p id=p>   Hello    world   </p>"),
                               QStringLiteral("<p id=p style=\"width: 60px\">one two three four</p>")};
    for (const QString& Html : Cases) {
        auto Doc = LaidOutHtml(Html);
        TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
        SCOPED_TRACE(Blocks(T).toStdString());
        // Without visible characters the loop below would check nothing and still pass.
        ASSERT_GT(T.VisibleLength(), 0);
        // The trip starts from the visible side because each visible position has a character of
        // its own. A character in a hidden block has no visible position to come back from.
        for (qint32 V = 1; V <= T.VisibleLength(); ++V) {
            const qint32 C = T.CharIndex(V);
            EXPECT_EQ(T.VisibleCharIndex(C), V) << V;
            const THtLineBlock* B = T.CharBlock(C);
            ASSERT_NE(B, nullptr);
            EXPECT_GE(C, B->Start);
            EXPECT_LE(C, B->LastChar());
            EXPECT_FALSE(B->Flags.Has(trfHidden));
        }
        // Past the end.
        EXPECT_EQ(T.VisibleCharIndex(T.Text().size() + 5), T.VisibleLength() + 1);
        // One past the visible end maps to one past the content, even if hidden blanks follow the
        // last visible character. In the first case the content has 17 characters, so the answer
        // is 18.
        EXPECT_EQ(T.CharIndex(T.VisibleLength() + 1), T.Text().size() + 1);
    }
}

TEST(TextPositions, BlockQueriesWithoutBlocksAnswerZero)
{
    TTextElement T;
    EXPECT_EQ(T.FirstChar(), 0);
    EXPECT_EQ(T.LastChar(), 0);
    EXPECT_EQ(T.VisibleCharIndex(3), 0);
    EXPECT_EQ(T.CharIndex(3), 0);
    EXPECT_EQ(T.CharBlock(1), nullptr);
    EXPECT_EQ(T.LastVisibleRun(), nullptr);
    // Lines count from 0, so "no line" has to be -1 here.
    EXPECT_EQ(T.LineAt(1, 1), -1);
}

TEST(TextPositions, LastCharIsLimitedToTheContent)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>Hello world</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    EXPECT_EQ(T.LastChar(), 11);
    T.SetContent(QStringLiteral("Hi"));  // the blocks stay until the next layout
    // The old block still reaches to character 11, but the answer is capped at the length of the
    // new content, 2. A caller that used 11 would read past the end of the text.
    EXPECT_EQ(T.LastChar(), 2);
}

TEST(TextPositions, SingleHiddenBlockIsNotVisible)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>x</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    // With a single block, hiding that block hides the whole text.
    ASSERT_EQ(T.LineBlocks->Count(), 1);
    EXPECT_TRUE(T.Visible());
    T.LineBlocks->GetBlock(0)->Flags.Include(trfHidden);
    // No layout runs after the flag is set, so these answers have to follow the flags as they
    // stand now.
    EXPECT_FALSE(T.Visible());
    EXPECT_EQ(T.VisibleLength(), 0);
    EXPECT_EQ(T.FirstVisibleChar(), 0);
}

TEST(TextPositions, VisibleTextSkipsHiddenBlocks)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>ab cd ef</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    SCOPED_TRACE(Blocks(T).toStdString());
    EXPECT_EQ(T.VisibleText(), QStringLiteral("ab cd ef"));
    // Hiding the block of "cd" splits the text into two pieces.
    const THtLineBlock* B = T.CharBlock(4);
    // The blank before "cd" must not share its block, or hiding the block would take the blank
    // away too.
    ASSERT_EQ(B->Start, 4);
    T.LineBlocks->GetBlock(T.CharBlockIndex(4))->Flags.Include(trfHidden);
    // Both blanks around "cd" remain, which leaves 8 - 2 = 6 characters.
    EXPECT_EQ(T.VisibleText(), QStringLiteral("ab  ef"));
    EXPECT_EQ(T.VisibleLength(), 6);
    // The "e" is character 7 and moves up by the two hidden letters to visible position 5. In the
    // other direction, visible position 4 is the second blank, character 6.
    EXPECT_EQ(T.VisibleCharIndex(7), 5);
    EXPECT_EQ(T.CharIndexOfVisiblePos(4), 6);
}

TEST(TextPositions, InnerTextOfLineBreaks)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>a<br>b<wbr>c</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    QStringList Parts;
    // The br and wbr elements pass this cast as well; plain text has an empty tag and is listed as
    // "#".
    for (int i = 0; i < P.Count(); ++i)
        if (auto* T = dynamic_cast<TTextElement*>(P.ChildElement(i))) {
            QString S;
            T->InnerTextOwnPart(S);
            Parts << (T->Tag().isEmpty() ? QStringLiteral("#") : T->Tag()) + u'=' + S;
        }
    EXPECT_TRUE(Parts.contains(QStringLiteral("br=\r\n"))) << Parts.join(u'|').toStdString();
    // The list compares whole entries, so this match proves that wbr adds no text at all.
    EXPECT_TRUE(Parts.contains(QStringLiteral("wbr="))) << Parts.join(u'|').toStdString();
}

TEST(TextPositions, BackwardSelectionGivesEachEndItsPart)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p><b id=a>Hello</b> <i id=b>World</i></p>"));
    TTextElement& A = TextOf(*Doc, QStringLiteral("a"));
    TTextElement& B = TextOf(*Doc, QStringLiteral("b"));
    TDocSelection& Sel = Doc->Selection;
    Sel.StartElement = &B;  // dragged from the middle of "World" back into "Hello"
    Sel.StartPos = 3;
    Sel.EndElement = &A;
    Sel.EndPos = 2;
    ASSERT_TRUE(Sel.Inverted());
    // Fills SelStart, SelEnd and the selection flag from the document's selection, so it has to
    // run before those fields are read.
    B.GetSelectionRange();
    A.GetSelectionRange();
    EXPECT_TRUE(B.TextFlags.Has(tfInSelection));
    // The boundary that comes later in the document is exclusive: position 3 in "World" selects
    // characters 1 to 2. The earlier one is inclusive: position 2 in "Hello" selects 2 to 5.
    EXPECT_EQ(B.SelStart, 1);
    EXPECT_EQ(B.SelEnd, 2);
    EXPECT_EQ(A.SelStart, 2);
    EXPECT_EQ(A.SelEnd, 5);
    Doc->EnableSelection = true;
    EXPECT_EQ(B.SelectedText(), QStringLiteral("Wo"));
    EXPECT_EQ(A.SelectedText(), QStringLiteral("ello"));
    // The pieces are joined in document order, not in the order of dragging, and the blank between
    // the two elements is part of the text.
    EXPECT_EQ(Sel.Text(), QStringLiteral("ello Wo"));
}

TEST(TextPositions, FullySelectedTextAnswersItsVisibleText)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>  Hello\n   world</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    SCOPED_TRACE(Blocks(T).toStdString());
    Doc->EnableSelection = true;
    Doc->Selection.StartElement = &T;
    Doc->Selection.StartPos = T.FirstChar();
    Doc->Selection.EndElement = &T;
    // The end position is exclusive; without the + 1 the final "d" would be left out.
    Doc->Selection.EndPos = T.LastChar() + 1;
    // The kept blank of the collapsed run becomes a space.
    EXPECT_EQ(T.SelectedText(), QStringLiteral("Hello world"));
    // Here the kept blank is still the character from the content, the line feed after "Hello".
    EXPECT_EQ(T.VisibleText(), QStringLiteral("Hello\nworld"));
}

TEST(TextPositions, SelectParaNeedsAParagraphTag)
{
    struct TCase
    {
        QString Html;
        bool Selects;
    };
    // A p counts even when the text sits in a span inside it. Headings differ: h5 counts as a
    // paragraph and h6 does not.
    const TCase Cases[] = {{QStringLiteral("<h6 id=x>Heading six</h6>"), false},
                           {QStringLiteral("<h5 id=x>Heading five</h5>"), true},
                           {QStringLiteral("<p><span id=x>in a paragraph</span> and on</p>"), true}};
    for (const TCase& C : Cases) {
        auto Doc = LaidOutHtml(C.Html);
        TextOf(*Doc, QStringLiteral("x")).SelectPara();
        EXPECT_EQ(!Doc->Selection.Empty(), C.Selects) << C.Html.toStdString();
    }
    auto Doc = LaidOutHtml(QStringLiteral("<p><span id=x>in a paragraph</span> and <b id=y>on</b></p>"));
    TextOf(*Doc, QStringLiteral("x")).SelectPara();
    // The selection runs from the first text of the paragraph to its last, across element borders.
    // Its exclusive end is one past "on", 2 + 1 = 3.
    EXPECT_EQ(Doc->Selection.StartElement, &TextOf(*Doc, QStringLiteral("x")));
    EXPECT_EQ(Doc->Selection.EndElement, &TextOf(*Doc, QStringLiteral("y")));
    EXPECT_EQ(Doc->Selection.EndPos, 3);
}

TEST(TextPositions, CharAtPointFindsTheCharacterOnALineOfThreeBlocks)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>aa bb cc</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    SCOPED_TRACE(Blocks(T).toStdString());
    // Several blocks on one line force the lookup to choose the right block before it measures
    // inside it.
    ASSERT_GE(T.LineBlocks->Count(), 3);
    for (int i = 0; i < T.LineBlocks->Count(); ++i)
        ASSERT_EQ(T.LineBlocks->GetBlock(i)->Line, T.LineBlocks->GetBlock(0)->Line);
    // The middle of every character answers that character.
    const QString& S = T.Text();
    const TRectF First = T.LineBlocks->GetBlock(0)->LogicalR();
    const float Y = (First.Top + First.Bottom) / 2;
    for (qint32 C = 1; C <= S.size(); ++C) {
        // Character C lies between the width of the text before it and the width including it. For
        // C = 4, the first "b", that is between "aa " and "aa b".
        const float X0 = First.Left + T.TextWidth(S, 1, C - 1);
        const float X1 = First.Left + T.TextWidth(S, 1, C);
        EXPECT_EQ(T.CharAtPoint((X0 + X1) / 2, Y), C) << C;
    }
    // Points left of the line or below it hit no character.
    EXPECT_EQ(T.CharAtPoint(First.Left - 5, Y), 0);
    EXPECT_EQ(T.CharAtPoint(First.Left + 1, First.Bottom + 50), 0);
}

TEST(TextPositions, CharPointOfARightToLeftBlockMeasuresFromTheRight)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p dir=rtl>\u05D0\u05D1\u05D2\u05D3</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    SCOPED_TRACE(Blocks(T).toStdString());
    const THtLineBlock* B = T.LineBlocks->GetBlock(0);
    ASSERT_EQ(B->Bidi, bdRTL);
    const TPointF Start = T.CharPoint(1, false);
    const TPointF Inside = T.CharPoint(3, false);
    const TRectF R = B->RealRect();
    EXPECT_NEAR(Start.X, R.Right, 0.5f);
    // Two characters precede the third, so its point lies their width to the left of the block's
    // right edge.
    EXPECT_NEAR(Inside.X, R.Right - T.TextWidth(T.Text(), 1, 2), 0.5f);
    EXPECT_LT(Inside.X, Start.X);
}

TEST(TextPositions, NearestSpaceAndRectsFollowTheBlocks)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>abcdef</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    const THtLineBlock* B = T.LineBlocks->GetBlock(0);
    const TRectF R = B->RealRect();
    const float Y = (R.Top + R.Bottom) / 2;
    // Answers a gap between characters, numbered by the character that follows it. Points outside
    // the block go to the nearer end: 1 before "a", 7 after "f".
    EXPECT_EQ(T.NearestSpace(B, Y, R.Left - 3), 1);
    EXPECT_EQ(T.NearestSpace(B, Y, R.Right + 3), 7);
    // Just right of the boundary after "abc".
    const float X3 = R.Left + T.TextWidth(T.Text(), 1, 3);
    EXPECT_EQ(T.NearestSpace(B, Y, X3 + 0.5f), 4);
    const TRectF L = T.Rects(0);
    EXPECT_EQ(L, B->LogicalR());
    EXPECT_EQ(T.LineAt(L.Left + 1, L.Top + 1), 0);
    // An index past the blocks gives an empty rectangle.
    EXPECT_EQ(T.Rects(3), TRectF{});
}

TEST(TextPositions, WordsAnswerTheirTextAndAbsolutePositions)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p>x</p><p id=p>one two</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    SCOPED_TRACE(Blocks(T).toStdString());
    EXPECT_EQ(T.GetWordAt(6), QStringLiteral("two"));
    THtWord W;
    ASSERT_TRUE(T.CharBlock(5)->GetWord(W));
    const int Line = T.AbsoluteLinePosition();
    EXPECT_EQ(Line, 1);  // the "x" before
    // The word bounds add their positions from 1 to the preceding text: 1 + 5 = 6 and 1 + 7 = 8.
    // AbsoluteCharPosition instead counts the characters in front, so character 6 gives 1 + 5 = 6.
    EXPECT_EQ(W.AbsoluteStart(), Line + 5);
    EXPECT_EQ(W.AbsoluteEnd(), Line + 7);
    EXPECT_EQ(T.AbsoluteCharPosition(6), Line + 5);
}

TEST(TextPositions, MarkupOfTextAndLineBreaks)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>a&lt;b<br>c<wbr>d<!--note--></p>"));
    // The "<" must be escaped again, or the markup would parse differently when read back.
    EXPECT_EQ(ById(*Doc, QStringLiteral("p")).GetInnerHTML(), QStringLiteral("a&lt;b<br/>c<wbr/>d<!--note-->"));
}

TEST(TextPositions, LineStartsAndEndsAroundBreaks)
{
    auto Doc =
        LaidOutHtml(QStringLiteral("<p><span id=a>one</span> <span id=b>two</span><br><span id=c>three</span></p>"
                                   "<p id=d>four</p>"));
    TTextElement& A = TextOf(*Doc, QStringLiteral("a"));
    TTextElement& B = TextOf(*Doc, QStringLiteral("b"));
    TTextElement& C = TextOf(*Doc, QStringLiteral("c"));
    TTextElement& D = TextOf(*Doc, QStringLiteral("d"));
    struct TCase
    {
        TTextElement* T;
        bool Start;
        bool End;
    };
    // The br ends the line of "two" and starts that of "three"; the end of the paragraph closes
    // the latter.
    for (const TCase& K :
         {TCase{&A, true, false}, TCase{&B, false, true}, TCase{&C, true, true}, TCase{&D, true, true}}) {
        EXPECT_EQ(K.T->IsLineStart(), K.Start) << K.T->Content().toStdString();
        EXPECT_EQ(K.T->IsLineEnd(), K.End) << K.T->Content().toStdString();
    }
    EXPECT_EQ(A.PreviousTextElement(), nullptr);
    // The search for a neighbour leaves the paragraph and goes on in the next one.
    EXPECT_EQ(C.NextTextElement(), &D);
    EXPECT_EQ(D.PreviousTextElement(), &C);
    TTextElement* Blank = A.NextTextElement();  // between the spans
    ASSERT_NE(Blank, nullptr);
    EXPECT_TRUE(Blank->IsNext(&A));
    EXPECT_FALSE(B.IsNext(&A));  // the blank with its block lies between
    EXPECT_FALSE(C.IsNext(&A));
}
