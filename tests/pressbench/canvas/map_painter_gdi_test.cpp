// The map painter of the GDI canvas and the linked-font route: which runs
// take them, the width check against the destination, the verdict cache
// and pieces drawn in the faces the meter's map names.
#include "gdi_test_support.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "pressbench/canvas/gdi/map_painter_gdi.h"

#include <vector>

namespace {

class GdiMapPainter : public TGdiObjectsTest
{};

// A memory DC that draws runs; made after the fonts a test selects into
// it, so that it goes first.
struct TRunDC
{
    TRunDC() : DC(CreateCompatibleDC(HDC())), Bitmap(CreateCompatibleBitmap(DC, 400, 60)) { SelectObject(DC, Bitmap); }
    ~TRunDC()
    {
        // The DC goes first because a bitmap cannot be deleted while it is selected into a DC.
        DeleteDC(DC);
        DeleteObject(Bitmap);
    }
    // A copy would delete the same two handles a second time.
    TRunDC(const TRunDC&) = delete;
    TRunDC& operator=(const TRunDC&) = delete;

    // Width is the room the run has in its destination; 0 turns the width check off.
    THtGdiRunTarget Target(float Width = 0) const
    {
        return THtGdiRunTarget{DC, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE, false, Width};
    }

    // Members are initialised in the order they are declared, and Bitmap is made from DC, so DC
    // has to stay first.
    HDC DC;
    HBITMAP Bitmap;
};

}  // namespace

TEST_F(GdiMapPainter, RunsThatNeverTakeTheRoutes)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    // The Han character asks for another face, but the Hebrew letters in the same run must keep it
    // off both routes.
    const QString Hebrew = QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD \u4E00");
    const TRunDC Run;
    SelectObject(Run.DC, Font->FontHandle());
    EXPECT_FALSE(DrawMappedRun(Run.Target(), *Font, Font.get(), 0, Hebrew));
    EXPECT_FALSE(DrawLinkedRun(Run.Target(), *Font, 0, Hebrew));
    EXPECT_FALSE(DrawMappedRun(Run.Target(), *Font, nullptr, 0, QString::fromUtf16(u"a\u4E00"))) << "no meter";
    EXPECT_FALSE(DrawMappedRun(Run.Target(), *Font, Font.get(), 0, QString()));

    // Hangul syllables are CJK: a text missing only them is no linked run.
    const QString Hangul = QString::fromUtf16(u"\uD55C\uAD6D\uC5B4");
    EXPECT_FALSE(IsLinkedRun(*Font, Hangul));
    EXPECT_FALSE(DrawLinkedRun(Run.Target(), *Font, 0, QStringLiteral("ab ") + Hangul));
    EXPECT_TRUE(Font->LinkedRuns().isEmpty()) << "the CJK screen needs no capture";
}

TEST_F(GdiMapPainter, VerdictsAreCachedPerStyleAndText)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    EXPECT_FALSE(IsLinkedRun(*Font, QString::fromUtf16(u"ab\u4E00")))
        << "DrawText drew the Han character with the advances the font measures";
    ASSERT_EQ(Font->LinkedRuns().size(), 1);
    // The key joins a style part and the text with a bar, so the same text in another style gets a
    // verdict of its own. Asking again finds this entry and the count stays at 1.
    EXPECT_TRUE(Font->LinkedRuns().contains(QString::fromUtf16(u"400|ab\u4E00")));
    EXPECT_FALSE(IsLinkedRun(*Font, QString::fromUtf16(u"ab\u4E00")));
    EXPECT_EQ(Font->LinkedRuns().size(), 1);

    THtGdiVerdicts Verdicts;
    // Filling the list directly goes round the limit that StoreLinkedVerdict applies.
    for (int i = 0; i < MaxLinkedVerdicts; ++i)
        Verdicts.insert(QString::number(i), false);
    // The limit is tested before the insert: a list of MaxLinkedVerdicts entries takes one more,
    // while a list already longer is emptied and then holds just the new entry.
    StoreLinkedVerdict(Verdicts, QStringLiteral("full"), true);
    EXPECT_EQ(Verdicts.size(), MaxLinkedVerdicts + 1) << "16,383 stored verdicts are kept";
    StoreLinkedVerdict(Verdicts, QStringLiteral("next"), true);
    EXPECT_EQ(Verdicts.size(), 1) << "the 16,384th stored verdict empties the list first";
    EXPECT_TRUE(Verdicts.value(QStringLiteral("next")));
}

TEST_F(GdiMapPainter, WidthCheckPrefersTheNearerMeasure)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    // Wider Latin letters, the same Han face and size.
    const auto Meter = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16);
    const QString Text = QString::fromUtf16(u"Wide \u4E00\u4E8C text");
    const float Natural = Measure(*Font, Text);
    const float Planned = Measure(*Meter, Text);
    // The gap of more than 5 pixels leaves no doubt which of the two measures is nearer to a given
    // width.
    ASSERT_GT(Planned, Natural + 5);
    const TRunDC Run;
    SelectObject(Run.DC, Font->FontHandle());  // the canvas DC holds the font's face
    // With Natural as the width the plain text is off by nothing and the planned pieces by more
    // than 5, so the route declines. With Planned it is the other way round.
    EXPECT_FALSE(DrawMappedRun(Run.Target(Natural), *Font, Meter.get(), 0, Text))
        << "the plain text fits the box better than the planned pieces";
    EXPECT_TRUE(DrawMappedRun(Run.Target(Planned), *Font, Meter.get(), 0, Text));
    EXPECT_TRUE(DrawMappedRun(Run.Target(0), *Font, Meter.get(), 0, Text)) << "no width, no check";
}

TEST_F(GdiMapPainter, PiecesDrawInTheMappedFaces)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    TGdiBitmapScene S(300, 40);
    S.Begin();
    S.Canvas.MeasureFont = Font.get();
    THtTextStyle Style;
    Style.Color = 0xFF000000;
    const QString Text = QString::fromUtf16(u"ab\u4E00\u4E8C");
    S.Canvas.DrawString(Text, TRectF{0, 0, 300, 40}, *Font, Style, 1, -1);
    S.End();
    const int Latin = int(Measure(*Font, QStringLiteral("ab")));
    int HanInk = 0;
    // Counts columns that hold any ink. Two Han characters at 16 pixels take about 32 columns, so
    // more than 16 inked ones need both characters drawn. Starting one column after the Latin part
    // keeps the edge of the "b" out of the count.
    for (int x = Latin + 1; x < Latin + 32; ++x)
        HanInk += S.InkInColumn(x, 0, 39) > 0;
    EXPECT_GT(HanInk, 16) << "the Han piece is drawn in its mapped face";
    // Stops the test before the index below reaches into an empty list.
    ASSERT_FALSE(Font->MapFaces().empty());
    EXPECT_TRUE(Font->MapFaces()[0].Family.startsWith(QStringLiteral("Noto Sans CJK")));
}
