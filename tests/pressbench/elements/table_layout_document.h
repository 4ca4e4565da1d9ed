#pragma once
// Laid-out and paginated documents holding tables: the table classes
// registered, then the layout helpers of the layout tests.

#include "../layout/laid_out_html.h"
#include "../layout/paged_dump.h"
#include "../layout/paged_test_document.h"
#include "table_test_document.h"

#include <set>

// The layout units and the table classes, as the program starts them.
inline void StartTableUnits()
{
    StartDumpUnits();
}

// The client rectangle of the element with the id.
inline TRectF Box(const THtDocument& Doc, const QString& Id)
{
    return ById(Doc, Id).GetBoundingClientRect();
}

// Html laid out continuously in a viewport Width wide.
inline std::unique_ptr<THtDocument> LaidOutTable(const QString& Html, int Width = 400)
{
    StartTableUnits();
    return LaidOutHtml(Html, Width);
}

struct TPagedTable
{
    std::unique_ptr<THtDocument> Doc;
    std::vector<TBoxDumpRow> Rows;

    // The pages that show a row of Kind holding a line whose text is Text;
    // every page with such a row for an empty Text.
    std::set<int> PagesOf(const QString& Kind, const QString& Text = QString()) const
    {
        std::set<int> Pages;
        for (std::size_t i = 0; i < Rows.size(); ++i) {
            if (Rows[i].Kind != Kind)
                continue;
            if (Text.isEmpty())
                Pages.insert(Rows[i].Page);
            for (std::size_t k = i + 1; !Text.isEmpty() && k < Rows.size() && Rows[k].Depth > Rows[i].Depth; ++k)
                if (Rows[k].IsLine() && Rows[k].Text == Text)
                    Pages.insert(Rows[i].Page);
        }
        return Pages;
    }
    int PageCount() const { return Rows.empty() ? 0 : Rows.back().Page + 1; }
};

// Html paginated on pages of WidthMM x HeightMM with Css in a style sheet.
inline TPagedTable PagedTable(const QString& Html, float WidthMM, float HeightMM, const QString& Css = QString())
{
    StartTableUnits();
    TPagedTable Result;
    Result.Doc = PrintDocument(Html, Css);
    Result.Rows = PaginateAndDump(*Result.Doc, WidthMM, HeightMM);
    return Result;
}
