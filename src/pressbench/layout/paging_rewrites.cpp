/*
 * Rewrites layouts that position their content by hand into ones that can be split over pages, by
 * adding virtual CSS to the elements. BeginPaging calls the three entry points in order:
 * DropFloatTables works on style attributes before styles are computed, while FlowDisplacedRows
 * and RebaseSheetStack read computed styles and answer True when these must be computed again.
 * Each pattern is checked in full before any CSS is added, so a structure that fails a test keeps
 * its layout. The tests accept only lengths that DefiniteLength can resolve without a layout.
 */
#include "pressbench/layout/paging_rewrites.h"

#include "pressbench/css/element_style_accessors.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

// Rows of a stack must at least fill this share of the page.
constexpr float MinStackShare = 0.9f;
// Sheets of a stack stand at least this far apart.
constexpr float MinSheetDistance = 100;
// Offsets within this are equal.
constexpr float Tolerance = 0.01f;

bool IsText(const TElement* E)
{
    return E->Flags.Has(efText);
}

bool BlankText(const TElement* E)
{
    return E->Content().trimmed().isEmpty();
}

// The attribute as written, not the computed style. With NoBlanks, "position: absolute" is found
// by a search for "position:absolute".
QString StyleAttr(const TElement* E, bool NoBlanks)
{
    QString S = E->GetAttribute(u"style");
    if (NoBlanks)
        S.remove(QRegularExpression(QStringLiteral("\\s")));
    return S;
}

bool AbsoluteInStyle(const TElement* E)
{
    return StyleAttr(E, true).contains(u"position:absolute");
}

// The nearest sibling that is no text node, in the direction Step.
TElement* ElementSibling(const TElement* E, int Step)
{
    const TElement* P = E->Parent();
    if (!P)
        return nullptr;
    // A step of -1 or 1 goes back or forward; null means that no such sibling exists or that E has
    // no parent.
    for (int i = E->NodeIndex() + Step; i >= 0 && i < P->Count(); i += Step)
        if (TElement* S = P->ChildElement(i); S && !IsText(S))
            return S;
    return nullptr;
}

// The px number written after "margin-bottom:" in a style attribute.
int MarginBottomInStyle(const TElement* E)
{
    // "margin-bottom: 12.5px" loses its blank, yields 12.5 and is rounded to 13. A missing
    // property, a negative number, another unit or a number that does not parse gives 0.
    const QString S = StyleAttr(E, true);
    const QString Key = QStringLiteral("margin-bottom:");
    const qsizetype At = S.indexOf(Key);
    if (At < 0)
        return 0;
    qsizetype End = At + Key.size();
    while (End < S.size() && (S[End].isDigit() || S[End] == u'.'))
        ++End;
    if (!QStringView(S).mid(End).startsWith(u"px"))
        return 0;
    bool Ok = false;
    const double Value = QStringView(S).mid(At + Key.size(), End - At - Key.size()).toDouble(&Ok);
    return Ok ? int(std::lround(Value)) : 0;
}

// Turns the offset in the data attribute into a top margin, so that the table takes part in the
// flow where it is seen. It refuses tables next to another table, below or around something
// absolute, or with a float or top margin of their own.
bool DropTable(TElement* T)
{
    if (T->Tag() != u"table" || !T->HasAttribute(u"data-dud-wrap-drop"))
        return false;
    const int N = HtStrToIntDef(T->GetAttribute(u"data-dud-wrap-drop"), 0);
    TElement* P = T->Parent();
    if (N <= 0 || !P || P->Tag() != u"div")
        return false;
    for (const TElement* A = P; A; A = A->Parent())
        if (AbsoluteInStyle(A))
            return false;
    TElement* Before = ElementSibling(T, -1);
    const TElement* After = ElementSibling(T, 1);
    if ((Before && Before->Tag() == u"table") || (After && After->Tag() == u"table"))
        return false;
    // Read with its blanks, so the searches below match only declarations written without a blank
    // after the colon.
    const QString Own = StyleAttr(T, false);
    if (!Own.contains(u"position:relative"))
        return false;
    for (const QStringView Banned : {u"float:", u"margin-top", u"margin:"})
        if (Own.contains(Banned))
            return false;
    bool AbsoluteInside = false;
    WalkElements(T, false, [&](TElement* E) {
        // The walk visits T as well, which must not count as its own content.
        AbsoluteInside = AbsoluteInside || (E != T && !IsText(E) && AbsoluteInStyle(E));
        return !AbsoluteInside;
    });
    if (AbsoluteInside)
        return false;
    // Adjoining vertical margins collapse to the larger one, so the sibling's margin is added:
    // with N = 20 and a margin of 12 the table gets 32px, where 20px would leave a gap of 20.
    const int M = Before ? MarginBottomInStyle(Before) : 0;
    T->AddVirtualCSS(QStringLiteral("top:0px;margin-top:%1px;").arg(N + M));
    return true;
}

