// The HTML-to-PDF driver: canvas choice, blank trailing pages, the time
// budget, the graphics-object quota, the font-cache limit and the rule that
// a failed conversion never leaves or reports a PDF.

#include "html_pdf_test_support.h"

#include "common/full_disk.h"
#include "common/test_files.h"

#include "platform/core/errors.h"
#include "platform/core/process_memory.h"
#include "platform/core/registry_store.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/direct2d/meta_canvas_dx.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/meta_canvas_gdi.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/document.h"
#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/support/empty_result_files.h"
#include "pressbench/support/html_to_pdf_hook.h"
#include "pressbench/support/info_notes.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

QByteArray Utf8(const char16_t* Text)
{
    return QString::fromUtf16(Text).toUtf8();
}

QByteArray Utf16(const char16_t* Text, bool BigEndian)
{
    QByteArray Bytes = BigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const char16_t* P = Text; *P; ++P) {
        const char Hi = char(*P >> 8), Lo = char(*P & 0xFF);
        Bytes.append(BigEndian ? Hi : Lo).append(BigEndian ? Lo : Hi);
    }
    return Bytes;
}

QString WriteTemp(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    const QString Path = Dir.filePath(Name);
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    return Path;
}

// Right-to-left text is two such code points in a row, read by the file's
// byte-order mark; the choice of canvas follows it.
TEST(HtmlPdfDriver, RightToLeftTestChoosesTheCanvas)
{
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        bool Rtl;
    };
    const QByteArray Filler(65535, 'a');  // the pair straddles the first block's end
    const TCase Cases[] = {
        {"one Hebrew letter between Latin", Utf8(u"ab\u05D0cd"), false},
        {"two Arabic letters", Utf8(u"x \u0627\u0628 y"), true},
        {"Arabic presentation forms", Utf8(u"\uFE8D\uFE8F"), true},
        {"big-endian UTF-16", Utf16(u"a\u05D0\u05D1b", true), true},
        {"little-endian UTF-16", Utf16(u"a\u05D0\u05D1b", false), true},
        {"big-endian units read as little-endian are not Hebrew",
         Utf16(u"\u05D0\u05D1", true).mid(2).prepend("\xFF\xFE"), false},
        {"UTF-8 byte-order mark and one Hebrew letter", QByteArray("\xEF\xBB\xBF") + Utf8(u"\u05D0"), true},
        {"a stray continuation byte breaks the run", Utf8(u"\u05D0") + '\x80' + Utf8(u"\u05D1"), false},
        {"a four-byte character breaks the run", Utf8(u"\u05D0\U0001F600\u05D1"), false},
        {"a truncated sequence at the end", Utf8(u"\u05D0") + '\xD7', false},
        {"a pair across the block boundary", Filler + Utf8(u"\u05D0\u05D1"), true},
        {"a pair after whole blocks of ASCII", QByteArray(3 * 65536, 'a') + Utf8(u"\u05D0\u05D1"), true},
        {"a space between two Hebrew letters", Utf8(u"\u05D0 \u05D1"), false},
        {"ASCII up to the block's end between two Hebrew letters",
         QByteArray(65534, 'a').prepend(Utf8(u"\u05D0")) + Utf8(u"\u05D1"), false},
        {"empty", QByteArray(), false},
    };
    QTemporaryDir Dir;
    int Index = 0;
    for (const TCase& C : Cases) {
        const QString Path = WriteTemp(Dir, QStringLiteral("case%1.html").arg(++Index), C.Bytes);
        EXPECT_EQ(HasRightToLeftText(Path), C.Rtl) << C.Name;
        EXPECT_EQ(ConversionCanvasClass(Path, nullptr),
                  C.Rtl ? THtMetaCanvasDX::StaticClass() : THtMetaCanvasGDI::StaticClass())
            << C.Name;
    }
    EXPECT_FALSE(HasRightToLeftText(Dir.filePath("missing.html")));
    EXPECT_EQ(ConversionCanvasClass(Dir.filePath("missing.html"), THtMetaCanvasDX::StaticClass()),
              THtMetaCanvasDX::StaticClass());
}

// What a page shows, by one record each.
enum TPageKind
{
    pkText,
    pkSpaces,
    pkBackground,  // a filled rectangle and a horizontal line
    pkStroked,
    pkTransparentPixel,  // encoded bytes of the record
    pkOpaquePixel,
    pkTransparentPicture  // a decoded picture that keeps its data stream
};

// Fonts and pictures the records of a test reference.
struct TRecordOwners
{
    TTextRecs Texts;
    std::vector<std::unique_ptr<THtImage>> Pictures;
};

void Fill(THtMetaList& List, TPageKind Kind, TRecordOwners& Owners)
{
    THtPen Pen;
    Pen.Create(0xFF000000u, 1);
    THtBrush Brush;
    Brush.Create(0xFFEEEEEEu);
    switch (Kind) {
    case pkText: Owners.Texts.Add(List, QStringLiteral("words")); break;
    case pkSpaces: Owners.Texts.Add(List, QStringLiteral("  \u00A0 ")); break;
    case pkBackground:
        List.Add(std::make_unique<THtMetaRectRec>(0, 0, 794, 1123, &Brush, nullptr));
        List.Add(std::make_unique<THtMetaLineRec>(Pen, 10, 100, 700, 100));
        break;
    case pkStroked: List.Add(std::make_unique<THtMetaRectRec>(10, 10, 50, 50, nullptr, &Pen)); break;
    case pkTransparentPixel:
    case pkOpaquePixel: {
        auto Rec = std::make_unique<THtMetaImageRec>(nullptr, TRectF{0, 0, 1, 1}, TRectF{0, 0, 10, 10}, 1.0f);
        Rec->ImageData = PngBytes(1, 1, Kind == pkOpaquePixel ? 0xFF102030u : 0x00102030u);
        List.Add(std::move(Rec));
        break;
    }
    case pkTransparentPicture: {
        Owners.Pictures.push_back(DecodedImage(PngBytes(1, 1, 0x00102030u)));
        List.Add(std::make_unique<THtMetaImageRec>(Owners.Pictures.back().get(), TRectF{0, 0, 1, 1},
                                                   TRectF{0, 0, 10, 10}, 1.0f));
        break;
    }
    }
}

