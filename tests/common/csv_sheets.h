#pragma once
// The cell texts of csv files that reference tools wrote, by sheet, row and
// cell.

#include <QString>
#include <QStringList>

#include <vector>

using TCsvSheets = std::vector<std::vector<QStringList>>;  // sheets, rows, cells

// Quoted csv lines; a form feed (xls2csv) ends a sheet. Empty lines and
// trailing empty sheets are left out.
inline TCsvSheets ParseCsvSheets(const QString& Text)
{
    TCsvSheets Grid(1);
    QStringList Cells;
    QString Cell;
    bool Quoted = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar C = Text[i];
        if (Quoted) {
            if (C == u'"' && i + 1 < Text.size() && Text[i + 1] == u'"')
                Cell += C, ++i;
            else if (C == u'"')
                Quoted = false;
            else
                Cell += C;
        } else if (C == u'"') {
            Quoted = true;
        } else if (C == u',') {
            Cells << Cell;
            Cell.clear();
        } else if (C == u'\n' || C == u'\f') {
            if (!Cells.isEmpty() || !Cell.isEmpty())
                Grid.back().push_back(Cells << Cell);
            Cells.clear();
            Cell.clear();
            if (C == u'\f')
                Grid.emplace_back();
        } else if (C != u'\r') {
            Cell += C;
        }
    }
    if (!Cells.isEmpty() || !Cell.isEmpty())
        Grid.back().push_back(Cells << Cell);
    while (!Grid.empty() && Grid.back().empty())
        Grid.pop_back();
    return Grid;
}
