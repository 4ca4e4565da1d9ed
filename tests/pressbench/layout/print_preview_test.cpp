#include "paged_test_document.h"

#include "pressbench/layout/print_preview.h"

#include <gtest/gtest.h>

namespace {

// A document whose recording surface holds Pages empty A4 pages.
std::unique_ptr<THtDocument> PagedDocument(int Pages)
{
    auto Doc = PrintDocument(QStringLiteral("x"));
    if (Pages > 0) {
        Doc->Surface->BeginPaging(210, 297, 96, coPortrait);
        for (int i = 1; i < Pages; ++i)
            Doc->Surface->NewPage(coPortrait);
    }
    return Doc;
}

int Sheets(const QString& Html)
{
    return int(Html.count(QStringLiteral("class=\"pagenum\"")));
}

}  // namespace

TEST(PrintPreview, NothingWithoutPages)
{
    EXPECT_TRUE(GeneratePrintPreviewTemplate(nullptr, 100, 1, 1, false).isEmpty());
    EXPECT_TRUE(GeneratePrintPreviewTemplate(PagedDocument(0).get(), 100, 1, 1, false).isEmpty());
}

TEST(PrintPreview, SheetsByPagesPerSheet)
{
    const struct
    {
        int Pages;
        int HPages;
        int VPages;
        int Sheets;
        int LastImage;  // highest page index shown
    } Cases[] = {
        {5, 1, 1, 5, 4}, {5, 1, 2, 3, 5},  {5, 2, 1, 3, 5},  {6, 3, 2, 1, 5},
        {6, 2, 3, 1, 5}, {9, 2, 2, 3, 11}, {2, 3, 3, 0, -1}, {2, 0, 0, 0, -1},
    };
    for (const auto& Case : Cases) {
        const QString Html =
            GeneratePrintPreviewTemplate(PagedDocument(Case.Pages).get(), 100, Case.HPages, Case.VPages, false);
        EXPECT_EQ(Sheets(Html), Case.Sheets) << Case.Pages << " " << Case.HPages << "x" << Case.VPages;
        EXPECT_EQ(Html.contains(QStringLiteral("src=\"%1\"").arg(Case.LastImage)), Case.LastImage >= 0);
        EXPECT_FALSE(Html.contains(QStringLiteral("src=\"%1\"").arg(Case.LastImage + 1)));
        EXPECT_TRUE(Html.endsWith(QStringLiteral("</div>")));
    }
}

TEST(PrintPreview, GapAndSizesFollowTheZoom)
{
    const struct
    {
        int Zoom;
        const char* Head;
    } Cases[] = {
        // 210 x 297 mm is 794 x 1123 px at 96 DPI.
        {100, "<style> body {margin: 18px 12px} .page {width: 794px; height: 1123px; margin: 12px 12px; } "},
        {20, "<style> body {margin: 6px 4px} .page {width: 159px; height: 225px; margin: 4px 4px; } "},
        {50, "<style> body {margin: 9px 6px} .page {width: 397px; height: 562px; margin: 6px 6px; } "},
    };
    for (const auto& Case : Cases)
        EXPECT_TRUE(GeneratePrintPreviewTemplate(PagedDocument(1).get(), Case.Zoom, 1, 1, false)
                        .startsWith(QString::fromLatin1(Case.Head)))
            << Case.Zoom;
    // Two or six pages a sheet turn the sheet.
    EXPECT_TRUE(GeneratePrintPreviewTemplate(PagedDocument(1).get(), 100, 1, 2, true)
                    .contains(QStringLiteral(".page {width: 1123px; height: 794px;")));
}