// Blank pages at the end are left out unless every page is blank; lines,
// backgrounds, spaces and a single transparent pixel are not content.
TEST(HtmlPdfDriver, BlankTrailingPagesAreDropped)
{
    InitializePressbenchUnits();
    struct TCase
    {
        std::vector<TPageKind> Pages;
        std::vector<bool> Disabled;
    };
    const TCase Cases[] = {
        {{pkText, pkBackground, pkBackground}, {false, true, true}},
        {{pkBackground, pkBackground}, {false, false}},
        {{pkText, pkTransparentPixel}, {false, true}},
        {{pkText, pkOpaquePixel}, {false, false}},
        {{pkText, pkTransparentPicture, pkTransparentPixel}, {false, true, true}},
        {{pkText, pkSpaces, pkStroked}, {false, false, false}},
        {{pkText, pkStroked, pkSpaces}, {false, false, true}},
    };
    for (const TCase& C : Cases) {
        TRecordOwners Owners;
        THtDocument Doc(THtMetaCanvasGDI::StaticClass());
        Doc.Surface->BeginPaging(210, 297, 96, coPortrait);
        for (std::size_t i = 0; i < C.Pages.size(); ++i) {
            if (i > 0)
                Doc.Surface->NewPage(coPortrait);
            Fill(static_cast<THtPageMeta*>(Doc.Surface->Pages(qint32(i)))->Meta, C.Pages[i], Owners);
        }
        DisableTrailingBlankPages(Doc);
        for (std::size_t i = 0; i < C.Pages.size(); ++i)
            EXPECT_EQ(Doc.Surface->Pages(qint32(i))->Disabled, C.Disabled[i]) << "case page " << i;
    }
}

// Injected clocks of the budget; the memory ceiling is off unless a test
// sets one.
qint64 FakeNow = 0;
int FakeTimeLeft = 0;
quint32 FakeObjects = 0;
qint64 FakeMemory = 0;
qint64 FakeTickStep = 0;  // milliseconds each reading of the tick adds
int BudgetsAsked = 0;     // conversions that asked for their time
struct TFakeSources
{
    TFakeSources() : SavedLimits(HtmlToPdfLimits())
    {
        THtPdfDriverSources& S = HtPdfDriverSources();
        S.Tick = [] { return quint64(FakeNow += FakeTickStep); };
        S.TimeLeft = [](int) {
            ++BudgetsAsked;
            return FakeTimeLeft;
        };
        S.GdiObjects = [] { return FakeObjects; };
        S.Memory = [] { return FakeMemory; };
        FakeNow = 100000;
        FakeMemory = 0;
        FakeTickStep = 0;
        FakeObjects = 0;
        BudgetsAsked = 0;
        HtmlToPdfLimits().MemoryLimitBytes = 0;
    }
    ~TFakeSources()
    {
        ResetHtPdfDriverSources();
        HtmlToPdfLimits() = SavedLimits;
    }
    const THtmlToPdfLimits SavedLimits;
};

TEST(HtmlPdfDriver, BudgetFromTheTimeLeft)
{
    const TFakeSources Sources;
    struct TCase
    {
        int TimeLeft;
        bool Raster;
        bool Made;
        qint64 Soft, Hard;
    };
    const TCase Cases[] = {{10000, true, true, 6000, 10000},
                           {10000, false, true, 10000, 10000},
                           {1, true, true, 1, 1},
                           {0, false, false, 0, 0},
                           {-5, true, false, 0, 0}};
    for (const TCase& C : Cases) {
        FakeTimeLeft = C.TimeLeft;
        const std::unique_ptr<TDudPdfBudget> B = CreateConversionBudget(C.Raster);
        if (B) {
            EXPECT_EQ(B->MemoryLimitBytes, 0);
        }
        ASSERT_EQ(B != nullptr, C.Made) << C.TimeLeft;
        if (!B)
            continue;
        EXPECT_EQ(B->FBudgetMS, C.Soft);
        EXPECT_EQ(B->FDeadline - B->FStart, C.Soft);
        EXPECT_EQ(B->FHardDeadline - B->FStart, C.Hard);
        EXPECT_EQ(B->RasterMode, C.Raster);
        EXPECT_EQ(B->Rendered, -1);
    }
    // A memory ceiling alone makes a budget whose deadlines are out of reach.
    FakeTimeLeft = 0;
    HtmlToPdfLimits().MemoryLimitBytes = qint64(3) << 30;
    const std::unique_ptr<TDudPdfBudget> B = CreateConversionBudget(false);
    ASSERT_TRUE(B);
    EXPECT_EQ(B->MemoryLimitBytes, qint64(3) << 30);
    EXPECT_EQ(B->FHardDeadline - B->FStart, 2147483647);
}

