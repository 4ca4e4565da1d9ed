// A hostile table through the data-grid operations: the rest of the input
// after its first line is parsed into a laid-out document with the table
// classes registered; the first line is a program of operations on the
// first table of the document, each a letter and a number: sort (s), group
// (g), ungroup (u), insert and delete columns (c, C) and rows (r, R),
// write the column and row counts (w, h), move a column (m), merge or
// split a cell's columns (x) and rows (y), export (v), drop equal spans
// (e), clear cell widths (l). Spans, counts and indexes come from the
// markup and the input; a table deleted by an operation ends the program.

#include "fuzz_support.h"

#include "pressbench/elements/element_units.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"

#include <memory>

namespace {

bool StartTableUnits()
{
    fuzz::EnsureApp();
    StartElementEngine();
    return true;
}

TTableElement* FirstTable(THtDocument& Doc)
{
    for (THtNode* N = Doc.NextNode(); N; N = N->NextNode())
        if (auto* T = dynamic_cast<TTableElement*>(N))
            return T;
    return nullptr;
}

// The N-th cell of the table, counting every row's cells in order.
TTableCell* NthCell(TTableElement& T, int N)
{
    const int Rows = int(T.Header.size() + T.Body.size());
    for (int r = 0; r < Rows; ++r) {
        TTableRow* R = T.Row(r);
        for (int i = 0; i < R->Count(); ++i)
            if (auto* C = dynamic_cast<TTableCell*>(R->GetNode(i)); C && N-- == 0)
                return C;
    }
    return nullptr;
}

// False when the table is gone.
bool Apply(TTableElement& T, QChar Op, int N)
{
    switch (Op.unicode()) {
    case 's': T.Sort(N % 16 - 1, true); break;
    case 'g': T.Group(N % 16); break;
    case 'u': T.Ungroup(QString::number(N % 16), N / 16 % 16); break;
    case 'c': T.InsertCol(N % 32, QStringLiteral("x"), QStringLiteral("10")); break;
    case 'C': T.DeleteCol(N % 32); break;
    case 'r': T.InsertRow(N % 32, QStringLiteral("y")); break;
    case 'R': {
        const bool Last = T.RowCount() == 1;
        T.DeleteRow(N % 32);
        return !Last;
    }
    case 'w': T.WriteColCount(N % 24); break;
    case 'h': {
        const bool Gone = N % 24 == 0 && T.RowCount() > 0;
        T.WriteRowCount(N % 24);
        return !Gone;
    }
    case 'm': T.MoveColumn(N % 8, N / 8 % 8); break;
    case 'x':
        if (TTableCell* C = NthCell(T, N / 8))
            C->SetColSpan(N % 8);
        break;
    case 'y':
        if (TTableCell* C = NthCell(T, N / 8))
            C->SetRowSpan(N % 8);
        break;
    case 'v': T.AsCSV(); break;
    case 'e': T.RemoveUnecessaryColspans(); break;
    case 'l': T.ClearCellWidths(); break;
    default: break;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = StartTableUnits();
    (void)Started;
    QString Program;
    QString Html;
    fuzz::SplitFirstLine(fuzz::Text(Data, Size), Program, Html);
    auto Doc = std::make_unique<THtDocument>();
    Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
    Doc->SetLayoutBudgetMS(fuzz::LayoutBudgetMS);
    try {
        Doc->Parse(Html);
        Doc->CalcSize(800, 600);
    } catch (const Exception&) {
        return 0;
    }
    // At most 12 operations, each laying the document out again, on tables
    // of at most 256 columns: that bounds an input's time (wider tables are
    // laid out by the html_layout harness; writing the column count of a
    // wide table deletes its columns one by one).
    int Done = 0;
    for (qsizetype i = 0; i < Program.size() && Done < 12; ++Done) {
        const QChar Op = Program[i++];
        int N = 0;
        while (i < Program.size() && Program[i].isDigit() && Program[i].unicode() < 128) {
            N = (N * 10 + Program[i].digitValue()) % 100000;
            ++i;
        }
        TTableElement* T = FirstTable(*Doc);
        if (!T || T->ColCount() > 256)
            break;
        try {
            if (!Apply(*T, Op, N))
                break;
        } catch (const Exception&) {
            // Conversion and range errors of the operations leave the tree usable.
        }
    }
    return 0;
}