using TLengthReader = void (TBaseElementStyle::*)(TMeasure&);

TMeasure Read(TElementStyle& S, TLengthReader Reader)
{
    TMeasure M;
    (S.*Reader)(M);
    return M;
}

// Px is left untouched when the answer is False.
bool Definite(TElementStyle& S, TLengthReader Reader, float& Px)
{
    return DefiniteLength(Read(S, Reader), Px);
}

// Auto is not zero here, unlike in AutoOrZero.
bool Zero(TElementStyle& S, TLengthReader Reader)
{
    TMeasure M = Read(S, Reader);
    return !M.GetAuto() && M.GetValue() == 0;
}

bool AutoOrZero(TElementStyle& S, TLengthReader Reader)
{
    return IsAutoOrZero(Read(S, Reader));
}

// Auto counts as not set.
bool Set(TElementStyle& S, TLengthReader Reader)
{
    return !Read(S, Reader).GetAuto();
}

bool NoPseudoBoxes(const TElement* E)
{
    return !E->Pseudo(psBefore) && !E->Pseudo(psAfter);
}

bool OverflowVisible(TElementStyle& S)
{
    return S.OverflowX() == eoVisible && S.OverflowY() == eoVisible;
}

bool HasTransformValue(TElementStyle& S)
{
    const TCSSValue* V = S.FindProp(cspTransform, false);
    if (!V)
        return false;
    const TCSSTokens T = SignificantTokens(V->Tokens);
    // A lone "none", in whatever case, is the same as no transform.
    return !(T.size() == 1 && T[0].CType == ctIdent && T[0].Name.compare(u"none", Qt::CaseInsensitive) == 0);
}

// The vertical offset of a transform that only moves down or up; False for
// any other transform.
bool VerticalTranslation(TElementStyle& S, float& Offset)
{
    Offset = 0;
    if (!HasTransformValue(S))
        return true;
    const TCSSValue* V = S.FindProp(cspTransform, false);
    const TCSSTokens T = SignificantTokens(V->Tokens);
    if (T.size() < 4 || T[0].CType != ctFunction || T[1].CType != ctOpenPar || T.last().CType != ctClosePar)
        return false;
    std::vector<TMeasure> Args;
    // Arguments sit at even positions with commas between them: translate(0, 20px) is function,
    // parenthesis, 0, comma, 20px, parenthesis. A second function after the first fails here,
    // since a comma is expected where the first one closes.
    for (qsizetype i = 2; i < T.size() - 1; i += 2) {
        if (!IsLengthToken(T[i]) || (i + 1 < T.size() - 1 && T[i + 1].CType != ctComma))
            return false;
        TMeasure M;
        M.Init(&S);
        M.DecodeToken(T[i], &V->Tokens);
        Args.push_back(M);
    }
    // n arguments with n - 1 commas and three other tokens make 2n + 2, an even number.
    if (T.size() % 2 != 0)
        return false;  // a trailing comma
    std::vector<float> Px(Args.size());
    for (size_t i = 0; i < Args.size(); ++i)
        if (!DefiniteLength(Args[i], Px[i]))
            return false;
    const QString& Name = T[0].Name;
    // Movement to the side would be lost in the rewrite, so the horizontal part must be zero.
    if (Name == u"translate" && (Args.size() == 1 || Args.size() == 2) && Px[0] == 0) {
        Offset = Args.size() == 2 ? Px[1] : 0;
        return true;
    }
    if (Name == u"translatey" && Args.size() == 1) {
        Offset = Px[0];
        return true;
    }
    if (Name == u"translate3d" && Args.size() == 3 && Px[0] == 0 && Px[2] == 0) {
        Offset = Px[1];
        return true;
    }
    return false;
}