// Paging asks the budget before every page: a layout that timed out or too
// little time for raster mode gives up at the first page; later pages stop
// at the paging stop, which keeps a quarter of the rest (at least 1.5 s).
TEST(HtmlPdfDriver, BudgetDecidesEachNewPage)
{
    const TFakeSources Sources;
    struct TStep
    {
        qint64 At;  // milliseconds after the budget's start
        qint32 Page;
        bool Answer;
    };
    struct TCase
    {
        const char* Name;
        int TimeLeft;
        bool Raster;
        bool TimedOut;
        std::vector<TStep> Steps;
        bool GaveUp, Cut;
        qint64 PagingStop;  // after the start; -1: not checked
    };
    const TCase Cases[] = {
        {"layout timed out", 10000, false, true, {{0, 0, false}}, true, true, -1},
        {"raster with less than 5 s", 10000, true, false, {{5001, 0, false}}, true, true, -1},
        {"paging stops at a quarter of the rest",
         10000,
         false,
         false,
         {{0, 0, true}, {7000, 1, true}, {7499, 5, true}, {7500, 6, false}},
         false,
         true,
         7500},
        {"the quarter is at least 1.5 s",
         10000,
         false,
         false,
         {{9000, 0, true}, {8400, 1, true}, {8600, 2, false}},
         false,
         true,
         8500},
        {"raster keeps pages 1 and 2 while 5 s remain",
         10000,
         true,
         false,
         {{0, 0, true}, {4900, 1, true}, {4950, 2, true}, {4960, 3, false}},
         false,
         true,
         4500},
    };
    for (const TCase& C : Cases) {
        FakeTimeLeft = C.TimeLeft;
        const std::unique_ptr<TDudPdfBudget> B = CreateConversionBudget(C.Raster);
        ASSERT_TRUE(B);
        THtDocument Doc(THtMetaCanvasGDI::StaticClass());
        Doc.LayoutTimedOut = C.TimedOut;
        for (const TStep& S : C.Steps) {
            FakeNow = B->FStart + S.At;
            EXPECT_EQ(B->DocNewPage(&Doc, S.Page), S.Answer) << C.Name << ", page " << S.Page;
        }
        EXPECT_EQ(B->LayoutGaveUp, C.GaveUp) << C.Name;
        EXPECT_EQ(B->PagingCut, C.Cut) << C.Name;
        if (C.PagingStop >= 0) {
            EXPECT_EQ(B->FPagingStop - B->FStart, C.PagingStop) << C.Name;
        }
        // A cut document would be truncated: it is not delivered.
        EXPECT_FALSE(B->Report(QString(), true)) << C.Name;
        EXPECT_EQ(B->StopText(QStringLiteral("/d/a.html")),
                  QStringLiteral("conversion of /d/a.html stopped: time limit (10 s) reached"))
            << C.Name;
    }
}

// Past the memory ceiling paging stops at the next page, and the reason is
// the memory limit.
TEST(HtmlPdfDriver, MemoryCeilingStopsPaging)
{
    const TFakeSources Sources;
    FakeTimeLeft = 60000;
    HtmlToPdfLimits().MemoryLimitBytes = qint64(512) << 20;
    const std::unique_ptr<TDudPdfBudget> B = CreateConversionBudget(false);
    THtDocument Doc(THtMetaCanvasGDI::StaticClass());
    FakeMemory = qint64(100) << 20;
    EXPECT_TRUE(B->DocNewPage(&Doc, 0));
    EXPECT_TRUE(B->DocNewPage(&Doc, 1));
    FakeMemory = qint64(600) << 20;
    EXPECT_FALSE(B->DocNewPage(&Doc, 2));
    EXPECT_TRUE(B->PagingCut);
    EXPECT_FALSE(B->LayoutGaveUp);
    EXPECT_FALSE(B->Report(QString(), true));
    EXPECT_EQ(B->StopText(QStringLiteral("/d/a.html")),
              QStringLiteral("conversion of /d/a.html stopped: memory limit (512 MB) reached"));
}

// The layout gets the time up to the hard deadline, at least one second.
TEST(HtmlPdfDriver, ArmedLayoutBudget)
{
    const TFakeSources Sources;
    FakeTimeLeft = 10000;
    const std::unique_ptr<TDudPdfBudget> B = CreateConversionBudget(true);
    THtDocument Doc(THtMetaCanvasGDI::StaticClass());
    for (const auto& [Elapsed, Expected] : {std::pair<qint64, quint32>{2000, 8000}, {9500, 1000}}) {
        FakeNow = B->FStart + Elapsed;
        B->ArmLayout(Doc);
        EXPECT_EQ(Doc.LayoutBudgetMS, Expected) << Elapsed;
        EXPECT_EQ(Doc.LayoutTick(), quint32(FakeNow)) << "the layout reads the budget's clock";
        ASSERT_TRUE(Doc.OnNewPage);
    }
    Doc.LayoutTimedOut = true;
    Doc.LayoutOutOfMemory = true;
    B->ArmLayout(Doc);
    EXPECT_TRUE(Doc.LayoutTimedOut) << "a limit reached while loading stays reached";
    EXPECT_FALSE(B->LayoutAlive(Doc));
    EXPECT_TRUE(B->LayoutGaveUp);
    EXPECT_EQ(B->Stopped, TDudPdfStop::Memory);
}

// ACount recorded pages, page i holding the text "page i+1".
void RecordTextPages(THtDocument& Doc, TTextRecs& Texts, int ACount)
{
    Doc.Surface->BeginPaging(210, 297, 96, coPortrait);
    for (int i = 0; i < ACount; ++i) {
        if (i > 0)
            Doc.Surface->NewPage(coPortrait);
        Texts.Add(static_cast<THtPageMeta*>(Doc.Surface->Pages(i))->Meta, QStringLiteral("page %1").arg(i + 1));
    }
}

