/*
 * Checks kerning between text runs, the two measuring caches, the fallback map and the map
 * painter's plan, with all widths supplied by the test canvas. TFaceFont answers which faces a run
 * needs and TTestPainter how wide each piece is, so expected numbers follow by hand from 10 units
 * a character. The kern gap cache outlives each font and test, so the fixture clears it around
 * every test and sets its pair adjustments after the class state is reset.
 */
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/kern_gap_cache.h"
#include "pressbench/canvas/map_painter.h"
#include "pressbench/canvas/text_runs.h"
#include "pressbench/canvas/text_split.h"

#include "test_canvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A measuring font of the test canvas whose fallback faces the test decides
// per run text.
class TFaceFont : public THtFont
{
    HT_FONT_CLASS(TFaceFont)

public:
    // Names the test canvas as the font's class, so that its runs are measured with the settable
    // advances.
    THtCanvasClass CanvasClass() const override { return TTestCanvas::StaticClass(); }
    void GetRunFaces(const QString& s, int Start, int Count, const THtFallbackData*, THtRunFaces& Faces) const override
    {
        // Start counts from 1 and mid() from 0. Without a callback the font reports no faces.
        Faces = FacesFor ? FacesFor(s.mid(Start - 1, Count)) : THtRunFaces();
    }
    bool CachesMeterRuns() const override { return Caching; }

    std::function<THtRunFaces(const QString& RunText)> FacesFor;
    // Off by default, so that other tests measure anew; only the test of the run cache turns it
    // on.
    bool Caching = false;
};

std::unique_ptr<TFaceFont> MakeFaceFont(const QString& Key)
{
    auto Font = std::make_unique<TFaceFont>();
    Font->Create(nullptr, QStringLiteral("Arial"), 16, {});
    Font->SetFontKey(Key);
    // One less than the canvas's advance of 10 for a blank, so a test can tell which of the two
    // widths a result used.
    Font->SpaceWidth = 9;
    return Font;
}

// Offs and X count from the start of the run, the first in characters from 0, the second in units.
// A negative W stands for a face without a width.
THtRunFace Face(int Offs, int Count, const char* Family, float X, float W, bool Slot = false)
{
    THtRunFace Result;
    Result.Offs = Offs;
    Result.Count = Count;
    Result.Family = QString::fromUtf8(Family);
    Result.X = X;
    Result.W = W;
    Result.Slot = Slot;
    return Result;
}

// Paints default segments with the painting font and family segments with
// a second font; advances per character are settable.
class TTestPainter : public THtMapPainter
{
public:
    THtFont* MappedFont = nullptr;
    float MappedAdvance = 10;
    // Used in place of MeasurePiece's width when Slots is set.
    float Remeasured = -1;
    bool Slots = false;

protected:
    THtFont* FamilyFont(const THtFallbackSeg&, const QString&, std::int32_t& AFace) override
    {
        AFace = 0;
        return MappedFont;
    }
    float MeasurePiece(THtFont* AFont, std::int32_t, const QString& Text, bool) override
    {
        // The font's address decides: the mapped font uses its own advance, every other font 10
        // like the canvas.
        return float(Text.size()) * (AFont == MappedFont ? MappedAdvance : 10);
    }
    float RemeasurePiece(THtFont*, std::int32_t, const QString&) override { return Remeasured; }
    bool SlotMetrics() override { return Slots; }
};

class TextRuns : public TTestCanvasTest
{
protected:
    void SetUp() override
    {
        // This must come first, because the reset clears the pairs set below.
        TTestCanvasTest::SetUp();
        // Cached gaps do not notice changed adjustments, so one left by an earlier test would be
        // returned as it was.
        ClearKernGapCache();
        TTestCanvas::SetPairAdjustment(u'A', u'V', -2);
        TTestCanvas::SetPairAdjustment(u'A', u' ', -2);
        // Below the 0.001 from which a gap counts, so it is taken as 0.
        TTestCanvas::SetPairAdjustment(u'L', u'T', 0.0005f);
        // More than half of the font height, 16 / 2 = 8, so the gap is discarded as implausible.
        TTestCanvas::SetPairAdjustment(u'W', u'A', 9);
    }
    void TearDown() override
    {
        ClearKernGapCache();
        TTestCanvasTest::TearDown();
    }

