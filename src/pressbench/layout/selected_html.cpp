/*
 * Writes a document as HTML restricted to its selection, and finds neighbouring elements that hold
 * visible content. Writing is recursive: FastInnerHTML drops an element the selection does not
 * touch, and SelectedInnerHTML decides whether a touched element's own tags are written before
 * handing its child nodes back to FastInnerHTML. The serializing flag and the selection both live
 * on the document, so they must be set before the walk and stay unchanged during it. The line
 * search also serves that decision, by finding the first line content of a block.
 */
#include "pressbench/layout/selected_html.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>

namespace {

bool IsInlineLevel(TDisplayStyle D)
{
    return D == dsInline || D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable;
}

bool IsBlockLevel(TDisplayStyle D)
{
    return D == dsBlock || D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsListItem || D == dsFlex;
}

bool TagIn(const TElement& E, std::initializer_list<const char16_t*> Tags)
{
    return std::any_of(Tags.begin(), Tags.end(), [&E](const char16_t* T) { return E.Tag() == T; });
}

// X lies below E (E itself excluded).
bool Below(const TElement* X, const TElement* E)
{
    return X && X != E && X->HasAsParent(E);
}

// Climbing starts at the parent, so a table passed in yields the table around it, not itself.
TElement* TableOf(const TElement* E)
{
    for (TElement* P = E ? E->Parent() : nullptr; P; P = P->Parent())
        if (TableQueries().IsTable(P))
            return P;
    return nullptr;
}

int CellRowIndex(const TElement* Cell)
{
    const TElement* Row = TableQueries().CellRow(Cell);
    return Row ? TableQueries().RowIndex(Row) : 0;
}

// The rows of a cell-mode selection whose rows a table row of E's table
// lies between keep their tags.
bool RowKeepsTags(const TDocSelection& Sel, const TElement& Row)
{
    const IHtTableQueries& Q = TableQueries();
    const TElement* Start = Sel.RealStartElement();
    const TElement* End = Sel.RealEndElement();
    const int Index = Q.RowIndex(&Row);
    const TElement* Table = TableOf(&Row);
    if (Sel.SingleTable && Table && Sel.SelectedTable() == Table) {
        // Either end may lie lower in the table, hence the ordered pair: ends in rows 3 and 1 keep
        // the tags of rows 1 to 3.
        const int A = CellRowIndex(Start);
        const int B = CellRowIndex(End);
        return std::min(A, B) <= Index && Index <= std::max(A, B);
    }
    // Without a single shared table, the start's table keeps its rows from the start row on, and
    // the end's table keeps its rows up to the end row.
    if (Q.IsTableCell(Start) && Table && Q.CellTable(Start) && Row.HasAsParent(Q.CellTable(Start)))
        return Index >= CellRowIndex(Start);
    if (Q.IsTableCell(End) && Table && Q.CellTable(End) && Row.HasAsParent(Q.CellTable(End)))
        return CellRowIndex(End) >= Index;
    return false;
}

bool IsShownText(const THtNode* N)
{
    const auto* T = dynamic_cast<const TTextElement*>(N);
    return T && !T->IsLineBreak() && !T->Empty && !IsBlankStr(T->Content());
}

}  // namespace

void TElement::FastInnerHTML(TFastString& FS)
{
    if (!Document || !Document->FSerializingSelection) {
        TStyledHTMLNode::FastInnerHTML(FS);
        return;
    }
    if (Document->Selection.PartiallyInSelection(this))
        SelectedInnerHTML(FS);
}