// Count recorded pages of text ready for the export, under fake clocks with
// a minute left.
struct TRecordedPages
{
    TRecordedPages(bool ARaster, int ACount) : Budget(Armed(ARaster)), Doc(THtMetaCanvasGDI::StaticClass())
    {
        RecordTextPages(Doc, Texts, ACount);
    }
    static std::unique_ptr<TDudPdfBudget> Armed(bool ARaster)
    {
        InitializePressbenchUnits();
        FakeTimeLeft = 60000;
        return CreateConversionBudget(ARaster);
    }
    bool Export(const char* AName)
    {
        Dest = Dir.filePath(AName);
        return ExportDocumentToPDF(Doc, Dest, Budget.get());
    }

    const TFakeSources Sources;  // first: the budget reads its clocks
    const std::unique_ptr<TDudPdfBudget> Budget;
    TTextRecs Texts;  // outlives the pages that reference its font
    THtDocument Doc;
    QTemporaryDir Dir;
    QString Dest;
};

// In raster mode at most 77 pages are exported.
TEST(HtmlPdfDriver, RasterExportIsCappedAt77Pages)
{
    TRecordedPages R(true, 80);
    EXPECT_TRUE(R.Export("capped.pdf"));
    EXPECT_EQ(R.Budget->LaidOut, 80);
    EXPECT_EQ(R.Budget->Rendered, 77);
    EXPECT_TRUE(R.Doc.Surface->Pages(77)->Disabled);
    EXPECT_FALSE(R.Doc.Surface->Pages(76)->Disabled);
    const TToolRun Info = RunTool("pdfinfo", {R.Dest});
    EXPECT_TRUE(QString::fromUtf8(Info.Output).contains(QRegularExpression(QStringLiteral("Pages:\\s+77\\n"))))
        << Info.Output.constData();
}

// The export's time limit reads the budget's clock: a clock that runs out
// while the pages are written stops the conversion, and nothing is written.
TEST(HtmlPdfDriver, ExportStopsOnTheBudgetClock)
{
    TRecordedPages R(false, 20);
    FakeTickStep = 100000;  // every reading of the clock takes 100 s
    EXPECT_FALSE(R.Export("late.pdf"));
    EXPECT_EQ(R.Budget->Stopped, TDudPdfStop::Time);
    EXPECT_LT(R.Budget->Rendered, 20);
    EXPECT_FALSE(QFileInfo::exists(R.Dest));
}

// The export frees each page's records once its last sheet is written; a
// page the print order lists twice is written whole both times.
TEST(HtmlPdfDriver, ExportFreesWrittenPages)
{
    TRecordedPages R(false, 3);
    dynamic_cast<THtMetaCanvas&>(*R.Doc.Surface).PrintOrder = {0, 1, 0, 2};
    ASSERT_TRUE(R.Export("freed.pdf"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<THtPageMeta*>(R.Doc.Surface->Pages(i))->Meta.Count(), 0) << i;
    const TToolRun Text = RunTool("pdftotext", {R.Dest, "-"});
    const QStringList Pages = QString::fromUtf8(Text.Output).split(u'\f');
    ASSERT_GE(Pages.size(), 4) << Text.Output.constData();
    const QStringList Expected = {"page 1", "page 2", "page 1", "page 3"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Pages[i].trimmed(), Expected[i]) << i;
}

// A box of a page header that clips its content keeps its clip: headers
// are laid out whole on every page, never split, so a header cut to 50 px
// leaves the body where the page's margin puts it.
TEST(HtmlPdfDriver, ClippedHeaderBoxesKeepTheirHeight)
{
    InitializePressbenchUnits();
    const TFakeSources Sources;
    FakeTimeLeft = 60000;
    QTemporaryDir Dir;
    double Tops[2] = {0, 0};
    for (const bool Clipped : {true, false}) {
        const QString Html =
            QStringLiteral("<style>.head {position: running(heading)} @page {size: 400px 600px; margin: 80px 20px}"
                           "</style><div class='head' id='h'><table style='border-collapse:collapse'><tr>"
                           "<td style='height:50px;%1padding:0'><div style='width:40px;height:300px'></div></td>"
                           "</tr></table></div><div><doc-section size='400px 600px'><header ref='h'></header>"
                           "</doc-section><p style='margin:0'>Body</p></div>")
                .arg(Clipped ? QStringLiteral("max-height:50px;overflow:hidden;") : QString());
        const QString Dest = Dir.filePath(QStringLiteral("header%1.pdf").arg(int(Clipped)));
        ASSERT_TRUE(SafeConvertHTMLTextToPDF(Html, Dir.filePath(QStringLiteral("page.html")), Dest))
            << HtmlToPdfFailure().toStdString();
        const TToolRun Text = RunTool("pdftotext", {Dest, "-bbox", "-"});
        const QRegularExpressionMatch M =
            QRegularExpression(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>Body<")).match(QString::fromUtf8(Text.Output));
        ASSERT_TRUE(M.hasMatch()) << Text.Output.constData();
        Tops[Clipped ? 0 : 1] = M.captured(1).toDouble();
    }
    EXPECT_LT(Tops[0], 80) << "the clipped header stays in the margin";
    EXPECT_GT(Tops[1], 200) << "a header 300 px tall pushes the body";
}

// A conversion that gives up answers False and leaves an older file alone,
// with no temporary file beside it.
TEST(HtmlPdfDriver, GivenUpConversionLeavesAnOlderFileAlone)
{
    InitializePressbenchUnits();
    const TFakeSources Sources;
    FakeTimeLeft = 4000;  // raster mode needs 5 s at the first page
    QTemporaryDir Dir;
    const QString Source = WriteTemp(Dir, "doc.html", "<html><body><p>Some text.</p></body></html>");
    const QByteArray Stale(4096, 'x');
    const QString Dest = WriteTemp(Dir, "stale.pdf", Stale);
    EXPECT_FALSE(ConvertHTMLToPDF(Source, Dest, false, false, nullptr, true));
    EXPECT_EQ(HtmlToPdfFailure(), QStringLiteral("conversion of %1 stopped: time limit (4 s) reached").arg(Source));
    QFile File(Dest);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), Stale);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), (QStringList{"doc.html", "stale.pdf"}));
}

