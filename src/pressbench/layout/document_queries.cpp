// Document queries: elements by position, point, id and attribute, words,
// text search, the selected text and HTML, and the generated table of
// contents and search-result pages.

#include "pressbench/layout/document_queries.h"

#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/layout/base_input_element.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"
#include "pressbench/layout/words.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Every element after the document in document order, until Visit answers
// false.
template <class TVisit>
void ForEachElementAfter(THtDocument& Doc, TVisit&& Visit)
{
    // The next element is looked up from E after the visit, so Visit must leave E alive and in the
    // tree.
    for (TElement* E = NextElementInOrder(&Doc); E; E = NextElementInOrder(E))
        if (!Visit(E))
            return;
}

// Ids compare case-sensitively; an element without one has none.
bool HasId(const TElement* E, const QString& Id)
{
    return E->HasAttribute(u"id") && E->GetAttribute(u"id") == Id;
}

THtLineBlock* DocumentFirstRun(const THtDocument& Doc)
{
    // A document without a run of its own may still have blocks in its flow; null means there is
    // neither.
    if (THtLineBlock* B = Doc.FirstRun())
        return B;
    return Doc.SelfFlow ? Doc.SelfFlow->FirstBlock : nullptr;
}

THtLineBlock* NextVisibleBlock(const THtLineBlock* B)
{
    // This and NextBlockInOrder wrap the two block steps as plain functions that FindWordFrom can
    // take as arguments.
    return B->NextVisible();
}

THtLineBlock* NextBlockInOrder(const THtLineBlock* B)
{
    return B->Next();
}

// Text content escaped with the node writer's entities; attribute values
// also escape the quote that delimits them.
QString Escaped(const QString& S)
{
    QString Result;
    EscapeHTMLEntities(S, -1, Result);
    return Result;
}

QString EscapedAttr(const QString& S)
{
    // The quote is replaced last, so the ampersand of its entity does not go through the escaping
    // itself.
    return Escaped(S).replace(u'"', QStringLiteral("&quot;"));
}

bool BreaksSelectedText(TDisplayStyle D)
{
    return D == dsBlock || D == dsTable || D == dsTableRow || D == dsListItem || D == dsFlex;
}

// Separators that end a search-result snippet on the left.
bool IsSnippetSeparator(QChar C)
{
    static const QString Separators = QStringLiteral("\t\n\r \u00A0+-,.:;/\\=[]()!~<>\"|?\u2026*");
    return Separators.contains(C);
}

constexpr int SnippetLead = 30;
constexpr int SnippetReach = 59;
constexpr int SnippetTail = 50;

// The 1-based start of the text shown before a hit at the 1-based A.
int SnippetStart(const QString& Text, int A)
{
    // Goes back 30 characters, then on to a separator. For a hit at 100, K starts at 70; if
    // character 70 is a separator the result is 69, which the caller uses as a zero-based index.
    // Without separators K stops at 40, and a hit within the first 30 characters starts from 0.
    int K = A >= SnippetLead + 1 ? A - SnippetLead : 1;
    while (K >= 2 && A - K <= SnippetReach && !IsSnippetSeparator(Text.at(K - 1)))
        --K;
    return K - 1;
}

}  // namespace

// --- elements by point and position

THtLineBlock* GetLineBlockAt(THtDocument& Doc, const QString& ATag, const QString& AStyleClass, THtLineBlock*& Res,
                             float Y, float X)
{
    Doc.GetLineBlockAt(ATag, AStyleClass, false, Res, Y, X);
    return Res;
}

TElement* GetElementbyAbsolutePosition(THtDocument& Doc, int Value, bool SelectRight)
{
    if (Value == -1)
        return nullptr;
    int Sum = 0;
    TElement* Candidate = nullptr;
    bool AtSum = false;
    for (TElement* E = &Doc; E; E = NextElementInOrder(E)) {
        // Sum is the absolute position at the end of E. With two texts of 5 and 4, position 3 lies
        // in the first and 7 in the second.
        Sum += E->AbsolutePositionDelta();
        const bool IsText = AsTextElement(E) != nullptr;
        if (IsText && (!Candidate || Value < Sum))
            Candidate = E;
        // A position equal to Sum stops only at a text element; other elements let the walk go on
        // to what follows.
        if (Value < Sum || (Value == Sum && IsText)) {
            // An element that is not a line element leaves the last text as the answer.
            if (E->IsLineElement())
                Candidate = E;
            AtSum = Value == Sum;
            break;
        }
        if (IsText)
            Candidate = E;
    }
    // AtSum means the position is the exact end of the candidate, as 5 is in the example above.
    // SelectRight then prefers the next line element, if there is one.
    if (Candidate && SelectRight && AtSum)
        if (TElement* Right = Candidate->NextLineElement())
            return Right;
    return Candidate;
}

