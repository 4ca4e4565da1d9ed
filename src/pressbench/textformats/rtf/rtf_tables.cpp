// Tables: row definitions kept as extra paragraphs while reading, gathered
// into one column grid with column and row spans when written.

#include "pressbench/dom/ht_text.h"
#include "pressbench/office/word/word_sections.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A cell during layout. Right is its edge counted from the margin; Width, ColSpan and RowSpan are
// filled in by Layout.
struct TOfficeTableCell
{
    double Right = 0;
    // The unit depends on WidthType: twips for 3, fiftieths of a percent for 2. Zero means not
    // given.
    double PreferredWidth = 0;
    double Width = 0;
    int WidthType = 0;
    int ColSpan = 1;
    int RowSpan = 1;
    bool VerticalMerge = false;
    TRTFBorder Borders;
    TCSSStyleSet Style;
};

using TOfficeTableRow = std::vector<TOfficeTableCell>;

// Builds one column grid shared by all rows. Rows and Lefts run in parallel, so rows are added
// through AddRow; Layout runs once all of them are in.
class TOfficeTable
{
public:
    std::vector<double> Columns;  // ascending
    std::vector<TOfficeTableRow> Rows;
    std::vector<double> Lefts;  // per row

    // The reference holds until the next AddRow, which may move the rows.
    TOfficeTableRow& AddRow(double Left)
    {
        Lefts.push_back(Left);
        Rows.emplace_back();
        return Rows.back();
    }

    void AddColumnBoundary(double X)
    {
        // Edges within 2 of a known boundary share it, so small differences between rows make no
        // extra columns. With boundaries 0 and 100, 101.5 is dropped and 103 is added.
        auto It = std::lower_bound(Columns.begin(), Columns.end(), X - 2);
        if (It != Columns.end() && std::abs(*It - X) <= 2)
            return;
        Columns.insert(std::upper_bound(Columns.begin(), Columns.end(), X), X);
    }

    // Counts the grid columns a cell covers: with boundaries 0, 100 and 200, a cell at 0 of width
    // 200 gets Span 2. Without a matching right edge the span stays 1.
    void LocateSpan(double Left, double Width, int& Start, int& Span) const
    {
        Span = 1;
        auto It = std::lower_bound(Columns.begin(), Columns.end(), Left - 2);
        if (It == Columns.end() || std::abs(*It - Left) > 2) {
            Start = int(Columns.size()) - 1;
            return;
        }
        Start = int(It - Columns.begin());
        const double Right = Left + Width;
        for (auto J = It + 1; J != Columns.end(); ++J)
            if (std::abs(Right - *J) < 2) {
                Span = int(J - Columns.begin()) - Start;
                return;
            } else if (*J > Right + 2)
                return;
    }

    void Layout()
    {
        for (std::size_t R = 0; R < Rows.size(); ++R) {
            TOfficeTableRow& Row = Rows[R];
            double Left = Lefts[R];
            AddColumnBoundary(Left);
            // Left advances by each computed width. From left edge 0, cells without a preferred
            // width and with Right 100 and 250 become 100 and 150 wide; a Right before the current
            // position gives 0.
            for (TOfficeTableCell& Cell : Row) {
                if (Cell.PreferredWidth != 0 && Cell.WidthType == 3)
                    Cell.Width = TwipsToPixels(std::round(Cell.PreferredWidth));
                else if (Cell.PreferredWidth != 0 && Cell.WidthType == 2)
                    Cell.Width = Cell.PreferredWidth;
                else
                    Cell.Width = std::max(Cell.Right - Left, 0.0);
                AddColumnBoundary(Left + Cell.Width);
                Left += Cell.Width;
            }
        }
        // Start columns per row, so that row spans are found in one pass
        // per column rather than by rescanning every row below.
        std::vector<std::vector<int>> Starts(Rows.size());
        // Needs the finished grid, since a later row can still split the columns of an earlier
        // one.
        for (std::size_t R = 0; R < Rows.size(); ++R) {
            double Left = Lefts[R];
            int Column = 0;
            for (TOfficeTableCell& Cell : Rows[R]) {
                int Start = 0;
                LocateSpan(Left, Cell.Width, Start, Cell.ColSpan);
                Left += Cell.Width;
                // A cell's column is the sum of the spans before it: spans 2, 1, 1 give 0, 2, 3.
                // Spans are at least 1, so the list ascends and CellAt can search it by halving.
                Starts[R].push_back(Column);
                Column += Cell.ColSpan;
            }
        }
        auto CellAt = [&](std::size_t R, int Column) -> TOfficeTableCell* {
            const auto& S = Starts[R];
            const auto It = std::lower_bound(S.begin(), S.end(), Column);
            return It != S.end() && *It == Column ? &Rows[R][std::size_t(It - S.begin())] : nullptr;
        };
        // Walking upwards, a continuation cell hands its run length to the
        // cell above, which keeps the spans linear in the number of cells.
        std::vector<std::map<int, int>> Below(Rows.size() + 1);
        for (std::size_t R = Rows.size(); R-- > 0;) {
            for (std::size_t C = 0; C < Rows[R].size(); ++C) {
                const int Column = Starts[R][C];
                int Span = 1;
                if (R + 1 < Rows.size()) {
                    TOfficeTableCell* Next = CellAt(R + 1, Column);
                    // Three rows whose lower two cells are continuations get spans 1, 2 and 3 from
                    // the bottom up. The continuations' own spans are never written, as
                    // TableToHTML skips those cells.
                    if (Next && Next->VerticalMerge)
                        Span = 1 + Below[R + 1][Column];
                }
                Rows[R][C].RowSpan = Span;
                Below[R][Column] = Span;
            }
        }
    }
};

