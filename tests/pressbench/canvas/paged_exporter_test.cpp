// Paged exporters: the registry, the time limit, and the export of a
// recording canvas's pages and sheets.

#include "meta_test_support.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/paged_exporter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <latch>
#include <stdexcept>
#include <thread>

namespace {

// What the exporters of a test saw, in order.
QStringList Journal;
// The 1-based RenderPage call that answers False (0: none) or raises (-n).
int StopAt = 0;

// Logs its calls to the shared Journal and can refuse or throw at a page chosen through StopAt.
// The limits of the base class still take part in the result.
class TJournalExporter : public THtPagedExporter
{
public:
    static QString FileFormat() { return QStringLiteral("TEST"); }

    void BeginDocument() override { Journal << QStringLiteral("begin"); }
    void EndDocument() override { Journal << QStringLiteral("end"); }
    bool RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels) override
    {
        const bool Accepted = THtPagedExporter::RenderPage(AMeta, APageWidthPixels, APageHeightPixels);
        ++FCalls;
        // Logged before the throw and whatever the result, so a refused or failing page still
        // leaves its line.
        Journal << QStringLiteral("page %1 %2x%3").arg(AMeta.Page).arg(APageWidthPixels).arg(APageHeightPixels);
        if (StopAt < 0 && FCalls == -StopAt)
            throw std::runtime_error("render failed");
        // FCalls is at least 1 here, so a StopAt of 0 never matches. With 3 the third call answers
        // false; with -2 the second call has already thrown above.
        return Accepted && FCalls != StopAt;
    }
    void SavetoStream(QIODevice& AStream) override { AStream.write(QByteArrayLiteral("%TEST")); }

private:
    // Belongs to the exporter object, so a new exporter counts from the start again while StopAt
    // and Journal carry over.
    int FCalls = 0;
};

// Differs only in its FileFormat, which shows the registry test which of the two classes a lookup
// found.
class TOtherExporter : public TJournalExporter
{
public:
    static QString FileFormat() { return QStringLiteral("OTHER"); }
};

// Stays put until a test changes it, so no time passes during an export and the limit tests don't
// depend on real speed.
quint32 FakeTicks = 0;
quint32 FakeTickSource()
{
    return FakeTicks;
}

// The amount compared with the memory limit, likewise fixed until a test changes it.
qint64 FakeMemory = 0;
qint64 FakeMemorySource()
{
    return FakeMemory;
}

// Counts its pages; both runs of a concurrent export are inside
// BeginDocument before either renders a page.
class TCountingExporter : public THtPagedExporter
{
public:
    // Keeps a reference, so the latch must outlive the exporter.
    explicit TCountingExporter(std::latch& Started) : FStarted(Started) {}
    // Blocks until the latch has counted down to zero. With a count of 2, a single export would
    // wait here forever.
    void BeginDocument() override { FStarted.arrive_and_wait(); }
    void EndDocument() override {}
    bool RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels) override
    {
        const bool Accepted = THtPagedExporter::RenderPage(AMeta, APageWidthPixels, APageHeightPixels);
        // Counts only the pages the base class accepted, so a page refused by the time limit adds
        // nothing.
        Rendered += Accepted ? 1 : 0;
        return Accepted;
    }
    void SavetoStream(QIODevice&) override {}

    int Rendered = 0;

private:
    std::latch& FStarted;
};

// Two exports run at once and need different clocks, so each gets a function with a fixed value
// instead of the shared FakeTicks. With start 0 and limit 500, a reading of 100 is in time and one
// of 10,000 is late.
quint32 EarlyTicks()
{
    return 100;
}

quint32 LateTicks()
{
    return 10'000;
}

class PagedExporter : public TMetaTest
{
protected:
    void SetUp() override
    {
        TMetaTest::SetUp();
        // The registry outlives a single test, so it is emptied before and after each one. The
        // lookup of an unregistered format relies on that.
        DoneExporters();
        // Journal and StopAt are globals and would otherwise carry over from the test before.
        Journal.clear();
        StopAt = 0;
    }
    void TearDown() override
    {
        DoneExporters();
        TMetaTest::TearDown();
    }