// The row checks that placed and flow rows share.
bool ValidRowBox(TElement* E, TElementStyle& S, float& H)
{
    const TDisplayStyle D = E->Display();
    if ((D != dsBlock && D != dsFlex) || E->IsFloated())
        return false;
    if (!Definite(S, &TBaseElementStyle::Height, H) || H <= 0)
        return false;
    for (const TLengthReader R : {&TBaseElementStyle::MarginTop, &TBaseElementStyle::MarginBottom,
                                  &TBaseElementStyle::PaddingTop, &TBaseElementStyle::PaddingBottom})
        if (!Zero(S, R))
            return false;
    if (S.BorderTopWidthPx() != 0 || S.BorderBottomWidthPx() != 0)
        return false;
    float Limit = 0;
    if (Set(S, &TBaseElementStyle::MinHeight) && (!Definite(S, &TBaseElementStyle::MinHeight, Limit) || Limit > H))
        return false;
    if (Set(S, &TBaseElementStyle::MaxHeight) && (!Definite(S, &TBaseElementStyle::MaxHeight, Limit) || Limit < H))
        return false;
    return true;
}

// For a flow row, Top is how far the transform moves it from its natural place, not a coordinate.
// E must have a style, which CollectRows has checked.
bool ReadFlowRow(TElement* E, TRowsFlowRow& Row)
{
    TElementStyle& S = *E->Style();
    if (!ValidRowBox(E, S, Row.H))
        return false;
    const TElementPosition P = E->Position();
    if (P == epRelative) {
        for (const TLengthReader R :
             {&TBaseElementStyle::Top, &TBaseElementStyle::Left, &TBaseElementStyle::Right, &TBaseElementStyle::Bottom})
            if (!AutoOrZero(S, R))
                return false;
    } else if (P != epStatic)
        return false;
    Row.Moves = HasTransformValue(S);
    return VerticalTranslation(S, Row.Top);
}

// For a placed row, Top is the coordinate in the container plus the transform's offset: top 300px
// with translateY(20px) gives 320.
bool ReadPlacedRow(TElement* E, TRowsFlowRow& Row)
{
    TElementStyle& S = *E->Style();
    if (!ValidRowBox(E, S, Row.H))
        return false;
    if (E->Position() != epAbsolute || S.CalculatedDirection != cdLTR || Set(S, &TBaseElementStyle::Bottom))
        return false;
    float Offset = 0;
    if (Set(S, &TBaseElementStyle::Top) && !Definite(S, &TBaseElementStyle::Top, Row.Top))
        return false;
    if (!VerticalTranslation(S, Offset))
        return false;
    Row.Top += Offset;
    Row.Moves = HasTransformValue(S);
    const bool HasLeft = Set(S, &TBaseElementStyle::Left);
    const bool HasRight = Set(S, &TBaseElementStyle::Right);
    if ((HasLeft && !Definite(S, &TBaseElementStyle::Left, Row.Left))
        || (HasRight && !Definite(S, &TBaseElementStyle::Right, Row.Right)))
        return false;
    // The width must follow from the style: either a width without a right offset, or both left
    // and right. An absolute box with neither would shrink to its content, while a block in the
    // flow fills its container.
    if (Set(S, &TBaseElementStyle::Width))
        return !HasRight;
    return HasLeft && HasRight;
}

// The container's rows in order; False when the container holds anything
// but rows of one kind.
bool CollectRows(TElement* C, std::vector<TRowsFlowRow>& Rows, bool& Placed)
{
    bool KindKnown = false;
    for (int i = 0; i < C->Count(); ++i) {
        TElement* E = C->ChildElement(i);
        if (!E || E->Display() == dsNone)
            continue;
        if (IsText(E)) {
            if (!BlankText(E))
                return false;
            continue;
        }
        if (!E->Style())
            return false;
        // The first displayed element decides the kind; a later row of the other kind fails its
        // reader and the whole container is refused.
        if (!KindKnown) {
            Placed = E->Position() == epAbsolute;
            KindKnown = true;
        }
        TRowsFlowRow Row;
        Row.E = E;
        if (!(Placed ? ReadPlacedRow(E, Row) : ReadFlowRow(E, Row)))
            return false;
        Rows.push_back(Row);
    }
    return true;
}

bool RowContainer(TElement* C, float& CH)
{
    TElementStyle* S = C->Style();
    // FlowRows needs four rows, so fewer than four children can be turned away at once.
    if (!S || C->Count() <= 3 || C->Display() != dsBlock || C->IsFloated())
        return false;
    if (C->Position() != epStatic && C->Position() != epRelative)
        return false;
    if (!OverflowVisible(*S) || !Definite(*S, &TBaseElementStyle::Height, CH))
        return false;
    // With no padding, border or pseudo box, row offsets count from the container's own edge and
    // nothing else takes up room between the rows.
    if (S->PaddingTopPx() != 0 || S->PaddingRightPx() != 0 || S->PaddingBottomPx() != 0 || S->PaddingLeftPx() != 0)
        return false;
    if (S->BorderTopWidthPx() != 0 || S->BorderRightWidthPx() != 0 || S->BorderBottomWidthPx() != 0
        || S->BorderLeftWidthPx() != 0)
        return false;
    return NoPseudoBoxes(C);
}

