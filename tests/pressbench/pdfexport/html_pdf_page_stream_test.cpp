// Pages handed to the PDF exporter while the document is paged: their order,
// the blank pages that wait, the page-count placeholder that ends the
// streaming, and the CJK exporter that renders at once only pages its
// document-wide hint cannot change.

#include "html_pdf_test_support.h"

#include "pressbench/app/startup.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/gdi/meta_canvas_gdi.h"
#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/paged_exporter.h"
#include "pressbench/layout/document.h"
#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/pdfexport/html_pdf_page_stream.h"

#include <gtest/gtest.h>

namespace {

// Notes, for every page it is handed, the page's text and how many pages
// the document had at that moment.
class TWatchExporter : public THtPagedExporter
{
public:
    explicit TWatchExporter(const THtDocument& ADoc) : Doc(ADoc) {}
    void BeginDocument() override { ++Begun; }
    void EndDocument() override { ++Ended; }
    bool RenderPage(THtMetaList& AMeta, qint32 W, qint32 H) override
    {
        if (!THtPagedExporter::RenderPage(AMeta, W, H) || Pages.size() == RefuseAt)
            return false;
        QStringList Text;
        for (qint32 i = 0; i < AMeta.Count(); ++i)
            if (const THtMetaTextRec* T = AMeta.GetRec(i)->AsText())
                Text << T->Text.trimmed();
        Pages << Text.join(u' ');
        PageCountAt << Doc.Surface->PageCount();
        return true;
    }
    void SavetoStream(QIODevice&) override {}

    const THtDocument& Doc;
    QStringList Pages;
    QList<qint32> PageCountAt;
    int Begun = 0;
    int Ended = 0;
    qsizetype RefuseAt = -1;  // the page (0-based) the exporter refuses, as its time limit would
};

std::unique_ptr<THtDocument> PagedHtml(const QString& Body)
{
    InitializePressbenchUnits();
    auto Doc = std::make_unique<THtDocument>(THtMetaCanvasGDI::StaticClass(), false);
    Doc->SharedStyles = false;
    Doc->Parse(QStringLiteral("<html><body style='margin:0; font: 16px DejaVu Sans'>%1</body></html>").arg(Body));
    return Doc;
}

QString Para(const char* AText, bool ANewPage = false)
{
    return QStringLiteral("<p style='margin:0%1'>%2</p>")
        .arg(ANewPage ? QStringLiteral("; page-break-before:always") : QString(), QString::fromUtf8(AText));
}
// A background over two pages and more: a page of it alone has no content.
const QString Tall = QStringLiteral("<div style='height:2300px; background:#ddd'></div>");

}  // namespace

TEST(HtmlPdfPageStream, PagesGoOutWhileTheDocumentIsPagedBlankOnesWait)
{
    struct TCase
    {
        QString Body;
        QStringList Written;
        qint32 StreamedBeforeTheEnd;  // pages handed over before paging ended
        QList<qint32> PageCountAt;    // the document's page count as each of them went
    };
    const TCase Cases[] = {
        // A blank page between two pages goes out with the page after it;
        // the blank pages at the end do not go out at all.
        {Para("one") + Tall + Para("three") + Para("four", true) + Tall, {"one", "", "three", "four"}, 4, {2, 4, 4, 5}},
        // The placeholder's text is known once paging ends: the page holding
        // it and every later one wait for the end.
        {Para("one") + Para("of $$|$# pages", true) + Para("three", true), {"one", "of 3 pages", "three"}, 1, {2}},
        // Blank pages only: they all go out.
        {Tall, {""}, 0, {}},
    };
    for (const TCase& C : Cases) {
        auto Doc = PagedHtml(C.Body);
        ASSERT_TRUE(TPdfPageStream::Applies(*Doc));
        TWatchExporter Exporter(*Doc);
        {
            TPdfPageStream Stream(*Doc, Exporter);
            EXPECT_EQ(Exporter.Begun, 1);
            Doc->GeneratePagesForPrint();
            EXPECT_EQ(Stream.Written(), C.StreamedBeforeTheEnd) << C.Body.toStdString();
            DisableTrailingBlankPages(*Doc, Stream.Written());
            Stream.Finish();
        }
        EXPECT_EQ(Exporter.Ended, 1);
        EXPECT_EQ(Exporter.Pages, C.Written) << C.Body.toStdString();
        // A page with content went out as soon as the next one began.
        EXPECT_EQ(Exporter.PageCountAt.mid(0, C.StreamedBeforeTheEnd), C.PageCountAt) << C.Body.toStdString();
        // The handler of the document is its own again.
        EXPECT_FALSE(Doc->OnNewPage);
    }
}