    // Pages of A4 at 96 DPI, each with one rectangle.
    void Paginate(THtMetaCanvas& Canvas, int Count)
    {
        // A4 at this resolution gives the 794x1123 in the expected lines: 210 / 25.4 * 96 = 793.7
        // and 297 / 25.4 * 96 = 1122.5, both rounded.
        Canvas.BeginPaging(210, 297, 96, coPortrait);
        THtBrush Brush;
        Brush.Create(0xFF000000);
        for (int i = 0; i < Count; ++i) {
            // The first page is already there after BeginPaging, so a Count of 5 needs four
            // NewPage calls.
            if (i > 0)
                Canvas.NewPage(coPortrait);
            Canvas.FillRectangle(Brush, float(i), 0, 10, 10);
        }
        Canvas.EndPaging();
    }

    QStringList Export(THtMetaCanvas& Canvas)
    {
        TJournalExporter Exporter;
        Canvas.ExportTo(Exporter);
        // Holds all lines since the last clear, so a test that exports twice clears Journal in
        // between.
        return Journal;
    }
};

}  // namespace

TEST_F(PagedExporter, RegistryKeysAreExactAndTheLastRegistrationWins)
{
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("PDF")), nullptr);
    // Still false after the lookup above: a failed search must not create the registry.
    EXPECT_FALSE(ExportersCreated());

    THtPagedExporter::RegisterExporter(QStringLiteral("PDF"), HtExporterClassOf<TJournalExporter>());
    // Replaces the class registered under the same key one line earlier, while "pdf" below is a
    // key of its own because case counts.
    THtPagedExporter::RegisterExporter(QStringLiteral("PDF"), HtExporterClassOf<TOtherExporter>());
    THtPagedExporter::RegisterExporter(QStringLiteral("pdf"), HtExporterClassOf<TJournalExporter>());
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("PDF")), HtExporterClassOf<TOtherExporter>());
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("pdf")), HtExporterClassOf<TJournalExporter>());
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("Pdf")), nullptr);
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("PDF"))->FileFormat(), QStringLiteral("OTHER"));
    // No page has been rendered yet, so the number is -1 and the first accepted page becomes 0.
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("PDF"))->Create()->Page(), -1);
}

TEST_F(PagedExporter, TimeLimitUsesWrappingTicks)
{
    THtMetaList List(true);
    struct TCase
    {
        quint32 Start, Now, Limit;
        bool Accepted;
    };
    // In unsigned 32-bit arithmetic 0x100 - 0xFFFFFF00 is 0x200, so the last case stays below its
    // limit of 1000 although Now is smaller than Start.
    const TCase Cases[] = {
        {0, 1'000'000, 0, true},                 // no limit
        {1000, 1600, 500, false},                // 600 ms elapsed
        {1000, 1500, 500, true},                 // exactly at the limit
        {0xFFFFFF00u, 0x00000100u, 1000, true},  // across the wrap: 512 ms
    };
    for (const TCase& Case : Cases) {
        FakeTicks = Case.Now;
        TJournalExporter Exporter;
        Exporter.SetTimeLimit(Case.Start, Case.Limit, &FakeTickSource);
        EXPECT_EQ(Exporter.RenderPage(List, 794, 1123), Case.Accepted) << Case.Start << " " << Case.Now;
        // A refused page must leave the exporter as it was: number still -1, width still 0.
        EXPECT_EQ(Exporter.Page(), Case.Accepted ? 0 : -1);
        EXPECT_EQ(Exporter.PageWidthPixels(), Case.Accepted ? 794.0f : 0.0f);
    }

    TJournalExporter Counting;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Counting.RenderPage(List, 10, 20));
        EXPECT_EQ(Counting.Page(), i);
    }
}

TEST_F(PagedExporter, SavetoFileWritesTheStream)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Name = Dir.filePath(QStringLiteral("out.test"));
    TJournalExporter Exporter;
    Exporter.SavetoFile(Name);
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), QByteArrayLiteral("%TEST"));
    // The folder "missing" does not exist, so the file can't be created and the failure has to
    // reach the caller.
    EXPECT_THROW(Exporter.SavetoFile(Dir.filePath(QStringLiteral("missing/out.test"))), EFCreateError);
}

TEST_F(PagedExporter, DisabledPagesAndPrintOrder)
{
    THtMetaCanvas Canvas;
    Paginate(Canvas, 5);
    Canvas.Pages(1)->Disabled = true;
    Canvas.Pages(3)->Disabled = true;
    EXPECT_EQ(Export(Canvas), QStringList({"begin", "page 0 794x1123", "page 2 794x1123", "page 4 794x1123", "end"}));

    Journal.clear();
    // The order holds page indexes. Page 3 is listed but disabled, page 1 is not listed, so 4, 0
    // and 2 remain in that order.
    Canvas.PrintOrder = {4, 0, 3, 2};
    EXPECT_EQ(Export(Canvas), QStringList({"begin", "page 4 794x1123", "page 0 794x1123", "page 2 794x1123", "end"}));
}