bool EndsCell(const TRTFPara& P)
{
    // A row end also ends the cell, since the last cell may carry no mark of its own. A paragraph
    // still open has no State and ends nothing.
    return P.State && (P.State->CellEnd || P.State->RowEnd);
}

void WritePara(TRTFPara& P, TFastString& Out)
{
    // A list item in a cell is a list of its own; its number goes on.
    if (P.ListOverride && P.State) {
        OpenRTFList(P, RTFListFormatAt(*P.ListOverride, P.State->ListLevel), Out);
        Out.Add(u"<li class=\"MsoNormal\"").Add(P.State->ParaStyle.AsStyleAttribute()).Add(u">").Add(P.Text);
        Out.Add(u"</li></ul>");
        return;
    }
    Out.Add(u"<p class=\"MsoNormal\"");
    if (P.State)
        Out.Add(P.State->ParaStyle.AsStyleAttribute());
    // The text is already HTML from FlushText and AddMarkup; escaping it again would show the
    // tags.
    Out.Add(u">").Add(P.Text).Add(u"</p>");
}

// Gives the width attribute, or an empty string for no attribute. A PreferredWidth of 2500 with
// type 2 becomes 50%, type 3 is turned into pixels, and without a preferred width the laid-out
// width is used.
QString CellWidth(const TOfficeTableCell& Cell)
{
    if (Cell.PreferredWidth != 0) {
        if (Cell.WidthType == 2)
            return FormatFloatDot(QStringLiteral("0.#"), Cell.PreferredWidth / 50) + u'%';
        if (Cell.WidthType == 3)
            return QString::number(TwipsToPixels(std::round(Cell.PreferredWidth)));
        return QString();
    }
    if (Cell.Right != 0)
        return FormatFloatDot(QStringLiteral("0"), Cell.Width);
    return QString();
}

}  // namespace

void TRTFProcessor::BeginRowDefinition()
{
    RowDefinitionInProgress = true;
    CellIndex = 0;
    NewRowDefinition();
}

void TRTFProcessor::NewRowDefinition()
{
    // A definition still in progress is reused, so a row gets a single definition paragraph until
    // EndRow lets go of it.
    if (RowDefinition)
        return;
    auto Para = std::make_unique<TRTFPara>();
    Para->State = std::make_unique<TRTFState>();
    // TableToHTML stops at the first paragraph whose state is not in a table, so the definition
    // has to count as inside.
    Para->State->InTable = true;
    Para->TableParagraph = true;
    RowDefinition = Para.get();
    // Added directly and not through NewParagraph, so an open paragraph stays open and no text
    // runs into the definition.
    Destination->Paras.push_back(std::move(Para));
}

void TRTFProcessor::EndRow()
{
    RowDefinition = nullptr;
    // Set before EndParagraph, which moves State into the paragraph and so carries the mark along.
    State->RowEnd = true;
    // Text still pending belongs to the row's last cell.
    if (OpenPara || !Pending.isEmpty())
        EndParagraph();
    else {
        // With nothing left to close, the mark goes to the last finished paragraph, and State
        // drops it so that the next paragraph does not end a row.
        for (auto It = Destination->Paras.rbegin(); It != Destination->Paras.rend(); ++It)
            if ((*It)->State) {
                (*It)->State->RowEnd = true;
                break;
            }
        State->RowEnd = false;
    }
    if (TableNesting == 0)
        State->InTable = false;
    RowDefinitionInProgress = false;
}