// A failure near the graphics-object quota is noted and answers False; any
// other failure propagates, and the hook turns it into False.
TEST(HtmlPdfDriver, QuotaFailureIsNotedAndAnswersFalse)
{
    InitializePressbenchUnits();
    const TFakeSources Sources;
    FakeTimeLeft = 0;
    QTemporaryDir Dir;
    const QString Source = WriteTemp(Dir, "doc.html", "<html><body><p>Some text.</p></body></html>");
    const QString Dest = Dir.filePath("out.pdf");
    HtPdfDriverSources().QuotaRegistryFile = Dir.filePath("registry.ini");
    QStringList Notes;
    const TInfoNoteSinks Saved =
        SetInfoNoteSinks({[&Notes](const QString& Note, const QString&) { Notes << Note; }, nullptr});
    // The PDF cannot be written: the export fails inside the conversion.
    const TFileSizeLimit Limit(1024);

    FakeObjects = 100;
    EXPECT_THROW(ConvertHTMLToPDF(Source, Dest, false, false, nullptr), EFCreateError);
    EXPECT_FALSE(SafeConvertHTMLToPDF(Source, Dest));
    EXPECT_TRUE(Notes.isEmpty());

    FakeObjects = 9000;
    EXPECT_FALSE(ConvertHTMLToPDF(Source, Dest, false, false, nullptr));
    ASSERT_EQ(Notes.size(), 1);
    EXPECT_TRUE(Notes[0].startsWith(
        QStringLiteral("xDUD.ConvertHTMLToPDF: GDI object quota reached (9000 of 10000) - EFCreateError: ")))
        << Notes[0].toStdString();
    EXPECT_TRUE(Notes[0].endsWith(QStringLiteral(": out.pdf"))) << Notes[0].toStdString();
    EXPECT_EQ(LastEmptyResultRequest().FileName, Dest);
    EXPECT_TRUE(HtmlToPdfFailure().startsWith(
        QStringLiteral("conversion of %1 failed: Document was not converted: it needs more graphics objects")
            .arg(Source)))
        << HtmlToPdfFailure().toStdString();
    EXPECT_FALSE(QFile::exists(Dest));
    SetInfoNoteSinks(Saved);
}

// The quota is the registry value when it lies in 256 .. 65536, else 10000;
// it counts as reached at nine tenths.
TEST(HtmlPdfDriver, GraphicsObjectQuota)
{
    const TFakeSources Sources;
    QTemporaryDir Dir;
    struct TCase
    {
        QString Value;  // empty: no value
        quint32 Quota;
        quint32 Reached;
    };
    const TCase Cases[] = {{"100", 10000, 9000},   {"300", 300, 270},    {"65536", 65536, 58977},
                           {"70000", 10000, 9000}, {"abc", 10000, 9000}, {QString(), 10000, 9000}};
    int Index = 0;
    for (const TCase& C : Cases) {
        const QString File = Dir.filePath(QStringLiteral("registry%1.ini").arg(++Index));
        {
            TRegistry Registry(File);
            Registry.OpenKey(QStringLiteral("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows"), true);
            Registry.WriteString(QStringLiteral("Other"), QStringLiteral("1"));
            if (!C.Value.isEmpty())
                Registry.WriteString(QStringLiteral("GDIProcessHandleQuota"), C.Value);
        }
        HtPdfDriverSources().QuotaRegistryFile = File;
        EXPECT_EQ(GdiProcessHandleQuota(), C.Quota) << C.Value.toStdString();
        quint32 Count = 0, Quota = 0;
        FakeObjects = C.Reached - 1;
        EXPECT_FALSE(GdiQuotaReached(Count, Quota)) << C.Value.toStdString();
        EXPECT_EQ(Count, C.Reached - 1);
        EXPECT_EQ(Quota, C.Quota);
        FakeObjects = C.Reached;
        EXPECT_TRUE(GdiQuotaReached(Count, Quota)) << C.Value.toStdString();
    }
}

// --- failures: checked before the work, reported in one line, never
// delivered, the older file kept

const QByteArray OlderPdf = "%PDF-1.4 older document " + QByteArray(3000, 'o');
const QByteArray SmallDocument = "<html><body><p>Some text.</p></body></html>";

QStringList FilesIn(const QString& AFolder)
{
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden);
}

// Converts through the hook's entry, which must answer False and leave
// ADest as it was; the failure text is answered.
QString FailureOf(const QString& Source, const QString& Dest)
{
    const QByteArray Before = ReadTestFile(Dest);
    SetHtmlToPdfFailure(QStringLiteral("from an earlier conversion"));
    EXPECT_FALSE(SafeConvertHTMLToPDF(Source, Dest)) << Source.toStdString();
    EXPECT_EQ(ReadTestFile(Dest), Before) << "the older file is kept";
    return HtmlToPdfFailure();
}