TEST_F(PagedExporter, ExportStopsAfterTheFirstFalseAndAlwaysEnds)
{
    THtMetaCanvas Canvas;
    Paginate(Canvas, 5);
    StopAt = 3;
    // The third page has its line because refusals are logged too; pages 3 and 4 are not asked
    // for.
    EXPECT_EQ(Export(Canvas), QStringList({"begin", "page 0 794x1123", "page 1 794x1123", "page 2 794x1123", "end"}));

    Journal.clear();
    // Export makes a new exporter, so the count restarts and the throw comes at its second call,
    // page 1.
    StopAt = -2;
    EXPECT_THROW(Export(Canvas), std::runtime_error);
    // The exception reaches the caller, yet "end" is there: the document is ended on the way out.
    EXPECT_EQ(Journal, QStringList({"begin", "page 0 794x1123", "page 1 794x1123", "end"}));
}

TEST_F(PagedExporter, ExpiredTimeLimitEndsTheExport)
{
    THtMetaCanvas Canvas;
    Paginate(Canvas, 3);
    // 600 ticks have passed against a limit of 500, so the very first page is refused.
    FakeTicks = 600;
    TJournalExporter Exporter;
    Exporter.SetTimeLimit(0, 500, &FakeTickSource);
    Canvas.ExportTo(Exporter);
    // The page line only shows that the call was made; the page number of -1 below shows that it
    // was refused.
    EXPECT_EQ(Journal, QStringList({"begin", "page 0 794x1123", "end"}));
    EXPECT_EQ(Exporter.Page(), -1);
}

// The document grows with each page: once the process holds more than the
// limit, the next page is refused and the export ends.
TEST_F(PagedExporter, MemoryLimitEndsTheExport)
{
    THtMetaCanvas Canvas;
    Paginate(Canvas, 3);
    THtMetaList List(true);
    struct TCase
    {
        qint64 Limit, Held;
        bool Accepted;
    };
    // A limit of 0 switches the check off. Holding exactly the limit is still accepted, one more
    // is not.
    for (const TCase& Case : {TCase{0, 1 << 30, true}, TCase{1000, 1000, true}, TCase{1000, 1001, false}}) {
        FakeMemory = Case.Held;
        TJournalExporter Exporter;
        Exporter.SetMemoryLimit(Case.Limit, &FakeMemorySource);
        EXPECT_EQ(Exporter.RenderPage(List, 794, 1123), Case.Accepted) << Case.Limit << " " << Case.Held;
    }
    // The calls in the loop above have left page lines behind.
    Journal.clear();
    FakeMemory = 2000;
    TJournalExporter Exporter;
    Exporter.SetMemoryLimit(1000, &FakeMemorySource);
    Canvas.ExportTo(Exporter);
    EXPECT_EQ(Exporter.Page(), -1);
    EXPECT_EQ(Journal.last(), QStringLiteral("end"));
}