THtLineBlock* GetLineBlockbyAbsoluteCharPosition(THtDocument& Doc, int& CharPos)
{
    // Without a text element the answer is null and CharPos keeps its value.
    TTextElement* T = AsTextElement(GetElementbyAbsolutePosition(Doc, CharPos, true));
    if (!T)
        return nullptr;
    // Absolute position 12 in an element that starts at 10 asks CharIndex for 3.
    CharPos = T->CharIndex(CharPos - T->AbsoluteLinePosition() + 1);
    return T->CharBlock(CharPos);
}

void GetNearestElement(THtDocument& Doc, int X, int Y, int& CharPos, TElement*& E)
{
    E = nullptr;
    CharPos = 0;
    // Starts as null, because GetLineBlockAt leaves it untouched when nothing lies at the point.
    THtLineBlock* B = nullptr;
    GetLineBlockAt(Doc, QString(), QString(), B, float(Y), float(X));
    if (!B)
        B = DocumentFirstRun(Doc);
    if (!B || !B->E)
        return;
    // A hit on the root element is narrowed to the body, so the nearest-block search below stays
    // within the body's content.
    TElement* Body = B->E->Tag() == u"html" && Doc.BodyElement ? Doc.BodyElement : B->E;
    if (!B->IsLineElement()) {
        B = Body->GetNearestLineBlockAt(float(Y), float(X));
        if (!B || !B->E)
            return;
    }
    // An empty element has no character to offer. An empty table cell gives no element at all,
    // while an empty line element is returned with CharPos 0.
    if (B->E->Count() == 0 && !AsTextElement(B->E)) {
        if (B->E->Tag() == u"td" || B->E->Tag() == u"th")
            return;
        if (B->E->IsLineElement()) {
            E = B->E;
            return;
        }
    }
    int Steps = 0;
    // Moves on to the first block that is a line element and belongs to a visible element. The
    // step limit ends the walk even on a very long or circular chain.
    while (B && !(B->IsLineElement() && B->E && B->E->Visible()) && ++Steps < LineBlockWalkLimit)
        B = B->NextVisible();
    if (!B || !B->E)
        return;
    if (TTextElement* T = AsTextElement(B->E); T && B->IsText())
        CharPos = T->NearestSpace(B, float(Y), float(X));
    E = B->E;
}

// --- words

bool THtDocument::GetFirstWord(THtWord& W)
{
    // A null StartBlock makes GetNextWord begin at the document's first run.
    W.StartBlock = nullptr;
    return GetNextWord(*this, W, false);
}

bool GetNextWord(THtDocument& Doc, THtWord& W, bool LettersOnly)
{
    // Continues behind the block where the last word ended. A word with a start but no end gives
    // no starting block.
    THtLineBlock* Start = W.StartBlock ? (W.EndBlock ? W.EndBlock->Next() : nullptr) : DocumentFirstRun(Doc);
    return FindWordFrom(Start, NextVisibleBlock, NextBlockInOrder, LettersOnly, true, W);
}

bool ReplaceWord(THtDocument& Doc, THtWord& W, const QString& NewText)
{
    if (!W.StartBlock || !W.EndBlock)
        return false;
    // The position is kept as a number because the replacement invalidates the word's blocks, and
    // the words must then be scanned again from the beginning.
    const int Position = W.AbsoluteStart();
    W.Select();
    Doc.Selection.SetText(NewText);
    THtWord Scan;
    if (!Doc.GetFirstWord(Scan)) {
        W = THtWord();
        return false;
    }
    int Steps = 0;
    do {
        // Usually this is the new word itself; if NewText is empty, it is the word that moved up
        // into its place.
        if (Scan.AbsoluteStart() >= Position) {
            W = Scan;
            return true;
        }
    } while (GetNextWord(Doc, Scan, false) && ++Steps < LineBlockWalkLimit);
    // The old blocks went with the new layout.
    W = THtWord();
    return false;
}

// --- search