TEST(HtmlPdfDriver, SourcesThatCannotBeReadAreRefused)
{
    InitializePressbenchUnits();
    const TFakeSources Sources;
    FakeTimeLeft = 60000;
    HtmlToPdfLimits().SourceLimitBytes = 1024;
    QTemporaryDir Dir;
    const QString Dest = WriteTemp(Dir, "out.pdf", OlderPdf);
    WriteTemp(Dir, "empty.html", QByteArray());
    WriteTemp(Dir, "big.html", "<p>" + QByteArray(2000, 'x') + "</p>");
    const QString Fifo = Dir.filePath("pipe.html");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    QDir(Dir.path()).mkdir("folder.html");
    struct TCase
    {
        QString Source;
        QString Reason;
    };
    const QString Device = QStringLiteral("it is a device, a pipe or a socket, not a file");
    const TCase Cases[] = {
        {Dir.filePath("missing.html"), QStringLiteral("No such file or directory")},
        {Dir.filePath("folder.html"), QStringLiteral("it is a folder")},
        {Dir.filePath("empty.html"), QStringLiteral("the file is empty")},
        {Dir.filePath("big.html"), QStringLiteral("the file is larger than the limit of 1024 bytes")},
        {QStringLiteral("/dev/zero"), Device},
        {Fifo, Device},
    };
    for (const TCase& C : Cases) {
        const QString Expected = QStringLiteral("cannot read %1: %2").arg(C.Source, C.Reason);
        EXPECT_EQ(FailureOf(C.Source, Dest), Expected);
        try {
            ConvertHTMLToPDF(C.Source, Dest, false, false, nullptr);
            ADD_FAILURE() << "no exception for " << C.Source.toStdString();
        } catch (const EFOpenError& E) {
            EXPECT_EQ(E.Message(), Expected);
        }
    }
    EXPECT_EQ(BudgetsAsked, 0) << "refused before the work";
    EXPECT_EQ(FilesIn(Dir.path()), (QStringList{"big.html", "empty.html", "out.pdf"}));
}

// The pre-scan for right-to-left text reads regular files only, up to the
// source limit.
TEST(HtmlPdfDriver, RightToLeftPreScanStaysInsideTheLimit)
{
    const TFakeSources Sources;
    QTemporaryDir Dir;
    const QString Late = WriteTemp(Dir, "late.html", QByteArray(2048, 'a') + Utf8(u"\u05D0\u05D1"));
    EXPECT_FALSE(HasRightToLeftText(QStringLiteral("/dev/zero")));
    EXPECT_TRUE(HasRightToLeftText(Late));
    HtmlToPdfLimits().SourceLimitBytes = 1024;
    EXPECT_FALSE(HasRightToLeftText(Late));
}

// Text in memory is scanned as a file's: two right-to-left code points in
// a row.
TEST(HtmlPdfDriver, RightToLeftTestOnTextInMemory)
{
    const std::pair<QString, bool> Cases[] = {
        {QStringLiteral(u"ab\u05D0cd"), false},
        {QStringLiteral(u"x \u0627\u0628 y"), true},
        {QStringLiteral(u"\uFE8D\uFE8F"), true},
        {QStringLiteral(u"\u05D0 \u05D1"), false},
        {QString::fromUtf8(Utf8(u"\u05D0\U0001F600\u05D1")), false},
        {QString(70000, u'a') + QStringLiteral(u"\u05D0\u05D1"), true},
        {QString(), false},
    };
    for (const auto& [Text, Rtl] : Cases)
        EXPECT_EQ(TextHasRightToLeft(Text), Rtl) << Text.left(20).toStdString();
}

// HTML held in memory stands for a file that is never read: its relative
// pictures resolve beside that file, the refusals name it, and the file
// may not be the destination.
TEST(HtmlPdfDriver, HtmlInMemoryReadsAsTheFileItStandsFor)
{
    InitializePressbenchUnits();
    const TFakeSources Sources;
    FakeTimeLeft = 60000;
    QTemporaryDir Dir;
    QImage Picture(40, 30, QImage::Format_RGB32);
    Picture.fill(Qt::darkBlue);
    ASSERT_TRUE(Picture.save(Dir.filePath("pic.png")));
    const QString Base = Dir.filePath("report.docx");  // never made
    const QString Dest = Dir.filePath("report.pdf");
    const QString Html = QStringLiteral(u"<p>\u05D0\u05D1 in memory</p><img src=\"pic.png\">");
    ASSERT_TRUE(SafeConvertHTMLTextToPDF(Html, Base, Dest)) << HtmlToPdfFailure().toStdString();
    EXPECT_TRUE(ReadTestFile(Dest).startsWith("%PDF-"));
    EXPECT_EQ(FilesIn(Dir.path()), (QStringList{"pic.png", "report.pdf"}));
    EXPECT_TRUE(
        QString::fromLatin1(ReadTestFile(Dest)).contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))))
        << "the picture beside the base file";

    HtmlToPdfLimits().SourceLimitBytes = 16;
    EXPECT_FALSE(SafeConvertHTMLTextToPDF(Html, Base, Dest));
    EXPECT_TRUE(HtmlToPdfFailure().contains(
        QStringLiteral("cannot read %1: the document is larger than the limit of 16 bytes").arg(Base)))
        << HtmlToPdfFailure().toStdString();
    EXPECT_FALSE(SafeConvertHTMLTextToPDF(QString(), Base, Dest));
    EXPECT_TRUE(HtmlToPdfFailure().contains(QStringLiteral("cannot read %1: the document is empty").arg(Base)));
    HtmlToPdfLimits().SourceLimitBytes = qint64(1) << 30;
    EXPECT_THROW(ConvertHTMLTextToPDF(Html, Dest, Dest, false, false, nullptr), EFCreateError);
}