TEST_F(PagedExporter, TwoPortraitPagesPerLandscapeSheet)
{
    THtMetaCanvas Canvas;
    Paginate(Canvas, 3);
    // Two columns and one row per sheet: three pages fill one sheet and half of a second.
    Canvas.SetHPages(2);
    Canvas.SetVPages(1);
    Canvas.SetMultipageOrientation(coLandscape);
    // Both lines say page 0 because the number comes from the sheet's own list, not from the pages
    // placed on it.
    EXPECT_EQ(Export(Canvas), QStringList({"begin", "page 0 1123x794", "page 0 1123x794", "end"}));

    ASSERT_EQ(Canvas.Multipages.size(), 2u);
    const THtMetaList& Sheet = *Canvas.Multipages[0];
    ASSERT_EQ(Sheet.Count(), 8);  // per page: save, matrix, the rectangle, restore
    // The sheet only borrows the page records and must not delete them, so it can be used only
    // while the pages live.
    EXPECT_FALSE(Sheet.OwnsObjects());
    // The tighter fit decides. The height allows 794 / 1123 = 0.70703 and the half sheet's width
    // allows 561.5 / 794 = 0.70718, so the height sets the scale for both directions.
    const float Scale = 794.0f / 1123.0f;
    for (int Slot = 0; Slot < 2; ++Slot) {
        // Four records per page: the first page takes 0 to 3, the second 4 to 7.
        const auto* Save = dynamic_cast<THtMetaStateRec*>(Sheet.GetRec(4 * Slot));
        const auto* Placement = dynamic_cast<THtMetaMatrixRec*>(Sheet.GetRec(4 * Slot + 1));
        const auto* Restore = dynamic_cast<THtMetaStateRec*>(Sheet.GetRec(4 * Slot + 3));
        ASSERT_TRUE(Save && Placement && Restore);
        EXPECT_TRUE(Save->Save);
        EXPECT_FALSE(Restore->Save);
        EXPECT_FLOAT_EQ(Placement->M.M11(), Scale);
        EXPECT_FLOAT_EQ(Placement->M.M22(), Scale);
        // The second page starts in the middle of the sheet, 1123 / 2 = 561.5.
        EXPECT_FLOAT_EQ(Placement->M.Dx(), Slot == 0 ? 0.0f : 561.5f);
        EXPECT_FLOAT_EQ(Placement->M.Dy(), 0.0f);
        // The page's own record, borrowed.
        EXPECT_EQ(Sheet.GetRec(4 * Slot + 2), static_cast<THtPageMeta*>(Canvas.Pages(Slot))->Meta.GetRec(0));
    }
    // The third page is alone on the last sheet, so there are four records and none for the empty
    // half.
    EXPECT_EQ(Canvas.Multipages[1]->Count(), 4);
}

TEST_F(PagedExporter, A4PageImage)
{
    THtPageMeta Page;
    Page.Create(210, 297, 1, 96);
    // With 0 for both sizes the image takes the page's own size in pixels.
    const std::unique_ptr<THtImage> Image = Page.AsImage(0, 0);
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->Width, 794);
    EXPECT_EQ(Image->Height, 1123);
    EXPECT_TRUE(Image->Vector);
    // The image points at the page's list instead of a copy, so the page must stay alive while the
    // image is in use.
    EXPECT_EQ(Image->Meta, &Page.Meta);
}

TEST_F(PagedExporter, SavetoPDFStreamNeedsARegisteredExporter)
{
    THtMetaCanvas Canvas;
    Paginate(Canvas, 2);
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    try {
        Canvas.SavetoPDFStream(Out);
        FAIL() << "no exception";
    } catch (const EHtCanvasError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("PDF exporter not registered (add htpdfwriter unit into project)"));
    }
    // The call has to fail before it starts a document: neither the stream nor the Journal was
    // touched.
    EXPECT_TRUE(Out.data().isEmpty());
    EXPECT_TRUE(Journal.isEmpty());

    THtPagedExporter::RegisterExporter(QStringLiteral("PDF"), HtExporterClassOf<TJournalExporter>());
    Canvas.SavetoPDFStream(Out);
    // These bytes come from the journal exporter, which proves that the class found under "PDF"
    // did the writing.
    EXPECT_EQ(Out.data(), QByteArrayLiteral("%TEST"));
    EXPECT_EQ(Journal, QStringList({"begin", "page 0 794x1123", "page 1 794x1123", "end"}));
}

// Two documents export at once, each under its own time limit: the expired
// one stops at once, the other writes every page.
TEST_F(PagedExporter, ConcurrentExportsKeepTheirOwnTimeLimits)
{
    THtMetaCanvas Expired;
    THtMetaCanvas InTime;
    Paginate(Expired, 3);
    Paginate(InTime, 3);
    // The count must equal the number of exporters that wait on it. The latch is declared first
    // because they keep a reference to it.
    std::latch Started(2);
    TCountingExporter Late(Started);
    TCountingExporter Early(Started);
    Late.SetTimeLimit(0, 500, &LateTicks);
    Early.SetTimeLimit(0, 500, &EarlyTicks);

    std::thread First([&] { Expired.ExportTo(Late); });
    std::thread Second([&] { InTime.ExportTo(Early); });
    // Both joins come before the checks: they make the threads' results visible here and keep the
    // captured locals alive until the threads are done.
    First.join();
    Second.join();
    EXPECT_EQ(Late.Rendered, 0);
    EXPECT_EQ(Late.Page(), -1);
    EXPECT_EQ(Early.Rendered, 3);
    EXPECT_EQ(Early.Page(), 2);
}