TElement* FindText(const QString& Text, int& TextPos, bool CaseSensitive, bool Down, TElement* StartElement)
{
    if (!StartElement || Text.isEmpty())
        return nullptr;
    QString Needle = CaseSensitive ? Text : Text.toLower();
    // An upward search reverses both needle and text, so the same forward indexOf serves both
    // directions.
    if (!Down)
        std::reverse(Needle.begin(), Needle.end());
    int Offset = TextPos;
    // Mirrors the start position: for a text of 6 characters and TextPos 4 the offset is 3, so the
    // reversed search begins at the fourth character and runs towards the first.
    if (!Down)
        if (TTextElement* T = AsTextElement(StartElement))
            Offset = int(T->Text().size()) - TextPos + 1;
    for (TElement* E = StartElement; E; E = Down ? NextElementInOrder(E) : PreviousElementInOrder(E)) {
        if (TTextElement* T = AsTextElement(E)) {
            QString Hay = CaseSensitive ? T->Text() : T->Text().toLower();
            if (!Down)
                std::reverse(Hay.begin(), Hay.end());
            // The hit may begin at TextPos itself, so a caller searching downward for the next
            // match must advance TextPos first. Offsets below 1 count as 1.
            const qsizetype Hit = Hay.indexOf(Needle, std::max(Offset, 1) - 1);
            if (Hit >= 0) {
                // Turns the reversed index back into a 1-based start. Looking upward for abc in
                // abcabc from TextPos 4, the reversed hit is at 3, which gives 6 - 3 - 3 + 1 = 1.
                TextPos = Down ? int(Hit) + 1 : int(Hay.size() - Hit - Needle.size()) + 1;
                return E;
            }
        }
        // TextPos applies to the start element only; later elements are searched in full.
        Offset = 1;
    }
    return nullptr;
}

// --- elements by id and attribute

TElement* GetElementbyId(THtDocument& Doc, const QString& AId)
{
    TElement* Found = nullptr;
    ForEachElementAfter(Doc, [&](TElement* E) {
        Found = HasId(E, AId) ? E : nullptr;
        // Stops at the first match, so with duplicate ids the earliest in document order wins.
        return !Found;
    });
    return Found;
}

void GetElementsbyID(THtDocument& Doc, const QString& ID, std::vector<TElement*>& List)
{
    ForEachElementAfter(Doc, [&](TElement* E) {
        // Matches are appended, and entries already in List stay there.
        if (HasId(E, ID))
            List.push_back(E);
        return true;
    });
}

void GetElementsbyAttr(THtDocument& Doc, const QString& AttrName, const QString& AttrValue,
                       std::vector<TElement*>& List)
{
    ForEachElementAfter(Doc, [&](TElement* E) {
        if (E->HasAttributeValue(AttrName, AttrValue))
            List.push_back(E);
        return true;
    });
}

TElement* Head(THtDocument& Doc)
{
    // Tries the document, then the body's parent, then the html element, and creates a head only
    // when all of these fail, so repeated calls do not add a second one.
    if (TElement* H = AsElement(Doc.NodebyName(u"head")))
        return H;
    TElement* BodyParent = Doc.BodyElement ? Doc.BodyElement->Parent() : nullptr;
    if (BodyParent && BodyParent != &Doc)
        if (TElement* H = AsElement(BodyParent->NodebyName(u"head")))
            return H;
    if (TElement* H = AsElement(Doc.NodebyName(u"html/head")))
        return H;
    TElement* Html = AsElement(Doc.NodebyName(u"html"));
    TElement* Parent = Html ? Html : &Doc;
    // The new head goes in front of the first child of html, or of the document when there is no
    // html element. release ends the smart pointer's ownership, leaving the element to the tree.
    return Parent->InsertBefore(Parent->ChildElement(0), Doc.CreateElement(QStringLiteral("head")).release());
}

std::vector<TElement*> StyleSheets(THtDocument& Doc)
{
    std::vector<TElement*> Result;
    ForEachElementAfter(Doc, [&](TElement* E) {
        if (E->Tag() == u"style")
            Result.push_back(E);
        return true;
    });
    return Result;
}

float LastPageHeight(THtDocument& Doc)
{
    const float Top = float(Doc.PageMargins.Top);
    TFlow* F = Doc.BodyElement ? Doc.BodyElement->SelfFlow.get() : nullptr;
    // An empty flow has no last line to ask for. With a margin of 40 and a last line at 500 that
    // is 20 high, the result is 560.
    if (!F || F->LineCount() == 0)
        return Top;
    const PHtLineInfo Last = F->GetLine(F->LineCount() - 1);
    return Top + Last->Y + Last->Height;
}

// --- selection

QString GetSelectedText(THtDocument& Doc)
{
    TDocSelection& Sel = Doc.Selection;
    if (Sel.Empty())
        return QString();
    QString Result;
    // A block only requests a break, which is written when the next text arrives. Several nested
    // blocks thus yield one line break, and a block with no text after it yields none.
    bool PendingBreak = false;
    const TElement* Last = Sel.RealEndElement();
    for (TElement* E = Sel.RealStartElement(); E; E = NextElementInOrder(E)) {
        if (Sel.InSelection(E)) {
            if (TTextElement* T = AsTextElement(E); T && E->Tag() == u"br") {
                Result += QStringLiteral("\r\n");
                // The break just written also settles a pending one, so a block followed by br
                // does not give two.
                PendingBreak = false;
            } else if (T) {
                T->GetSelectionRange();
                if (PendingBreak)
                    Result += QStringLiteral("\r\n");
                Result += T->SelectedText();
                PendingBreak = false;
            } else if (BreaksSelectedText(E->Display())) {
                PendingBreak = true;
            } else if (E->Display() == dsTableCell) {
                Result += u' ';
            }
        }
        // Tested after the element is handled, so the last element's own text is included.
        if (E == Last)
            break;
    }
    return Result;
}