void TRTFProcessor::SetLastRow()
{
    // An open paragraph picks the mark up from State in EndParagraph; otherwise the last collected
    // paragraph gets it directly.
    State->LastRow = true;
    if (!OpenPara && !Destination->Paras.empty())
        Destination->Paras.back()->LastRow = true;
}

void TRTFProcessor::SetRowAlignment()
{
    if (!RowDefinition)
        return;
    // The last letter decides: c centres, l is left, and anything else is right.
    const QChar c = Tokenizer.Token.Text.back();
    RowDefinition->TableAlignment = c == u'c'   ? QStringLiteral("center")
                                    : c == u'l' ? QStringLiteral("left")
                                                : QStringLiteral("right");
}

// Padding cannot go below 0, but the row's left edge may be negative. A half gap of 8 and a left
// padding of 5 give 5 and 8 in whichever order they come.
void TRTFProcessor::SetRowGeometry()
{
    if (!RowDefinition)
        return;
    const QString& W = Tokenizer.Token.Text;
    const int Px = TwipsToPixels(double(ClampTwips400000(Tokenizer.Token.Param)));
    if (W == u"trleft")
        RowDefinition->RowLeft = Px;
    else if (W == u"trgaph") {
        // The half gap pads both sides unless a padding of its own is set.
        for (int& Pad : RowDefinition->CellPadding)
            if (Pad < 0)
                Pad = qMax(Px, 0);
    } else
        RowDefinition->CellPadding[W == u"trpaddl" ? 0 : 1] = qMax(Px, 0);
}