TEST(HtmlPdfDriver, DestinationsAreCheckedBeforeTheWork)
{
    InitializePressbenchUnits();
    const TFakeSources Sources;
    FakeTimeLeft = 60000;
    QTemporaryDir Dir;
    const QString Source = WriteTemp(Dir, "doc.html", SmallDocument);
    // The same file by another name is the source too.
    const std::pair<QString, QString> Cases[] = {
        {Dir.filePath("missing/out.pdf"), QStringLiteral("the folder %1 does not exist").arg(Dir.filePath("missing"))},
        {Source, QStringLiteral("it is the source document")},
        {Dir.path() + QStringLiteral("/./doc.html"), QStringLiteral("it is the source document")},
    };
    for (const auto& [Dest, Reason] : Cases) {
        const QString Error = QStringLiteral("cannot write %1: %2").arg(Dest, Reason);
        EXPECT_THROW(ConvertHTMLToPDF(Source, Dest, false, false, nullptr), EFCreateError);
        const QString Failure = FailureOf(Source, Dest);
        EXPECT_TRUE(Failure == Error || Failure == QStringLiteral("conversion of %1 failed: %2").arg(Source, Error))
            << Failure.toStdString();
        EXPECT_TRUE(Failure.contains(Source)) << Failure.toStdString();
    }
    EXPECT_EQ(BudgetsAsked, 0) << "refused before the work";
    EXPECT_EQ(ReadTestFile(Source), SmallDocument) << "the source is never overwritten";
}

// A folder that cannot be written refuses a new file but lets a file the
// user may write be replaced in place. Root writes anywhere: this runs again
// as an unprivileged user.
TEST(HtmlPdfDriver, UnwritableFolderRefusesOnlyNewFiles)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    QTemporaryDir Dir;
    const QString Source = WriteTemp(Dir, "doc.html", SmallDocument);
    const QString Older = WriteTemp(Dir, "older.pdf", OlderPdf);
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0555), 0);
    QString Refused;
    try {
        ConversionDestinationCheck(Source, Dir.filePath("new.pdf"));
    } catch (const EFCreateError& E) {
        Refused = E.Message();
    }
    EXPECT_NO_THROW(ConversionDestinationCheck(Source, Older));
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0755);
    EXPECT_EQ(Refused, QStringLiteral("cannot write %1: Permission denied").arg(Dir.filePath("new.pdf")));
}

QByteArray Paragraphs(int ACount)
{
    QByteArray Html = "<html><body>";
    for (int i = 0; i < ACount; ++i)
        Html += "<p>Paragraph " + QByteArray::number(i) + " of a document that takes long to lay out.</p>";
    return Html + "</body></html>";
}

// A full disk fails the conversion with the system's reason; the older PDF
// stays whole and no temporary file is left.
TEST(HtmlPdfDriver, FullDiskKeepsTheOlderPdf)
{
    InitializePressbenchUnits();
    const TFakeSources Sources;
    FakeTimeLeft = 600000;
    QTemporaryDir Dir;
    const QString Source = WriteTemp(Dir, "doc.html", Paragraphs(200));
    const TSmallFilesystem Disk(64);
    const QString Folder = Disk.Mounted() ? Disk.Path() : Dir.filePath("out");
    QDir().mkpath(Folder);
    const QString Dest = Folder + QStringLiteral("/out.pdf");
    WriteTestFile(Dest, OlderPdf);
    QString Failure;
    if (Disk.Mounted()) {
        WriteTestFile(Folder + QStringLiteral("/filler"), QByteArray(56 * 1024, 'f'));
        Failure = FailureOf(Source, Dest);
    } else {
        const TFileSizeLimit Limit(4096);
        Failure = FailureOf(Source, Dest);
    }
    const QString Reason =
        Disk.Mounted() ? QStringLiteral("No space left on device") : QStringLiteral("File too large");
    EXPECT_EQ(Failure.toStdString(),
              QStringLiteral("conversion of %1 failed: cannot write %2: %3").arg(Source, Dest, Reason).toStdString());
    EXPECT_EQ(ReadTestFile(Dest), OlderPdf);
    EXPECT_EQ(FilesIn(Folder), Disk.Mounted() ? (QStringList{"filler", "out.pdf"}) : QStringList{"out.pdf"});
}

