/*
 * Checks what a text element paints by comparing the calls its canvas records. A test builds a
 * paragraph whose text is one block at a known place, changes the state that painting depends on,
 * such as layer, selection or font, and then paints either the whole element with Draw or the one
 * block with DT. Opacity is set by hand before painting in each test.
 */
#include "paint_record.h"

#include "pressbench/layout/paint/text_element_paint.h"
#include "pressbench/layout/text_element.h"

#include <gtest/gtest.h>

namespace {

const QString SizedParagraph = QStringLiteral("p { font-size: 16px; font-family: DejaVu Sans; }");

// The paragraph's text as one block at (10, 20), 20 px high.
struct TOneBlock
{
    explicit TOneBlock(const QString& Text, const QString& Style = {})
        : D(QStringLiteral("<p id='p' style='%1'>%2</p>").arg(Style, Text), SizedParagraph)
    {
        T = dynamic_cast<TTextElement*>(D["p"].GetNode(0));
        F = D["p"].EnsureSelfFlow();
        F->FLines.front().Height = 20;
        T->CalcBoxes(F);  // prepares the text
        T->ApplyFont(true, 1);
        B = AddRun(*F, *T, 0, 10, T->TextWidth(T->Text(), 1, -1), 1, int(T->Text().size()));
        B->Top = 20;
        // CalcBoxes made blocks of its own for the same text; hiding them leaves B as the only
        // block that Draw can paint.
        for (int i = 0; i < T->LineBlocks->Count(); ++i)
            if (T->LineBlocks->GetBlock(i) != B)
                T->LineBlocks->GetBlock(i)->Flags.Include(trfHidden);
    }
    TRectF R() const { return {10, 20, 10 + B->LogicalWidth, 40}; }

    TRecordDocument D;
    TTextElement* T = nullptr;
    TFlow* F = nullptr;
    THtLineBlock* B = nullptr;
};

}  // namespace

TEST(TextElementPaint, PaintsOnlyInItsLayer)
{
    TOneBlock P(QStringLiteral("text"));
    P.D["p"].Style()->CalculatedOpacity = 1;
    // The text is drawn for layer 1 and then for layer 0; a single recorded text shows that only
    // one of the two calls painted.
    for (int Z : {1, 0}) {
        THtDrawInfo DI;
        DI.ZIndex = Z;
        P.T->Draw(P.F, DI);
    }
    EXPECT_EQ(P.D.Canvas->Texts, (QStringList{"text"}));
    EXPECT_TRUE(P.T->Flags.Has(efDrawn));
}

TEST(TextElementPaint, HighlightsEveryOccurrenceInTheBlock)
{
    TOneBlock P(QStringLiteral("ab cd ab"));
    P.D.Doc->SetHighlightText(QStringLiteral("ab"));
    P.D["p"].Style()->CalculatedOpacity = 1;
    P.T->DT(P.B, P.F, THtDrawInfo{}, P.R());
    const auto Fills = P.D.Canvas->Named(QStringLiteral("FillRectangle"));
    ASSERT_EQ(Fills.size(), 2u);
    EXPECT_FLOAT_EQ(Fills[0].Args[0], 10);
    // The second match starts at character 7, after "ab cd" and a blank, so its fill lies beyond
    // the width of the first five characters.
    EXPECT_GT(Fills[1].Args[0], 10 + P.T->TextWidth(P.T->Text(), 1, 5));
    EXPECT_FLOAT_EQ(Fills[0].Args[3], 20);
}

TEST(TextElementPaint, RtlSelectionToTheLastCharacterFillsFromTheLeft)
{
    TOneBlock P(QStringLiteral("abcdef"));
    P.B->Bidi = bdRTL;
    P.T->TextFlags.Include(tfInSelection);
    P.T->SelStart = 3;
    P.T->SelEnd = 6;
    P.D["p"].Style()->CalculatedOpacity = 1;
    P.T->DT(P.B, P.F, THtDrawInfo{}, P.R());
    const auto Fills = P.D.Canvas->Named(QStringLiteral("FillRectangle"));
    ASSERT_EQ(Fills.size(), 1u);
    EXPECT_FLOAT_EQ(Fills[0].Args[0], 10);
    // Characters 3 to 6 are selected, which makes four. Read right to left, the last one sits at
    // the block's left edge, so the fill starts at 10.
    EXPECT_NEAR(Fills[0].Args[2], P.T->TextWidth(P.T->Text(), 3, 4), 0.01);
    EXPECT_EQ(Fills[0].Color >> 24, 0x40u);
}

TEST(TextElementPaint, SpellingMarkSitsHalfAPixelAboveTheRoundedBottom)
{
    TOneBlock P(QStringLiteral("wrod"));
    P.D.Doc->SpellChecking = true;
    P.B->Flags.Include(trfSpellIncorrect);
    P.D["p"].Flags.Include(efVisible);
    P.D["p"].Style()->CalculatedOpacity = 1;
    TRectF R = P.R();
    // 40.3 rounds to 40, and half a pixel less is 39.5; without the rounding the wave would be at
    // 39.8.
    R.Bottom = 40.3f;
    P.T->DT(P.B, P.F, THtDrawInfo{}, R);
    const auto Waves = P.D.Canvas->Named(QStringLiteral("DrawWavyLine"));
    ASSERT_EQ(Waves.size(), 1u);
    EXPECT_FLOAT_EQ(Waves[0].Args[1], 39.5f);
}

TEST(TextElementPaint, BlankRunWithoutDecorationResolvesNoFont)
{
    TOneBlock P(QStringLiteral("   "), QStringLiteral("white-space:normal"));
    // With the font cleared, a font resolved while painting would show as a non-null pointer
    // afterwards.
    P.T->Font = nullptr;
    P.D["p"].Style()->CalculatedOpacity = 1;
    P.T->Draw(P.F, THtDrawInfo{});
    EXPECT_EQ(P.T->Font, nullptr);
    EXPECT_TRUE(P.D.Canvas->Texts.isEmpty());
}