// Index must stand on a row definition. A first pass gathers the rows for the grid, a second
// writes them with their paragraphs, and Index ends behind the last paragraph used.
void TRTFProcessor::TableToHTML(TRTFDestination& Dest, int& Index, TFastString& Out)
{
    const TRTFParaList& Paras = Dest.Paras;
    const int First = Index;
    const int Count = int(Paras.size());
    TOfficeTable Table;
    QString Alignment;
    std::vector<int> RowParas;
    int TableLeft = 0;
    int Padding[2] = {-1, -1};
    for (int i = Index; i < Count; ++i) {
        const TRTFPara& P = *Paras[std::size_t(i)];
        if (P.State && !P.State->InTable)
            break;
        if (P.TableParagraph) {
            if (!P.TableAlignment.isEmpty())
                Alignment = P.TableAlignment;
            TOfficeTableRow& Row = Table.AddRow(P.RowLeft);
            // Left edge and padding of the first row hold for the whole table, while the alignment
            // is that of the last row naming one.
            if (Table.Rows.size() == 1) {
                TableLeft = P.RowLeft;
                std::copy(std::begin(P.CellPadding), std::end(P.CellPadding), Padding);
            }
            RowParas.push_back(i);
            std::size_t N = P.Cells.size();
            // A last entry without a right edge is not a finished cell and would add an extra
            // column.
            if (N > 0 && P.Cells.back().Right == 0)
                --N;
            for (std::size_t c = 0; c < N; ++c) {
                const TRTFCellProp& D = P.Cells[c];
                TOfficeTableCell Cell;
                Cell.Right = D.Right;
                Cell.PreferredWidth = D.PreferredWidth;
                Cell.WidthType = D.WidthType;
                Cell.VerticalMerge = D.VerticalMerge;
                AssignRTFBorders(Cell.Borders, D.Borders);
                Cell.Style = D.Style;
                if (!D.VerticalAlign.isEmpty())
                    Cell.Style.SetValue(QStringLiteral("vertical-align"), D.VerticalAlign);
                Row.push_back(Cell);
            }
        }
        // Checked after the row is added, so the marked row still belongs to the table. Its text
        // may follow the definition; the second pass looks for it itself.
        if (P.LastRow)
            break;
    }
    Table.Layout();
    if (Alignment == u"right")
        Out.Add(u"<div align=\"right\">");
    Out.Add(u"<table cellspacing=\"0\" style=\"border-collapse: collapse;clear:both");
    // Cell boundaries count from the margin, the row from its own left edge.
    if (TableLeft != 0 && Alignment.isEmpty())
        Out.Add(u";margin-left:").Add(std::int64_t(TableLeft)).Add(u"px");
    Out.Add(u"\" ");
    if (Alignment == u"center")
        Out.Add(u" align=\"center\"");
    Out.Add(u">");
    int P = Index;
    const int RowCount = int(Table.Rows.size());
    for (int K = 0; K < RowCount; ++K) {
        // Cells sit at the top unless they say otherwise.
        Out.Add(u"<tr valign=\"top\">");
        // Steps over the row's definition, which holds no text of its own.
        ++P;
        int Limit = P;
        while (Limit < Count) {
            const TRTFPara& Q = *Paras[std::size_t(Limit)];
            if (Q.TableParagraph || (Q.State && !Q.State->InTable))
                break;
            ++Limit;
        }
        TOfficeTableRow& Row = Table.Rows[std::size_t(K)];
        int E = -1, Remembered = -1, Cells = 0;
        for (int i = P; i < Limit; ++i) {
            const TRTFPara& Q = *Paras[std::size_t(i)];
            if (!Q.State)
                continue;
            // Fallback for a row without an end mark: with two cells ending at paragraphs 5 and 7,
            // the row stops at 8. If cell ends are short as well, it takes everything up to Limit.
            if (Q.State->CellEnd && ++Cells == int(Row.size()))
                Remembered = i;
            if (Q.State->RowEnd) {
                E = i + 1;
                break;
            }
        }
        if (E < 0)
            E = Remembered >= 0 ? Remembered + 1 : Limit;
        // Paragraphs left between this row's end and the next definition would put P out of step
        // with the rows, so the table ends here and the caller goes on from Index.
        const bool StopAfter = E < Limit && K != RowCount - 1;
        bool TdOpen = false;
        for (TOfficeTableCell& Cell : Row) {
            // The rowspan of the cell above covers this place, so no td is written, but the
            // paragraphs must be consumed or they would slip into the next cell.
            if (Cell.VerticalMerge) {
                while (P < E) {
                    const bool End = EndsCell(*Paras[std::size_t(P)]);
                    ++P;
                    if (End)
                        break;
                }
                continue;
            }
            if (TdOpen)
                Out.Add(u"</td>");
            RTFBordersToCSS(Cell.Borders, Cell.Style);
            // -1 means no padding was given, so none is written; 0 is written.
            if (Padding[0] >= 0)
                Cell.Style.SetValue(QStringLiteral("padding-left"), QString::number(Padding[0]) + QStringLiteral("px"));
            if (Padding[1] >= 0)
                Cell.Style.SetValue(QStringLiteral("padding-right"),
                                    QString::number(Padding[1]) + QStringLiteral("px"));
            Out.Add(u"<td");
            if (Cell.ColSpan != 1)
                Out.Add(u" colspan=\"").Add(Cell.ColSpan).Add(u"\"");
            if (Cell.RowSpan != 1)
                Out.Add(u" rowspan=\"").Add(Cell.RowSpan).Add(u"\"");
            if (Cell.Style.Count() > 0)
                Out.Add(Cell.Style.AsStyleAttribute());
            const QString Width = CellWidth(Cell);
            if (!Width.isEmpty())
                Out.Add(u" width=\"").Add(Width).Add(u"\"");
            Out.Add(u">");
            TdOpen = true;
            // A cell takes paragraphs up to and including the one that ends it. Once the row's
            // text is used up, further cells stay empty but still keep their columns.
            while (P < E) {
                TRTFPara& Q = *Paras[std::size_t(P)];
                WritePara(Q, Out);
                ++P;
                if (EndsCell(Q))
                    break;
            }
        }
        // Text can remain when the row has no cells or only continuations; it needs a td of its
        // own. Otherwise the rest joins the last open cell.
        if (P < E && !TdOpen) {
            Out.Add(u"<td>");
            TdOpen = true;
        }
        for (; P < E; ++P)
            WritePara(*Paras[std::size_t(P)], Out);
        if (TdOpen)
            Out.Add(u"</td>");
        Index = E;
        Out.Add(u"</tr>");
        if (StopAfter)
            break;
        P = E;
    }
    Out.Add(u"</table>");
    if (Alignment == u"right")
        Out.Add(u"</div>");
    // Moves on by at least one paragraph even if no row was found, so a caller looping on Index
    // cannot stand still.
    Index = std::max(Index, First + 1);
}
