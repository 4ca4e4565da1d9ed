#include "pressbench/elements/tables/table_paging.h"

#include "pressbench/elements/tables/table_layout.h"
#include "pressbench/elements/tables/table_layout_support.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/paged_lines.h"

#include <algorithm>

namespace {

class TPagedRows
{
public:
    TPagedRows(TTableElement& AT, TTablePageContext& AC)
        : T(AT), C(AC), Doc(*AT.GetDocument()), Headers(int(AT.Header.size())), Bodies(int(AT.Body.size()))
    {}

    bool Run();

private:
    bool Complete() const { return T.Flags.Has(efCompletelyDrawn); }
    float Bottom() const { return Doc.PageBottom(); }
    bool Continues() const { return T.FPrevLastRow >= 0; }
    float UsableHeight() const
    {
        return Doc.PageHeightPixels - float(Doc.PageMargins.Top) - float(Doc.PageMargins.Bottom);
    }
    // A row left unfinished near the page end, or one that asks to be kept,
    // moves to the next page whole.
    bool MovesOn(const TTableRow* R) const
    {
        return C.Top + C.Y >= Bottom() - Doc.PageHeightPixels / 6 || TableBoxAvoidsBreak(R)
               || RowHasLeadingTallImage(R);
    }
    void HeaderRows();
    void BodyRows();
    bool PlaceBodyRow(TTableRow* R);
    bool PlaceGroupRow(TTableRow* R);
    void CarryGroup();
    void RaiseForSpans(bool SpanMode);
    void KeepRowGroup();