QString GetSelectedHTML(THtDocument& Doc)
{
    if (Doc.Selection.Empty() || !Doc.BodyElement)
        return QString();
    Doc.FSerializingSelection = true;
    // The guard clears the flag on every way out, exceptions included; otherwise later HTML output
    // would still be limited to the selection.
    const auto Reset = qScopeGuard([&Doc] { Doc.FSerializingSelection = false; });
    TFastString FS(65535);
    Doc.BodyElement->FastInnerHTML(FS);
    return FS.AsString();
}

// --- forms

bool FormValid(THtDocument& Doc)
{
    bool Valid = true;
    ForEachElementAfter(Doc, [&](TElement* E) {
        if (dynamic_cast<TBaseInputElement*>(E) && E->Style() && E->Style()->CurrentPC.Contains(pcInvalid))
            Valid = false;
        // Ends the walk at the first invalid input. An input without a style counts as valid.
        return Valid;
    });
    return Valid;
}

TFormValuesList& ReadFormValues(THtDocument& Doc)
{
    // The list belongs to the document, so the next call refills the one that an earlier caller
    // still refers to.
    Doc.FormValues.Refresh();
    return Doc.FormValues;
}

// --- generated pages

QString CreateTableofContents(THtDocument& Doc)
{
    static const QStringView Headings[] = {u"h1", u"h2", u"h3", u"h4", u"h5"};
    QString Result;
    ForEachElementAfter(Doc, [&](TElement* E) {
        const QString& Tag = E->Tag();
        // Headings of level six are left out. The rest are written flat in document order, without
        // nesting by level.
        if (std::find(std::begin(Headings), std::end(Headings), Tag) != std::end(Headings)) {
            const QString Text = E->GetInnerText().trimmed();
            Result += u'<' + Tag + QStringLiteral(" content=\"") + EscapedAttr(Text) + QStringLiteral("\">")
                      + Escaped(Text) + QStringLiteral("</") + Tag + u'>';
        }
        return true;
    });
    return Result;
}

QString CreateSearchResult(THtDocument& Doc, const QString& S, bool /*AllWords*/)
{
    const QStringList Words = S.trimmed().split(u' ', Qt::SkipEmptyParts);
    QString Result;
    // Holds the latest h2 until a hit follows it. A heading without hits is replaced by the next
    // one, and later hits in the same section do not repeat it.
    QString PendingHeading;
    int Hits = 0;
    ForEachElementAfter(Doc, [&](TElement* E) {
        if (E->Tag() == u"h2")
            PendingHeading = QStringLiteral("<h2>") + Escaped(E->GetInnerText().trimmed()) + QStringLiteral("</h2>");
        TTextElement* T = AsTextElement(E);
        if (!T)
            return true;
        const QString& Text = T->Text();
        const QString Lower = Text.toLower();
        // Each word is searched on its own, so the hits in one text element are grouped by word
        // and not by position.
        for (const QString& Word : Words) {
            const QString Needle = Word.toLower();
            // The search resumes behind the hit, so hits of one word do not overlap: aa in aaaa is
            // found at 0 and 2. SkipEmptyParts keeps out empty words, with which this loop would
            // not advance.
            for (qsizetype Hit = Lower.indexOf(Needle); Hit >= 0; Hit = Lower.indexOf(Needle, Hit + Needle.size())) {
                Result += PendingHeading;
                PendingHeading.clear();
                const int A = int(Hit) + 1;
                const int K = SnippetStart(Text, A);
                // Cut from the original text, so the snippet keeps its case although matching
                // ignores it. Each part is escaped separately, which leaves the span around the
                // hit as real markup.
                const QString Snippet = Escaped(Text.mid(K, A - 1 - K)) + QStringLiteral("<span>")
                                        + Escaped(Text.mid(Hit, Needle.size())) + QStringLiteral("</span>")
                                        + Escaped(Text.mid(Hit + Needle.size(), SnippetTail));
                // The visible number counts from 1 and the link target from 0. The snippet is
                // appended after the arg calls, so a percent sign followed by a digit in the
                // document's text is not taken for a placeholder.
                Result += QStringLiteral("<p>%1. <a href=\"%2\" pos=\"%3\" charpos=\"%4\">")
                              .arg(Hits + 1)
                              .arg(Hits)
                              .arg(T->AbsoluteLinePosition())
                              .arg(A)
                          + Snippet + QStringLiteral("</a></p>");
                ++Hits;
            }
        }
        return true;
    });
    return Result.isEmpty() ? QStringLiteral("<h3>-</h3>") : Result;
}
