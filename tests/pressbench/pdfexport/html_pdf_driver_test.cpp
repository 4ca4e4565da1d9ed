// The HTML-to-PDF driver: canvas choice, blank trailing pages, the time
// budget, the graphics-object quota, the font-cache limit and the rule that
// a failed conversion never leaves or reports a PDF.

#include "html_pdf_test_support.h"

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
#include "pressbench/support/info_notes.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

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

// Injected clocks of the budget.
qint64 FakeNow = 0;
int FakeTimeLeft = 0;
quint32 FakeObjects = 0;
struct TFakeSources
{
    TFakeSources()
    {
        THtPdfDriverSources& S = HtPdfDriverSources();
        S.Tick = [] { return quint64(FakeNow); };
        S.TimeLeft = [](int) { return FakeTimeLeft; };
        S.GdiObjects = [] { return FakeObjects; };
        FakeNow = 100000;
    }
    ~TFakeSources() { ResetHtPdfDriverSources(); }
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
        ASSERT_EQ(B != nullptr, C.Made) << C.TimeLeft;
        if (!B)
            continue;
        EXPECT_EQ(B->FBudgetMS, C.Soft);
        EXPECT_EQ(B->FDeadline - B->FStart, C.Soft);
        EXPECT_EQ(B->FHardDeadline - B->FStart, C.Hard);
        EXPECT_EQ(B->RasterMode, C.Raster);
        EXPECT_EQ(B->Rendered, -1);
    }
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
        EXPECT_EQ(B->Report(QString(), true), !C.GaveUp) << C.Name;
    }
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
        ASSERT_TRUE(Doc.OnNewPage);
    }
    Doc.LayoutTimedOut = true;
    EXPECT_FALSE(B->LayoutAlive(Doc));
    EXPECT_TRUE(B->LayoutGaveUp);
}

quint32 FrozenTick()
{
    return 0;
}

// In raster mode at most 77 pages are exported.
TEST(HtmlPdfDriver, RasterExportIsCappedAt77Pages)
{
    InitializePressbenchUnits();
    const TFakeSources Sources;
    const THtTickSource SavedTick = PagedExportTickSource;
    PagedExportTickSource = &FrozenTick;
    FakeTimeLeft = 60000;
    const std::unique_ptr<TDudPdfBudget> B = CreateConversionBudget(true);
    TTextRecs Texts;  // outlives the pages that reference its font
    THtDocument Doc(THtMetaCanvasGDI::StaticClass());
    Doc.Surface->BeginPaging(210, 297, 96, coPortrait);
    for (int i = 0; i < 80; ++i) {
        if (i > 0)
            Doc.Surface->NewPage(coPortrait);
        Texts.Add(static_cast<THtPageMeta*>(Doc.Surface->Pages(i))->Meta, QStringLiteral("page %1").arg(i + 1));
    }
    QTemporaryDir Dir;
    const QString Dest = Dir.filePath("capped.pdf");
    EXPECT_TRUE(ExportDocumentToPDF(Doc, Dest, B.get()));
    PagedExportTickSource = SavedTick;
    EXPECT_EQ(PagedExportTimeLimit, 0u) << "the limit ends with the export";
    EXPECT_EQ(B->LaidOut, 80);
    EXPECT_EQ(B->Rendered, 77);
    EXPECT_TRUE(Doc.Surface->Pages(77)->Disabled);
    EXPECT_FALSE(Doc.Surface->Pages(76)->Disabled);
    const TToolRun Info = RunTool("pdfinfo", {Dest});
    EXPECT_TRUE(QString::fromUtf8(Info.Output).contains(QRegularExpression(QStringLiteral("Pages:\\s+77\\n"))))
        << Info.Output.constData();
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
    const QString Dest = Dir.filePath("no folder/out.pdf");  // cannot be created
    HtPdfDriverSources().QuotaRegistryFile = Dir.filePath("registry.ini");
    QStringList Notes;
    const TInfoNoteSinks Saved =
        SetInfoNoteSinks({[&Notes](const QString& Note, const QString&) { Notes << Note; }, nullptr});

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