    TTableElement& T;
    TTablePageContext& C;
    THtDocument& Doc;
    const int Headers;
    const int Bodies;
    int Start = 0;
    bool Carried = false;
};

void TPagedRows::HeaderRows()
{
    T.HeaderFit = true;
    T.FLastRowWhole = true;
    T.FLastRow = T.FFirstRow;
    T.FSpanGroupOpen = false;
    T.FSpanGroupSplit = false;
    T.FCarryCount = 0;
    T.FHeaderPlaced = true;
    T.FLastHeaderRow = std::max(T.FLastHeaderRow, 0);
    T.FHeaderSplit = false;
    const float A = T.BorderBottom;
    // A repeat starts again at the first header row; a header split over
    // pages goes on where it stopped.
    for (int i = T.HeaderRepeat ? std::max(T.FFirstHeaderRow, 0) : Headers; i < Headers; ++i) {
        TTableRow* R = T.Header[std::size_t(i)];
        if (T.FFirstHeaderRow == 0 && !T.FHeaderCarry)
            R->BeforeCalcLayout();
        // A header row that starts an empty page cannot move on: it may be
        // split there, as the first body row of a page may.
        R->FIgnorePageBreakInside = !C.HadContent && i == std::max(T.FFirstHeaderRow, 0);
        MoveTableBox(R, 0, C.Y);
        const bool Laid = R->CalcLayout();
        if (!Laid) {
            if (!(Complete() || C.InFixed)) {
                T.FHeaderPlaced = false;
                break;
            }
            if (T.FFirstHeaderRow == T.FLastHeaderRow)
                T.FFirstHeaderRow += 1;
        } else if (!Complete() && !C.InFixed) {
            // The row continues on the next page: it shows here and the
            // next page goes on with it (painting only shows a page whose
            // header rows fit, so a split row counts as fitting).
            if (!(C.HadContent && T.KeepRowTogether(i) && MovesOn(R))) {
                T.FLastHeaderRow = i;
                T.FHeaderSplit = true;
            } else
                T.FLastHeaderRow -= 1;
            break;
        }
        const float H = R->CalcHeight();
        if (!C.InFixed && C.Top + C.Y + H + A > Bottom() && T.KeepRowTogether(i))
            break;
        if (!C.InFixed && C.Y + C.Top + H + A > Bottom()) {
            SetTableBoxBottom(R, std::min(Bottom() - C.Top - A, R->OuterRect.Bottom));
            if (T.FLastHeaderRow < Headers - 1)
                T.FLastHeaderRow += 1;
            break;
        }
        T.FLastHeaderRow = i;
        C.Y += H + float(T.VCellSpacing);
    }
    const int LastShown = std::min(Headers - 1, T.FLastHeaderRow);
    for (int i = T.FFirstRow; i <= LastShown; ++i)
        T.DistributeSpanHeights(i);
    C.Y = 0;
    for (int i = std::max(T.FFirstHeaderRow, 0); i <= LastShown; ++i)
        C.Y += T.Header[std::size_t(i)]->CalcHeight();
}

void TPagedRows::RaiseForSpans(bool SpanMode)
{
    for (int k = Start; k < T.FLastRow; ++k) {
        if (SpanMode && k >= T.FLastRow - 1)
            break;
        const TTableRow* R = T.Body[std::size_t(k)];
        const int Count = SpanMode ? T.FLastRow - k : T.FLastRow - k + 1;
        C.Y = std::max(R->OuterRect.Top + R->GetSpanHeight(Count), C.Y);
    }
}

void TPagedRows::CarryGroup()
{
    Carried = true;
    T.FCarryStart = T.FLastRow;
    T.FCarryCount = std::min(T.FCarryRows, Bodies - T.FLastRow);
    if (T.FCarryStart + T.FCarryCount == T.FCarryGroupEnd + 1)
        T.FCarryCount -= 1;
    for (int j = T.FCarryStart; j < T.FCarryStart + T.FCarryCount; ++j) {
        TTableRow* R = T.Body[std::size_t(j)];
        MoveTableBox(R, 0, C.Y);
        SetTableBoxBottom(R, C.Y);
    }
    T.FLastRow = T.FCarryStart + T.FCarryCount;
}

// True when the loop goes on with the next row.
bool TPagedRows::PlaceBodyRow(TTableRow* R)
{
    const int Index = Headers + T.FLastRow;
    MoveTableBox(R, 0, C.Y);
    const bool Laid = R->CalcLayout();
    const bool SpanMode = T.SpanToLastRow() && !C.InFixed;
    if (!Laid) {
        if (!(Complete() || C.InFixed))
            return false;
        // A row carried over from an earlier page may have nothing left to
        // show; one that starts here shows its cells' boxes even when they
        // hold no text.
        if (T.FLastRow == T.FFirstRow && !R->NotOnEarlierPage()) {
            T.NotePagerWrite();
            T.FFirstRow += 1;
        }
    } else if (!Complete() && !C.InFixed) {
        // The row continues on a later page.
        const int First = std::min(T.FFirstRow, Bodies - 1);
        T.Body[std::size_t(First)]->FIgnorePageBreakInside = true;
        if (T.FIgnoreMarkLast != TTableElement::UnknownRowMark)
            T.FIgnoreMarkLast = std::max(T.FIgnoreMarkLast, First);
        // The cheap tests first: whether a row keeps together searches its
        // whole content, and a row that continues across many pages would
        // search it again on every page.
        if ((C.HadContent || T.FLastRow != T.FFirstRow) && T.KeepRowTogether(Index) && MovesOn(R))
            return false;
        T.FLastRow += 1;
        T.FLastRowWhole = false;
        const int D = SpanMode ? T.CommonRowSpan(R) : 0;
        if (D <= 1)
            return false;
        T.FSpanGroupOpen = true;
        T.FSpanGroupStart = T.FLastRow - 1;
        T.FSpanGroupEnd = std::min(Bodies - 1, T.FSpanGroupStart + D - 1);
        C.Y += R->CalcHeight() + float(T.VCellSpacing);
        RaiseForSpans(SpanMode);
        return true;
    }
    const float A = T.BorderBottom;
    const float H = R->CalcHeight();
    if (!C.InFixed) {
        // A row whose content all fits but whose height crosses the page
        // bottom moves on whole when a page holds it.
        const bool Whole = H + A <= UsableHeight() && (C.HadContent || T.FLastRow != T.FFirstRow);
        if (C.Top + C.Y + H + A > Bottom() && (Whole || T.KeepRowTogether(Index)))
            return false;
        if (C.Y + C.Top + H + A > Bottom()) {
            SetTableBoxBottom(R, std::min(Bottom() - C.Top, R->OuterRect.Bottom) - (T.Collapsed() ? 0 : A));
            T.FLastRow += 1;
            return false;
        }
    }
    T.FLastRow += 1;
    C.Y += H + float(T.VCellSpacing);
    Doc.PageHasContent() = true;
    RaiseForSpans(SpanMode);
    return true;
}

// A row inside an open row-span group; True when the loop goes on.
bool TPagedRows::PlaceGroupRow(TTableRow* R)
{
    if (T.FLastRow > T.FSpanGroupEnd)
        return false;
    const int Index = Headers + T.FLastRow;
    MoveTableBox(R, 0, C.Y);
    R->CalcLayout();
    if (R->MaxRowSpan() > 1)
        return false;
    const float A = T.BorderBottom;
    const float H = R->CalcHeight();
    if (R->Flags.Has(efCompletelyDrawn)) {
        if (C.Top + C.Y + H + A <= Bottom()) {
            T.FLastRow += 1;
            C.Y += H + float(T.VCellSpacing);
            Doc.PageHasContent() = true;
            RaiseForSpans(true);
            return true;
        }
        if (T.KeepRowTogether(Index))
            return false;
        SetTableBoxBottom(R, std::min(Bottom() - C.Top, R->OuterRect.Bottom) - (T.Collapsed() ? 0 : A));
    } else {
        if (T.KeepRowTogether(Index) && MovesOn(R))
            return false;
        T.FSpanGroupSplit = true;
        T.FSpanGroupSplitRow = T.FLastRow;
    }
    T.FLastRow += 1;
    return false;
}

void TPagedRows::BodyRows()
{
    bool& HasContent = Doc.PageHasContent();
    const bool Hide = Continues() && Headers > 0 && !C.InFixed && !C.HadContent && !C.CaptionSet;
    const bool Kept = HasContent;
    // Repeated header rows alone do not make the page non-empty: a body row
    // too tall for any page still gets placed.
    if (Hide)
        HasContent = false;
    Start = T.FLastRow;
    // Only this page's first row may ignore "page-break-inside"; the rows
    // earlier pages let ignore it lie up to the last one marked.
    const int From = std::max(T.FFirstRow, 0);
    const bool Known = T.FIgnoreMarkLast != TTableElement::UnknownRowMark;
    const int To = Known ? std::min(T.FIgnoreMarkLast, Bodies - 1) : Bodies - 1;
    for (int j = From; j <= To; ++j)
        T.Body[std::size_t(j)]->FIgnorePageBreakInside = false;
    T.FIgnoreMarkLast = Known ? std::min(T.FIgnoreMarkLast, From - 1) : From - 1;
    const bool SpanMode = T.SpanToLastRow() && !C.InFixed;
    while (T.FLastRow < Bodies) {
        if (SpanMode && !Carried && T.FCarryRows > 0 && T.FCarryGroupStart == T.FFirstRow
            && T.FLastRow == T.FFirstRow + 1) {
            CarryGroup();
            continue;
        }
        TTableRow* R = T.Body[std::size_t(T.FLastRow)];
        if (!(T.FSpanGroupOpen ? PlaceGroupRow(R) : PlaceBodyRow(R)))
            break;
    }
    if (Hide)
        HasContent = Kept || HasContent;
}

void TPagedRows::KeepRowGroup()
{
    if (!(T.FFirstRow < T.FLastRow && T.FLastRow < Bodies - 1))
        return;
    const TElement* Group = T.Body[std::size_t(T.FLastRow)]->Parent();
    if (!Group || Group == &T || !TableBoxAvoidsBreak(Group) || InBreakableAbsoluteContext(Group))
        return;
    int i = T.FLastRow - 1;
    while (i >= 0 && T.Body[std::size_t(i)]->Parent() == Group)
        --i;
    const float Part = T.Body[std::size_t(T.FLastRow)]->OuterRect.Bottom - T.Body[std::size_t(i + 1)]->OuterRect.Top;
    if (T.FFirstRow < i + 1 && Part < Doc.PageHeightPixels * 0.8f)
        T.FLastRow = i;
}

bool TPagedRows::Run()
{
    HeaderRows();
    T.HeaderFit = (T.FLastHeaderRow >= Headers - 1 && T.FHeaderPlaced) || T.FHeaderSplit;
    if (T.HeaderFit)
        BodyRows();
    T.FLastRow -= 1;

    if (TableBoxAvoidsBreak(&T) && T.FLastRow < Bodies - 1 && !C.InFixed && !InBreakableAbsoluteContext(&T)
        && C.HadContent && T.FPrevLastRow < 0 && !T.TooTallForPage()) {
        T.FLastRow = -1;
        ClearDrawn(T, true, true);
        T.NotePagerWrite();
        T.FFirstRow = 0;
        return false;
    }
    KeepRowGroup();
    if (T.FLastRow < T.FFirstRow && !C.HadContent
        && (Headers == 0 || (T.HeaderFit && Continues() && !C.InFixed && !C.CaptionSet)))
        T.FLastRow = std::min(Bodies - 1, T.FFirstRow);
    if (T.FLastRow < Bodies - 1)
        T.SetIncomplete();
    if (T.FLastRow < 0) {
        if (Continues())
            T.HeaderRepeat = false;
        else if (T.Caption)
            T.Caption->BeforeCalcLayout();
    }
    for (int j = T.FFirstRow; j <= T.FLastRow; ++j)
        T.DistributeSpanHeights(Headers + j);
    T.FLastRow += Headers;
    return true;
}

}  // namespace

bool LayOutPagedRows(TTableElement& T, TTablePageContext& C)
{
    return TPagedRows(T, C).Run();
}