void TElement::SelectedInnerHTML(TFastString& FS)
{
    if (dynamic_cast<TTextElement*>(this)) {
        // The text writer emits the selected part while the selection is
        // written.
        if (IsLineBreak())
            FS.Add(u"<br/>");
        else
            WriteHTMLStart(FS);
        return;
    }
    const TDocSelection& Sel = Document->Selection;
    const TElement* Start = Sel.RealStartElement();
    const TElement* End = Sel.RealEndElement();
    const TDisplayStyle D = Display();
    bool KeepTags = false;
    if (IsInlineLevel(D) || !TagIn(*this, {u"p", u"div", u"td", u"th", u"tr"}))
        KeepTags = Start && Start->Parent() == this;
    // A few words taken from one paragraph are written without its p tag; full selection, or ends
    // in different containers, keeps it.
    if (TagIn(*this, {u"p", u"li", u"blockquote"})) {
        if (Start && End && Start->Container == End->Container)
            KeepTags = KeepTags || Sel.FullSelected(this);
        else
            KeepTags = true;
    }
    if (Tag() == u"table" && Sel.CellMode && (Below(Start, this) || Below(End, this)))
        KeepTags = true;
    if (IsBlockLevel(D) && !Sel.CellMode && End) {
        // A selection that ends before the first line of the block takes
        // nothing of it.
        const TElement* N = NextLineElement();
        if (Below(N, this) && End->Index <= N->Index && Sel.RealEndPos() <= 1 && !N->IsReplacedElement())
            return;
    }
    if ((D == dsTableRow || TableQueries().IsTableRow(this)) && Sel.CellMode)
        KeepTags = KeepTags || RowKeepsTags(Sel, *this);
    if (Tag() == u"col")
        KeepTags = KeepTags || Sel.CellMode;

    // Being fully selected does not by itself wrap the body. The five styling tags are kept on a
    // partly selected element too, so the fragment keeps its formatting.
    const bool Wrap = KeepTags || (Sel.FullSelected(this) && this != Document->BodyElement)
                      || TagIn(*this, {u"span", u"b", u"i", u"u", u"s"});
    // The end tag depends on the result of WriteHTMLStart, not on Wrap, so that no end tag appears
    // without its start tag.
    const bool Open = Wrap && WriteHTMLStart(FS);
    for (int I = 0; I < Count(); ++I) {
        THtNode* Child = GetNode(I);
        if (THtmlNode* Html = Child->AsHtmlNode())
            Html->FastInnerHTML(FS);
    }
    if (Open)
        WriteHTMLEnd(FS);
}

// Blank text is passed over, whereas an element that is not text counts even when it is empty.
TElement* TElement::NextNonEmptySibling() const
{
    for (THtNode* N = NextSibling(); N; N = N->NextSibling())
        if (TElement* E = AsElement(N); E && (!N->IsText() || IsShownText(N)))
            return E;
    return nullptr;
}

TElement* TElement::PreviousNonEmptySibling() const
{
    for (THtNode* N = PreviousSibling(); N; N = N->PreviousSibling())
        if (TElement* E = AsElement(N); E && (!dynamic_cast<TTextElement*>(N) || IsShownText(N)))
            return E;
    return nullptr;
}

namespace {

// X sits on a line: shown, in flow, with a run, and text or an empty box of
// one of the displays Boxes allows.
bool SitsOnLine(const TElement* X, std::initializer_list<TDisplayStyle> Boxes)
{
    const TDisplayStyle D = X->Display();
    if (!X->Visible() || IsOutOfFlowPosition(X->Position()) || X->IsFloated() || !X->FirstRun()
        || X->Flags.Has(efDestroying))
        return false;
    if (D == dsBlock || D == dsTable || D == dsTableRow || D == dsTableCell || D == dsListItem || D == dsFlex)
        return false;
    if (const auto* T = dynamic_cast<const TTextElement*>(X))
        return !T->Empty;
    // A box with children is refused because the search in document order goes on into those
    // children and tests each of them itself.
    return std::find(Boxes.begin(), Boxes.end(), D) != Boxes.end() && X->Count() == 0;
}

}  // namespace

TElement* TElement::NextLineElement() const
{
    for (TElement* X = NextElementInOrder(this); X; X = NextElementInOrder(X))
        if (SitsOnLine(X, {dsInlineBlock, dsInlineFlex, dsInlineTable}))
            return X;
    return nullptr;
}

TElement* TElement::PreviousLineElement() const
{
    for (TElement* X = PreviousElementInOrder(this); X; X = PreviousElementInOrder(X))
        if (SitsOnLine(X, {dsInlineBlock, dsInlineFlex}))
            return X;
    return nullptr;
}