TEST(PrintPreview, HeadAndOnePageSheetsExactly)
{
    const QString Html = GeneratePrintPreviewTemplate(PagedDocument(2).get(), 50, 1, 1, true);
    const QString Expected = QStringLiteral(
        "<style> body {margin: 9px 6px} .page {width: 397px; height: 562px; margin: 6px 6px; } .pageimage {width: "
        "100%; display: block;  } td {vertical-align: top}  .title {text-align: center; color: #fe9; font-size: 18px; "
        "font-family: Arial; padding-top: 5px;}</style><body class=\"column\"><div class=\"title\" id=\"title\"></div>"
        "<div id=\"container\" class=\"sortable\">"
        "<div class=\"page\" id=\"page1\" page=\"0\" style=\"width:397px;height:561.5px\"><img id=\"pageimage0\" "
        "class=\"pageimage\" page=\"0\" src=\"0\"/><div class=\"pagenum\">1</div></div>"
        "<div class=\"page\" id=\"page2\" page=\"1\" style=\"width:397px;height:561.5px\"><img id=\"pageimage1\" "
        "class=\"pageimage\" page=\"1\" src=\"1\"/><div class=\"pagenum\">2</div></div></div>");
    EXPECT_EQ(Html, Expected);
}

TEST(PrintPreview, SheetMarkupExactly)
{
    const QString Img0 = QStringLiteral("<img id=\"pageimage0\" class=\"pageimage\" page=\"0\" src=\"0\"/>");
    const QString Img1 = QStringLiteral("<img id=\"pageimage1\" class=\"pageimage\" page=\"1\" src=\"1\"/>");
    const auto Body = [](const QString& Html) {
        return Html.mid(Html.indexOf(QStringLiteral("class=\"sortable\">")) + 17);
    };
    EXPECT_EQ(Body(GeneratePrintPreviewTemplate(PagedDocument(1).get(), 100, 1, 2, false)),
              QStringLiteral("<div id=\"page1\" page=\"0\" class=\"page\"><div class=\"pagenum\">1</div>"
                             "<table width=\"100%\" height=\"100%\" cellspacing=\"0\"><tr height=\"50%\">"
                             "<td width=\"100%\" style=\"border-bottom: solid #ea5 1px\">")
                  + Img0 + QStringLiteral("</td></tr><tr height=\"50%\"><td width=\"100%\">") + Img1
                  + QStringLiteral("</td></tr></table></div></div>"));
    EXPECT_EQ(Body(GeneratePrintPreviewTemplate(PagedDocument(1).get(), 100, 2, 1, false)),
              QStringLiteral("<div id=\"page1\" page=\"0\" class=\"page\"><div class=\"pagenum\">1</div>"
                             "<table width=\"100%\" height=\"100%\" cellspacing=\"0\"><tr height=\"100%\">"
                             "<td width=\"50%\" style=\"border-right: solid #ea5 1px\">")
                  + Img0 + QStringLiteral("</td><td width=\"50%\">") + Img1
                  + QStringLiteral("</td></tr></table></div></div>"));
    const QString Four = Body(GeneratePrintPreviewTemplate(PagedDocument(1).get(), 100, 2, 2, false));
    EXPECT_TRUE(
        Four.startsWith(QStringLiteral("<div id=\"page1\" class=\"page\" page=\"0\" ><div class=\"pagenum\">1</div>"
                                       "<table cellspacing=\"0\" style=\"height: 100%; \"><tr height=\"50%\">"
                                       "<td width=\"50%\" style=\"border-bottom: solid #ea5 1px;border-right: "
                                       "solid #ea5 1px;\">")))
        << Four.toStdString();
    const QString Six = Body(GeneratePrintPreviewTemplate(PagedDocument(1).get(), 100, 3, 2, false));
    EXPECT_TRUE(
        Six.startsWith(QStringLiteral("<div id=\"page1\" class=\"page\" page=\"0\"><div class=\"pagenum\">1</div>"
                                      "<table cellspacing=\"0\" style=\"height: 100%\"><tr height=\"50%\">"
                                      "<td width=\"33.3%\"")))
        << Six.toStdString();
    EXPECT_EQ(Six.count(QStringLiteral("<tr ")), 2);
    EXPECT_EQ(
        Body(GeneratePrintPreviewTemplate(PagedDocument(1).get(), 100, 2, 3, false)).count(QStringLiteral("<tr ")), 3);
}