// Gaps between the rows and the extent they cover; False when the rows are
// not a stack that paging should flow.
bool MeasureGaps(std::vector<TRowsFlowRow>& Rows, bool Placed, float ClientHeight, float CH)
{
    float Previous = 0;
    float Extent = 0;
    bool Displaced = Placed;
    for (TRowsFlowRow& R : Rows) {
        R.Gap = R.Top - Previous;
        if (Placed)
            Previous = R.Top + R.H;
        else {
            Previous = R.Top;
            Extent += R.H;
            Displaced = Displaced || R.Top != 0;
        }
        // A negative gap means that rows overlap or stand out of order, which margins in the flow
        // are not used to express here.
        if (R.Gap < -Tolerance)
            return false;
    }
    // Four flow rows of 300 with a last displacement of 60 cover 1260.
    Extent = Placed ? Previous : Extent + Rows.back().Top;
    // Flow rows without any displacement page well as they are and need no rewrite.
    if (std::fabs(Rows.front().Gap) > Tolerance || !Displaced)
        return false;
    return Extent >= MinStackShare * ClientHeight && Extent <= CH + 1;
}

bool FlowRows(TElement* C, float ClientHeight)
{
    float CH = 0;
    if (!RowContainer(C, CH))
        return false;
    std::vector<TRowsFlowRow> Rows;
    bool Placed = false;
    if (!CollectRows(C, Rows, Placed) || Rows.size() < 4)
        return false;
    // Without a positioned container the offsets would count from some other ancestor.
    if (Placed && C->Position() != epRelative)
        return false;
    if (!MeasureGaps(Rows, Placed, ClientHeight, CH))
        return false;
    for (const TRowsFlowRow& R : Rows) {
        // A gap may be negative within the tolerance, so it is raised to 0.
        QString Css = QStringLiteral("position:relative;top:0px;margin-top:%1;").arg(FormatPx(std::max(0.0f, R.Gap)));
        // The transform's offset is already part of the gap and would otherwise move the row
        // twice.
        if (R.Moves)
            Css += QStringLiteral("transform:none;");
        // The side offsets become margins, as left and right would shift a relative box instead of
        // sizing it.
        if (Placed)
            Css += QStringLiteral("left:0px;right:auto;bottom:auto;margin-left:%1;margin-right:%2;")
                       .arg(FormatPx(R.Left), FormatPx(R.Right));
        R.E->AddVirtualCSS(Css);
    }
    return true;
}

// Puts an absolutely placed body back into the flow if it already stands at the left edge with no
// offset from the top.
bool FlowBody(TElement* B)
{
    TElementStyle* S = B->Style();
    if (B->Tag() != u"body" || !S || B->Position() != epAbsolute || B->Display() != dsBlock
        || S->CalculatedDirection != cdLTR || HasTransformValue(*S) || Set(*S, &TBaseElementStyle::Height))
        return false;
    for (const TLengthReader R : {&TBaseElementStyle::Top, &TBaseElementStyle::Bottom, &TBaseElementStyle::Right})
        if (!AutoOrZero(*S, R))
            return false;
    TMeasure Left = Read(*S, &TBaseElementStyle::Left);
    if (Left.GetAuto() || Left.GetValue() != 0)
        return false;
    // With neither width nor right set, the absolute body is as narrow as its content allows; as a
    // relative block it would become wider.
    if (!Set(*S, &TBaseElementStyle::Width) && !Set(*S, &TBaseElementStyle::Right))
        return false;
    B->AddVirtualCSS(QStringLiteral("position:relative;"));
    return true;
}

// One absolutely placed child of a sheet stack, with the values that RebaseSheets compares.
struct TSheet
{
    TElement* E = nullptr;
    float Top = 0;
    float MarginTop = 0;
};

bool ReadSheet(TElement* E, TSheet& Sheet)
{
    TElementStyle* S = E->Style();
    const TDisplayStyle D = E->Display();
    if (!S || E->Position() != epAbsolute || (D != dsBlock && D != dsFlex) || E->IsFloated() || HasTransformValue(*S)
        || Set(*S, &TBaseElementStyle::Bottom))
        return false;
    Sheet.E = E;
    Sheet.MarginTop = S->MarginTopPx();
    return Definite(*S, &TBaseElementStyle::Top, Sheet.Top);
}

