/*
 * Checks that a recording canvas keeps one style object for text records with equal styles and
 * separate ones once a style differs, and that replay with a fade leaves the stored style alone.
 * The tests draw two strings, fetch the records by index and compare the addresses of their
 * styles.
 */
#include "meta_test_support.h"

#include "pressbench/canvas/meta_text_records.h"

#include <functional>

class MetaTextStyles : public TMetaTest
{
protected:
    static const THtMetaTextRec& TextAt(const THtMetaCanvas& Canvas, qint32 Index)
    {
        // The cast to a reference throws std::bad_cast when the record is of another type, so a
        // wrong index ends the test at once.
        return dynamic_cast<const THtMetaTextRec&>(*Canvas.Meta()->GetRec(Index));
    }
};

struct TStyleCase
{
    const char* Name;
    std::function<void(THtTextStyle&)> Change;
    bool Shared;
};

TEST_F(MetaTextStyles, RecordsShareOnlyEqualStyles)
{
    // The two zeros must not be merged: -0.0f == 0.0f is true, so a plain float comparison would
    // share those styles.
    const TStyleCase Cases[] = {
        {"equal", [](THtTextStyle&) {}, true},
        {"colour", [](THtTextStyle& S) { S.Color = 0xFF405060; }, false},
        {"negative zero spacing", [](THtTextStyle& S) { S.WordSpacing = -0.0f; }, false},
        {"font features", [](THtTextStyle& S) { S.FontFeatures = QStringLiteral("\"liga\" 0"); }, false},
        {"writing mode", [](THtTextStyle& S) { S.WritingMode = wmVerticalRL; }, false},
    };
    for (const TStyleCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A new canvas per case keeps the two strings at records 0 and 1.
        THtMetaCanvas Canvas;
        const THtTextStyle First = Style(0xFF102030);
        THtTextStyle Second = First;
        C.Change(Second);
        Canvas.DrawString(QStringLiteral("one"), TRectF{0, 0, 30, 20}, *Font(), First, 1, -1);
        Canvas.DrawString(QStringLiteral("two"), TRectF{30, 0, 60, 20}, *Font(), Second, 1, -1);
        const THtMetaTextRec& A = TextAt(Canvas, 0);
        const THtMetaTextRec& B = TextAt(Canvas, 1);
        EXPECT_EQ(&A.TextStyle() == &B.TextStyle(), C.Shared);
        EXPECT_EQ(B.TextStyle().Color, Second.Color);
        EXPECT_EQ(B.TextStyle().WritingMode, Second.WritingMode);
        EXPECT_EQ(B.TextStyle().FontFeatures, Second.FontFeatures);
        EXPECT_EQ(A.TextStyle().Color, First.Color);
    }
}

TEST_F(MetaTextStyles, ReplayFadesTheDrawnCopyOnly)
{
    THtMetaCanvas Canvas;
    THtTextStyle S = Style(0xFF102030);
    S.Opacity = 0.8f;
    Canvas.DrawString(QStringLiteral("one"), TRectF{0, 0, 30, 20}, *Font(), S, 1, -1);
    Canvas.DrawString(QStringLiteral("two"), TRectF{30, 0, 60, 20}, *Font(), S, 1, -1);
    // Sharing is a precondition here: only then could a fade written by one record reach the
    // other.
    ASSERT_EQ(&TextAt(Canvas, 0).TextStyle(), &TextAt(Canvas, 1).TextStyle());
    // Both calls must carry 0.4 in the first round and 0.2 in the second. A fade written into the
    // shared style would already give the second string 0.8 * 0.5 * 0.5 = 0.2 in the first round.
    for (const float Fade : {0.5f, 0.25f}) {
        TTestCanvas Player;
        BeginView(Player);
        Canvas.Meta()->Play(Player, Fade);
        ASSERT_EQ(Player.Calls.size(), 2u);
        for (const TTestCanvasCall& Call : Player.Calls)
            EXPECT_FLOAT_EQ(Call.TextStyle.Opacity, 0.8f * Fade) << "the recorded opacity, not a faded one";
    }
    EXPECT_FLOAT_EQ(TextAt(Canvas, 0).TextStyle().Opacity, 0.8f);
    EXPECT_FLOAT_EQ(TextAt(Canvas, 1).Opacity, 0.8f);
}