// A conversion past its time or memory limit stops, is not delivered and
// says which limit it reached.
TEST(HtmlPdfDriver, LimitsStopTheConversion)
{
    InitializePressbenchUnits();
    QTemporaryDir Dir;
    const QString Source = WriteTemp(Dir, "doc.html", Paragraphs(400));
    const QString Dest = WriteTemp(Dir, "out.pdf", OlderPdf);
    {
        const TFakeSources Sources;
        FakeTimeLeft = 1000;
        FakeTickStep = 5;  // every reading of the clock takes 5 ms
        EXPECT_EQ(FailureOf(Source, Dest),
                  QStringLiteral("conversion of %1 stopped: time limit (1 s) reached").arg(Source));
    }
    {
        const TFakeSources Sources;
        FakeTimeLeft = 600000;
        HtmlToPdfLimits().MemoryLimitBytes = qint64(256) << 20;
        FakeMemory = qint64(1) << 30;
        EXPECT_EQ(FailureOf(Source, Dest),
                  QStringLiteral("conversion of %1 stopped: memory limit (256 MB) reached").arg(Source));
    }
    EXPECT_EQ(FilesIn(Dir.path()), (QStringList{"doc.html", "out.pdf"}));
    // Within its limits the same document converts, and the failure text of
    // the conversion before is cleared.
    const TFakeSources Sources;
    FakeTimeLeft = 600000;
    HtmlToPdfLimits().MemoryLimitBytes = qint64(256) << 20;
    FakeMemory = qint64(100) << 20;
    EXPECT_TRUE(SafeConvertHTMLToPDF(Source, Dest));
    EXPECT_TRUE(HtmlToPdfFailure().isEmpty());
    EXPECT_NE(ReadTestFile(Dest), OlderPdf);
}

// Without injected sources the budget is armed from the program's limits:
// ten minutes, half the machine's memory (less under a limit of the system).
TEST(HtmlPdfDriver, DefaultLimitsArmTheBudget)
{
    ResetHtPdfDriverSources();
    const THtmlToPdfLimits Saved = HtmlToPdfLimits();
    HtmlToPdfLimits() = THtmlToPdfLimits();
    const std::unique_ptr<TDudPdfBudget> B = CreateConversionBudget(false);
    HtmlToPdfLimits() = Saved;
    ASSERT_TRUE(B);
    EXPECT_EQ(B->FHardDeadline - B->FStart, 600000);
    const qint64 System = ProcessMemoryLimitBytes();
    const qint64 Half = PhysicalMemoryBytes() / 2;
    EXPECT_EQ(B->MemoryLimitBytes, System > 0 ? std::min(Half, System - System / 4) : Half);
}

// The font-cache limit of the shared collections follows the environment.
TEST(HtmlPdfDriver, FontTrimLimitFollowsTheEnvironment)
{
    struct TCase
    {
        const char* NoTrim;  // null: unset
        const char* Max;
        int Limit;  // -1: no limit set
    };
    const TCase Cases[] = {{nullptr, nullptr, 256}, {nullptr, "abc", 256}, {nullptr, "512", 512},
                           {"0", "64", 64},         {"1", "64", -1},       {"1", nullptr, -1}};
    const QByteArray SavedNoTrim = qgetenv("QM_NO_HTFONTTRIM"), SavedMax = qgetenv("QM_HTFONTTRIM_MAX");
    InitializePressbenchUnits();
    for (const TCase& C : Cases) {
        C.NoTrim ? qputenv("QM_NO_HTFONTTRIM", C.NoTrim) : qunsetenv("QM_NO_HTFONTTRIM");
        C.Max ? qputenv("QM_HTFONTTRIM_MAX", C.Max) : qunsetenv("QM_HTFONTTRIM_MAX");
        for (THtCanvasClass Class : {THtCanvasGP::StaticClass(), THtCanvasGDI::StaticClass()})
            Class->SharedFontCollection()->TrimLimit = -7;
        InitHtmlPdfExportUnits();
        for (THtCanvasClass Class : {THtCanvasGP::StaticClass(), THtCanvasGDI::StaticClass()})
            EXPECT_EQ(Class->SharedFontCollection()->TrimLimit, C.Limit == -1 ? -7 : C.Limit)
                << (C.NoTrim ? C.NoTrim : "-") << " " << (C.Max ? C.Max : "-");
    }
    SavedNoTrim.isNull() ? qunsetenv("QM_NO_HTFONTTRIM") : qputenv("QM_NO_HTFONTTRIM", SavedNoTrim);
    SavedMax.isNull() ? qunsetenv("QM_HTFONTTRIM_MAX") : qputenv("QM_HTFONTTRIM_MAX", SavedMax);
}

// The same read from the environment the program was started with (CTest
// starts these with the variable set; alone they set it themselves).
TEST(HtmlPdfDriver, UnreadableTrimMaximumGives256)
{
    const bool Own = qEnvironmentVariableIsEmpty("QM_HTFONTTRIM_MAX");
    if (Own)
        qputenv("QM_HTFONTTRIM_MAX", "abc");
    ASSERT_EQ(qgetenv("QM_HTFONTTRIM_MAX"), QByteArray("abc"));
    InitializePressbenchUnits();
    EXPECT_EQ(THtCanvasGDI::StaticClass()->SharedFontCollection()->TrimLimit, 256);
    EXPECT_EQ(THtCanvasGP::StaticClass()->SharedFontCollection()->TrimLimit, 256);
    if (Own)
        qunsetenv("QM_HTFONTTRIM_MAX");
}

TEST(HtmlPdfDriver, NoTrimSwitchSetsNoLimit)
{
    const bool Own = qEnvironmentVariableIsEmpty("QM_NO_HTFONTTRIM");
    if (Own)
        qputenv("QM_NO_HTFONTTRIM", "1");
    ASSERT_EQ(qgetenv("QM_NO_HTFONTTRIM"), QByteArray("1"));
    THtCanvasGDI::StaticClass()->SharedFontCollection()->TrimLimit = 0;
    InitializePressbenchUnits();
    EXPECT_EQ(THtCanvasGDI::StaticClass()->SharedFontCollection()->TrimLimit, 0);
    EXPECT_FALSE(HtFontTrimLimitFromEnvironment().has_value());
    if (Own)
        qunsetenv("QM_NO_HTFONTTRIM");
}

}  // namespace