// Handles a stack of absolute sheets placed one below the other in a single tall coordinate
// system, with a forced break after each but the last. The breaks already separate the sheets, so
// all get the first one's top: 20, 1120 and 2220 become 20 each.
bool RebaseSheets(TElement* C)
{
    TElementStyle* S = C->Style();
    if (!S || C->Count() <= 1 || C->Display() != dsBlock || C->IsFloated() || HasTransformValue(*S))
        return false;
    if ((C->Tag() != u"body" && !OverflowVisible(*S)) || !NoPseudoBoxes(C))
        return false;
    std::vector<TSheet> Sheets;
    for (int i = 0; i < C->Count(); ++i) {
        TElement* E = C->ChildElement(i);
        if (!E || E->Display() == dsNone || (IsText(E) && BlankText(E)))
            continue;
        TSheet Sheet;
        if (IsText(E) || !ReadSheet(E, Sheet))
            return false;
        Sheets.push_back(Sheet);
    }
    if (Sheets.size() < 2 || Sheets.front().Top < 0)
        return false;
    // Sheets must come in document order, at least 100px apart, and share one top margin, so that
    // equal tops put them at equal places.
    for (size_t i = 1; i < Sheets.size(); ++i)
        if (std::fabs(Sheets[i].MarginTop - Sheets.front().MarginTop) > Tolerance
            || Sheets[i].Top < Sheets[i - 1].Top + MinSheetDistance)
            return false;
    for (size_t i = 0; i + 1 < Sheets.size(); ++i)
        if (Sheets[i].E->Style()->PageBreakAfter() != pbAlways)
            return false;
    // The first sheet keeps its own top and needs no CSS.
    for (size_t i = 1; i < Sheets.size(); ++i)
        Sheets[i].E->AddVirtualCSS(QStringLiteral("top:%1;").arg(FormatPx(Sheets.front().Top)));
    return true;
}

}  // namespace

bool DefiniteLength(const TMeasure& M, float& Px)
{
    // Lengths that depend on a font, a container, a calculation or a parent are refused, as is a
    // number without a unit other than 0. Px is written only on success.
    if (M.GetAuto() || M.Calc || M.Flags.Has(mfInherit))
        return false;
    switch (M.FMUnit) {
    case muPX:
    case muIN:
    case muMM:
    case muPt:
    case muCM:
    case muPC: break;
    case muNone:
        // A bare zero is a length.
        if (M.FValue == 0)
            break;
        return false;
    default: return false;
    }
    // GetValue is asked of a copy, so the caller's measure stays as it is.
    TMeasure Copy = M;
    Px = Copy.GetValue();
    return true;
}

bool IsAutoOrZero(const TMeasure& M)
{
    float Px = 0;
    // A zero in a unit that DefiniteLength refuses does not count as zero.
    return M.GetAuto() || (DefiniteLength(M, Px) && Px == 0);
}

QString FormatPx(float Value)
{
    // Rounding to whole hundredths first lets 20 come out as "20px" and 12.5 as "12.50px", and
    // turns -0.004 into "0px" rather than a negative zero.
    const long long Hundredths = std::llround(double(Value) * 100);
    if (Hundredths % 100 == 0)
        return QString::number(Hundredths / 100) + QStringLiteral("px");
    return QString::number(double(Hundredths) / 100, 'f', 2) + QStringLiteral("px");
}

// Reports nothing back, so the caller must compute the styles afterwards.
void DropFloatTables(THtDocument& Doc)
{
    WalkElements(&Doc, false, [](TElement* E) {
        if (!IsText(E))
            DropTable(E);
        return true;
    });
}

bool FlowDisplacedRows(THtDocument& Doc)
{
    bool Changed = false;
    const float ClientHeight = float(Doc.ClientHeight);
    WalkElements(&Doc, false, [&](TElement* E) {
        if (IsText(E))
            return false;
        // The call stands left of the "or", so it runs for each element even after an earlier one
        // has changed.
        Changed = FlowRows(E, ClientHeight) || Changed;
        Changed = FlowBody(E) || Changed;
        return true;
    });
    return Changed;
}

bool RebaseSheetStack(THtDocument& Doc)
{
    bool Changed = false;
    WalkElements(&Doc, false, [&](TElement* E) {
        if (IsText(E))
            return false;
        // As above, the rewrite comes first so that an earlier change does not skip it.
        Changed = RebaseSheets(E) || Changed;
        return true;
    });
    return Changed;
}