    // "abc" measured as three faces for the painter; the second starts
    // Shift after the first ends, the third is a fallback family.
    void Measure(float Shift)
    {
        // The first face ends at 10 and the second starts at 10 + Shift, so Shift alone decides
        // whether the painter may join them.
        Font->FacesFor = [Shift](const QString&) {
            return THtRunFaces{Face(0, 1, "", 0, 10), Face(1, 1, "", 10 + Shift, 10),
                               Face(2, 1, "Symbols", 20 + Shift, 10)};
        };
        Painter.MappedFont = &Mapped;
    }

    THtCanvasClass Canvas = TTestCanvas::StaticClass();
    // Font measures the text and supplies its faces, Paint draws the default pieces and Mapped the
    // family ones. Painter is declared last and so is destroyed before the fonts it points to.
    std::unique_ptr<TFaceFont> Font = MakeFaceFont(QStringLiteral("arial|12|0"));
    THtFont Paint;
    THtFont Mapped;
    TTestPainter Painter;
};

struct TRunDef
{
    int Start;
    int Count;
    THtTextRunFlags Flags;
    THtTextRunBidi Bidi;
};

// Index names the run in front of the gap, counted from 0; Gap is the correction expected after
// it.
struct TKernCase
{
    const char16_t* Text;
    std::vector<TRunDef> Runs;
    int Index;
    bool Collapse;
    float Gap;
};

TEST_F(TextRuns, KernGapBetweenRunsMeasuresPairsAndSpaces)
{
    const THtTextRunFlags Blank{trfSpace, trfBlank};
    // A gap is the text measured as a whole less its parts: "AV" gives 18 - 20 = -2. Around a
    // blank the letters on both sides are measured with it and the blank counts with SpaceWidth 9:
    // 28 - 10 - 9 - 10 = -1. That correction belongs to the blank's run, so the letter before it,
    // index 0, gets 0.
    const TKernCase Cases[] = {
        {u"AV", {{1, 1, {}, bdLTR}, {2, 1, {}, bdLTR}}, 0, false, -2},
        {u"A V", {{1, 1, {}, bdLTR}, {2, 1, Blank, bdLTR}, {3, 1, {}, bdLTR}}, 1, false, -1},
        {u"A V", {{1, 1, {}, bdLTR}, {2, 1, Blank, bdLTR}, {3, 1, {}, bdLTR}}, 0, false, 0},
        // Five blanks: one when collapsed, else at most three (50 - 2 - 10 - 27 - 10).
        {u"A     V", {{1, 1, {}, bdLTR}, {2, 5, Blank, bdLTR}, {7, 1, {}, bdLTR}}, 1, true, -1},
        {u"A     V", {{1, 1, {}, bdLTR}, {2, 5, Blank, bdLTR}, {7, 1, {}, bdLTR}}, 1, false, 1},
        {u"A\nV", {{1, 1, {}, bdLTR}, {2, 1, {trfSpace, trfLineBreak}, bdLTR}, {3, 1, {}, bdLTR}}, 1, false, 0},
        {u"AV", {{1, 1, {}, bdLTR}, {2, 1, {}, bdRTL}}, 0, false, 0},
        {u"AV", {{1, 1, {}, bdRTL}, {2, 1, {}, bdLTR}}, 0, false, 0},
        {u"AV", {{1, 1, {}, bdLTR}, {2, 1, {}, bdLTR}}, 1, false, 0},  // no next run
        {u"LT", {{1, 1, {}, bdLTR}, {2, 1, {}, bdLTR}}, 0, false, 0},  // below 0.001
        {u"WA", {{1, 1, {}, bdLTR}, {2, 1, {}, bdLTR}}, 0, false, 0},  // above half the height
        {u"\u4E2D\u6587", {{1, 1, {}, bdLTR}, {2, 1, {}, bdLTR}}, 0, false, 0},
    };
    for (const TKernCase& Case : Cases) {
        const QString Text = QString::fromUtf16(Case.Text);
        THtTextRuns Runs;
        for (const TRunDef& Def : Case.Runs) {
            auto Run = std::make_unique<THtTextRun>();
            Run->Start = Def.Start;
            Run->Count = Def.Count;
            Run->Flags = Def.Flags;
            Run->Bidi = Def.Bidi;
            // The list takes over the run, so the unique_ptr has to let go of it.
            Runs.Add(Run.release());
        }
        EXPECT_FLOAT_EQ(KernGapBetweenRuns(Canvas, *Font, Text, Case.Collapse, Case.Index, Runs), Case.Gap)
            << Text.toStdString() << " index " << Case.Index << " collapse " << Case.Collapse;
    }
}