TEST(HtmlPdfPageStream, AnEarlierPageHandlerStillDecides)
{
    auto Doc = PagedHtml(Para("one") + Para("two", true) + Para("three", true));
    QList<qint32> Asked;
    Doc->OnNewPage = [&Asked](THtDocument*, qint32 APage) {
        Asked << APage;
        return APage < 2;
    };
    TWatchExporter Exporter(*Doc);
    {
        TPdfPageStream Stream(*Doc, Exporter);
        Doc->GeneratePagesForPrint();
        DisableTrailingBlankPages(*Doc, Stream.Written());
        Stream.Finish();
    }
    EXPECT_EQ(Asked, (QList<qint32>{0, 1, 2}));
    EXPECT_EQ(Exporter.Pages, (QStringList{"one", "two"}));
    EXPECT_TRUE(Doc->OnNewPage);
}

TEST(HtmlPdfPageStream, OnlyPagesTheCJKHintCannotChangeAreRenderedAtOnce)
{
    struct TCase
    {
        const char16_t* Text;
        bool Needs;
        qsizetype Wide;
    };
    const TCase Cases[] = {
        {u"plain words", false, 0},
        {u"\u201Cquoted\u201D \u2014 dash", false, 16},
        {u"\u3072\u3089\u304C\u306A", true, 0},  // kana
        {u"\uD55C\uAD6D\uC5B4", true, 0},        // hangul
        {u"\u6F22\u5B57", true, 0},              // Han
        {u"\u3001", true, 0},                    // CJK punctuation takes the Han fallback
    };
    for (const TCase& C : Cases) {
        TTextRecs Texts;
        THtMetaList List(true);
        Texts.Add(List, QString::fromUtf16(C.Text));
        qsizetype Wide = -1;
        EXPECT_EQ(TxHtPdfWriterExportCJK::PageNeedsCJKHint(List, Wide), C.Needs)
            << QString::fromUtf16(C.Text).toStdString();
        if (!C.Needs) {
            EXPECT_EQ(Wide, C.Wide);
        }
    }
    // A recorded picture draws text of its own.
    THtImage Picture;
    THtMetaList Drawing(true);
    Picture.Meta = &Drawing;
    Picture.SharedMeta = true;
    THtMetaList List(true);
    List.Add(std::make_unique<THtMetaImageRec>(&Picture, TRectF{0, 0, 10, 10}, TRectF{0, 0, 10, 10}, 1.0f));
    qsizetype Wide = 0;
    EXPECT_TRUE(TxHtPdfWriterExportCJK::PageNeedsCJKHint(List, Wide));
}

TEST(HtmlPdfPageStream, CJKExporterKeepsPagesFromTheFirstThatNeedsTheHint)
{
    InitializePressbenchUnits();
    TTextRecs Texts;
    std::vector<std::unique_ptr<THtMetaList>> Pages;
    for (const char16_t* Text : {u"latin one", u"latin two", u"\u6F22\u5B57", u"latin four"}) {
        Pages.push_back(std::make_unique<THtMetaList>(true));
        Texts.Add(*Pages.back(), QString::fromUtf16(Text));
    }
    TxHtPdfWriterExportCJK Exporter;
    Exporter.StreamPages = true;
    Exporter.ReleaseRenderedPages = true;
    Exporter.BeginDocument();
    for (const auto& Page : Pages)
        ASSERT_TRUE(Exporter.RenderPage(*Page, 794, 1123));
    // The first two are written and freed; the rest wait for the hint.
    EXPECT_EQ(Exporter.Page(), 1);
    const int Kept[] = {0, 0, 1, 1};
    for (std::size_t i = 0; i < Pages.size(); ++i)
        EXPECT_EQ(Pages[i]->Count(), Kept[i]) << i;
    Exporter.EndDocument();
    EXPECT_EQ(Exporter.Page(), 3);
}

TEST(HtmlPdfPageStream, APageTheExporterRefusesEndsTheExport)
{
    // Refused while paging (the second page) and at the end (the third).
    for (const qsizetype Refused : {1, 2}) {
        auto Doc = PagedHtml(Para("one") + Para("two", true) + Para("three", true));
        TWatchExporter Exporter(*Doc);
        Exporter.RefuseAt = Refused;
        {
            TPdfPageStream Stream(*Doc, Exporter);
            Doc->GeneratePagesForPrint();
            DisableTrailingBlankPages(*Doc, Stream.Written());
            Stream.Finish();
        }
        EXPECT_EQ(Exporter.Pages, QStringList({"one", "two", "three"}).mid(0, Refused)) << Refused;
        EXPECT_EQ(Exporter.Ended, 1) << Refused;
    }
}
