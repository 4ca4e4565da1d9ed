#pragma once
// PDF sources for the merge and bookmark tests: pages of A4 with their
// number as text, and outlines added through the kit.

#include "platform/pdfkit/pdf_test_files.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

// Writes a PDF of Pages A4 pages to FileName with a top-level outline item
// for each (title, page) of Outlines.
inline void WritePdfWithOutlines(const QString& FileName, int Pages,
                                 const std::vector<std::pair<QString, int>>& Outlines = {})
{
    std::vector<TTestPage> List;
    for (int Page = 1; Page <= Pages; ++Page)
        List.push_back({595, 842, QStringLiteral("Page %1").arg(Page), 0});
    TxPDF Doc;
    DrawTestPages(Doc, List);
    for (const auto& [Title, Page] : Outlines)
        Doc.NewOutline(0, Title, Page, 842);
    ASSERT_TRUE(Doc.SaveToFile(FileName));
}

// Top-level titles and pages of a file's outline.
inline std::vector<std::pair<QString, int>> TopOutlines(const QString& FileName)
{
    TxPDF Doc;
    EXPECT_TRUE(Doc.LoadFromFile(FileName, QString()));
    std::vector<std::pair<QString, int>> Result;
    for (const TPdfKitOutline& Item : Doc.Outlines())
        Result.emplace_back(Item.Title, Item.Page);
    return Result;
}