TEST_F(TextRuns, KernGapsAreCachedIncludingZeroes)
{
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, u'L', 0, u'T'), 0);
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, u'A', 0, u'V'), -2);
    EXPECT_EQ(KernGapCacheCount(), 2);
    const int Calls = TTestCanvas::MeasureCalls();
    // The pair is changed behind the cache's back: the old 0 must still come out, which shows that
    // a zero is stored and not measured again.
    TTestCanvas::SetPairAdjustment(u'L', u'T', -3);
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, u'L', 0, u'T'), 0);
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, u'A', 0, u'V'), -2);
    EXPECT_EQ(TTestCanvas::MeasureCalls(), Calls);

    // The key holds font class, font key, size and scale.
    Font->SetScale(2);
    // A new scale makes a new key, so the pair is measured again and the -3 set above appears.
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, u'L', 0, u'T'), -3);
    EXPECT_EQ(KernGapCacheCount(), 3);

    // No-break spaces count as spaces; nothing without a next character.
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, QChar(0x00A0), 0, u'V'), 0);
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, u'A', 0, QChar()), 0);
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, QChar(), 0, u'V'), 0);
    // The three calls above return 0 without storing an entry.
    EXPECT_EQ(KernGapCacheCount(), 3);
}

TEST_F(TextRuns, KernGapsOfAbsurdHeightsAreCachedApart)
{
    // Heights beyond any integer keep keys of their own.
    const float Heights[] = {1.5e12f, 1e30f, 2e30f, 3e38f};
    for (const float Height : Heights) {
        // All four fonts have the same key text, so only the height can keep their entries apart.
        // Forced into an integer, such heights could fall together.
        auto Huge = MakeFaceFont(QStringLiteral("arial|12|0"));
        Huge->Create(nullptr, QStringLiteral("Arial"), Height, {});
        KernGap(Canvas, *Huge, u'A', 0, u'V');
    }
    EXPECT_EQ(KernGapCacheCount(), int(std::size(Heights)));
}

TEST_F(TextRuns, KernGapCacheEmptiesAtItsLimit)
{
    constexpr int Limit = 65536;
    for (int I = 0; I < Limit; ++I) {
        // A new font key for each round makes every gap a new entry.
        Font->SetFontKey(QString::number(I));
        KernGap(Canvas, *Font, u'A', 0, u'V');
    }
    EXPECT_EQ(KernGapCacheCount(), Limit);
    Font->SetFontKey(QStringLiteral("one more"));
    // An insertion into the full cache drops all entries and not just the oldest, and the new gap
    // is still measured correctly.
    EXPECT_FLOAT_EQ(KernGap(Canvas, *Font, u'A', 0, u'V'), -2);
    EXPECT_EQ(KernGapCacheCount(), 1);
}

