#pragma once
// The csv texts that reference tools write of spreadsheets, as grids of
// cell texts, and the comparison of a cell of ours with a reference one.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sheetcsv {

using TGrid = std::vector<std::vector<QStringList>>;  // sheets, rows, cells

// Quoted csv lines; a form feed (xls2csv) ends a sheet.
inline TGrid ParseCsv(const QString& Text)
{
    TGrid Grid(1);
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

// Equal texts, or equal numbers once blanks (the thousands separator) and
// "%" are set aside.
inline bool SameCell(const QString& Ours, const QString& Reference)
{
    if (Ours == Reference)
        return true;
    bool A = false, B = false;
    QString Number = Ours;
    Number.remove(u' ');
    QString Other = Reference;
    Other.remove(u',');
    const bool Percent = Number.endsWith(u'%') && Other.endsWith(u'%');
    if (Percent)
        Number.chop(1), Other.chop(1);
    const double X = Number.toDouble(&A), Y = Other.toDouble(&B);
    return A && B && std::abs(X - Y) < 1e-9 * std::max(1.0, std::abs(Y));
}

}  // namespace sheetcsv