TEST_F(TextRuns, KernGapCacheIsReadUnderCanvasFontLock)
{
    std::unique_lock<std::mutex> Lock(CanvasFontLock);
    // The launch policy matters: a deferred task would not start by itself, and wait_for would
    // report deferred instead of timeout.
    auto Gap = std::async(std::launch::async, [this] { return KernGap(Canvas, *Font, u'A', 0, u'V'); });
    // The worker cannot finish while this thread holds the lock. A fatal check here would hang on
    // failure, since leaving the test waits for the worker before the lock is released.
    EXPECT_EQ(Gap.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    Lock.unlock();
    EXPECT_FLOAT_EQ(Gap.get(), -2);

    // Threads measuring the same pairs agree; the first insertion wins.
    std::vector<std::future<bool>> Workers;
    for (int T = 0; T < 4; ++T)
        Workers.push_back(std::async(std::launch::async, [this] {
            bool Same = true;
            // None of these letters has an adjustment with V, so the gap is 0. With one blank
            // after A the pair A, blank gives 30 - 2 - 29 = -1 for each of them.
            for (char16_t C = u'B'; C <= u'Z'; ++C)
                Same = Same && KernGap(Canvas, *Font, C, 0, u'V') == 0 && KernGap(Canvas, *Font, u'A', 1, C) == -1;
            return Same;
        }));
    for (std::future<bool>& Worker : Workers)
        EXPECT_TRUE(Worker.get());
}

TEST_F(TextRuns, MeterRunCacheEmptiesAtItsLimit)
{
    constexpr int Limit = 16384;
    Font->Caching = true;
    THtFallbackMap Map;
    // Each word is a single run and differs from the others, so each adds one entry.
    for (int I = 0; I < Limit; ++I)
        Font->MeasureFallbackMapEx(QStringLiteral("w%1").arg(I), Map, false);
    ASSERT_NE(Font->MeterRuns(), nullptr);
    EXPECT_EQ(Font->MeterRuns()->Count(), Limit);

    const int Calls = TTestCanvas::MeasureCalls();
    Font->MeasureFallbackMapEx(QStringLiteral("w7"), Map, false);
    // An unchanged call count shows that "w7" came from the cache.
    EXPECT_EQ(TTestCanvas::MeasureCalls(), Calls);
    Font->MeasureFallbackMapEx(QStringLiteral("new"), Map, false);
    // One entry past the limit empties the cache before the new run is stored.
    EXPECT_EQ(Font->MeterRuns()->Count(), 1);
}

TEST_F(TextRuns, FallbackMapPlacesFacesOfEachRun)
{
    THtFallbackMap Map;
    THtFont Plain(nullptr, QStringLiteral("Arial"), 16, {});
    EXPECT_FALSE(Plain.MeasureFallbackMap(QStringLiteral("abc"), Map));
    EXPECT_FALSE(Font->MeasureFallbackMap(QStringLiteral("abc"), Map));  // no faces
    EXPECT_TRUE(Map.empty());

    // With blanks as wide as letters, each character of the text starts at ten times its 0-based
    // index.
    Font->SpaceWidth = 10;
    Font->FacesFor = [](const QString& Run) {
        if (Run == u"cd")
            return THtRunFaces{Face(0, 1, "", 0, 10), Face(1, 1, "Symbols", 10, 12)};
        // Both faces come without a width, so the map has to fall back to what it knows of the
        // run.
        if (Run == u"ef")
            return THtRunFaces{Face(0, 1, "", 0, -1), Face(1, 1, "", 0, -1)};
        return THtRunFaces();
    };
    ASSERT_TRUE(Font->MeasureFallbackMap(QStringLiteral("ab cd ef"), Map));
    ASSERT_EQ(Map.size(), 7u);  // ab, blank, c, d, blank, e, f
    EXPECT_EQ(Map[2].Start, 4);
    // "ab" and the blank take 20 + 10, so the run "cd" starts at 30 and its second face, at X 10,
    // at 40.
    EXPECT_FLOAT_EQ(Map[2].Anchor, 30);
    EXPECT_EQ(Map[3].Family, QStringLiteral("Symbols"));
    EXPECT_EQ(Map[3].Start, 5);
    EXPECT_FLOAT_EQ(Map[3].Anchor, 40);
    EXPECT_FLOAT_EQ(Map[3].RunWidth, 12);
    // The run "cd" advances by its own measured 20, not by its faces' 10 + 12, so "ef" starts at
    // 30 + 20 + 10 = 60.
    EXPECT_FLOAT_EQ(Map[5].Anchor, 60);  // first face without width: the run's own
    EXPECT_FLOAT_EQ(Map[5].RunWidth, 20);
    // Only the first face can take the run's start and width; for a later one the position is
    // unknown, marked by -1.
    EXPECT_FLOAT_EQ(Map[6].Anchor, -1);
    EXPECT_FLOAT_EQ(Map[6].RunWidth, 0);
}

TEST_F(TextRuns, SlotFacesMergeUnlessKept)
{
    const THtRunFaces Faces{Face(0, 1, "", 0, 10, true), Face(1, 1, "", 10, 10)};
    // The slot face joins its neighbour of the same family: one and one character, 10 + 10 units,
    // and the slot mark is gone.
    const THtRunFaces Merged = MergeRunFaces(Faces);
    ASSERT_EQ(Merged.size(), 1u);
    EXPECT_EQ(Merged[0].Count, 2);
    EXPECT_FLOAT_EQ(Merged[0].W, 20);
    EXPECT_FALSE(Merged[0].Slot);
    EXPECT_EQ(MergeRunFaces({Face(0, 1, "", 0, 10), Face(1, 1, "", 10, 10)}).size(), 2u);  // no slot

    Font->FacesFor = [&](const QString&) { return Faces; };
    THtFallbackMap Map;
    // Merged, the run is a single default face, which leaves nothing to map and gives false. The
    // last argument keeps the slots apart.
    EXPECT_FALSE(Font->MeasureFallbackMapEx(QStringLiteral("ab"), Map, false));
    ASSERT_TRUE(Font->MeasureFallbackMapEx(QStringLiteral("ab"), Map, true));
    ASSERT_EQ(Map.size(), 2u);
    EXPECT_TRUE(Map[0].Slot);
}

TEST_F(TextRuns, PlanJoinsPiecesWithinFiveHundredthsOfAUnit)
{
    Measure(0.04f);
    ASSERT_TRUE(Painter.Plan(QStringLiteral("abc"), &Paint, Font.get(), 1));
    ASSERT_EQ(Painter.Pieces.size(), 2u);
    EXPECT_EQ(Painter.Pieces[0].Count, 2);
    EXPECT_FLOAT_EQ(Painter.Pieces[0].X, 0);
    // The joined piece is measured as a whole, two characters at 10, so the 0.04 between the faces
    // disappears. The mapped piece below keeps its own start.
    EXPECT_FLOAT_EQ(Painter.Pieces[0].XEnd, 20);
    EXPECT_FLOAT_EQ(Painter.Pieces[0].Width, 20);
    EXPECT_TRUE(Painter.Pieces[1].Mapped);
    EXPECT_EQ(Painter.Pieces[1].Font, &Mapped);
    EXPECT_FLOAT_EQ(Painter.Pieces[1].X, 20.04f);

    Measure(0.06f);
    ASSERT_TRUE(Painter.Plan(QStringLiteral("abc"), &Paint, Font.get(), 1));
    // At 0.06 the gap is too wide to ignore, so the second piece stays at the position its face
    // gave.
    ASSERT_EQ(Painter.Pieces.size(), 3u);
    EXPECT_FLOAT_EQ(Painter.Pieces[1].X, 10.06f);
}

TEST_F(TextRuns, PlanRejectsSegmentsBeyondTheString)
{
    // The second face covers offsets 2 to 7 of a three-character string, and the whole plan is
    // refused rather than cut short.
    Font->FacesFor = [](const QString&) { return THtRunFaces{Face(0, 2, "", 0, 20), Face(2, 5, "X", 20, 10)}; };
    EXPECT_FALSE(Painter.Plan(QStringLiteral("abc"), &Paint, Font.get(), 1));
    EXPECT_TRUE(Painter.Pieces.empty());
    EXPECT_FALSE(Painter.Plan(QStringLiteral("abc"), &Paint, Font.get(), 0));
    EXPECT_FALSE(Painter.Plan(QStringLiteral("abc"), nullptr, Font.get(), 1));
}

TEST_F(TextRuns, PlanMappedGroupsMustKeepTheirMeasuredWidth)
{
    Measure(0);
    // The face says 10 for the last character but the mapped font measures 20; drawing it would
    // shift what follows, so no plan is made.
    Painter.MappedAdvance = 20;  // 10 px more than measured
    EXPECT_FALSE(Painter.Plan(QStringLiteral("abc"), &Paint, Font.get(), 1));
    EXPECT_TRUE(Painter.Pieces.empty());

    Painter.Slots = true;
    // With Slots set the remeasured width counts instead of the 20: it is 0.5 away from the face's
    // 10, and the piece takes over 10.5.
    Painter.Remeasured = 10.5f;  // within 0.75 px
    ASSERT_TRUE(Painter.Plan(QStringLiteral("abc"), &Paint, Font.get(), 1));
    ASSERT_EQ(Painter.Pieces.size(), 2u);
    EXPECT_FLOAT_EQ(Painter.Pieces[1].Width, 10.5f);
}

}  // namespace
