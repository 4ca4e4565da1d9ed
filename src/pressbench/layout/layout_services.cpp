/*
 * Answers single questions that layout has about a node, a measure or a text, and keeps no state
 * between calls. Walks up the containers or styled parents settle page breaking, running content,
 * visibility, text opacity and plain flow. Other helpers judge whether a width is definite and how
 * narrow a line may get, find the column for decimal alignment, and turn data URLs into cache
 * keys. Functions that take a node pointer accept null and answer it with false, 0 or null.
 */
#include "pressbench/layout/layout_services.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/element_style_accessors.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/style_computation.h"
#include "pressbench/layout/table_queries.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Ancestors ImageInPlainFlow looks at before it gives up.
constexpr int PlainFlowAncestorLimit = 256;

bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

// Length of the run of decimal digits of Text from Start.
qsizetype DigitRun(const QString& Text, qsizetype Start)
{
    qsizetype End = Start;
    while (End < Text.size() && IsDigit(Text[End]))
        ++End;
    return End - Start;
}

bool ClipsOverflow(const TBaseElementStyle& S)
{
    return S.OverflowX() != eoVisible || S.OverflowY() != eoVisible;
}

// An ancestor through which an image is no longer in plain flow.
bool BreaksPlainFlow(const TStyledHTMLNode& A)
{
    if (A.Tag() == u"svg")
        return true;
    const TDisplayStyle D = A.Display();
    if (D != dsInline && D != dsBlock && D != dsListItem)
        return true;
    if (A.IsFloated() || (A.Position() != epStatic && A.Position() != epRelative))
        return true;
    if (A.ColumnCount() > 1)
        return true;
    const TBaseElementStyle* S = A.BaseStyle();
    // Overflow on html and body is left out because CSS applies it to the viewport rather than to
    // the element's own box.
    return S && A.Tag() != u"html" && A.Tag() != u"body" && ClipsOverflow(*S);
}

quint32 Rotl(quint32 V, int Bits)
{
    // Bits must lie between 1 and 31; with 0 the right shift would be by 32, which is undefined
    // for a 32-bit value.
    return (V << Bits) | (V >> (32 - Bits));
}

// Two 32-bit hashes over the code units of Text, 16 bytes per step in four
// lanes.
std::array<quint32, 2> TextHash(const QString& Text)
{
    constexpr quint32 P1 = 0x9E3779B1u, P2 = 0x85EBCA77u, P3 = 0xC2B2AE3Du;
    std::array<quint32, 4> Lane{P1 + P2, P2, 0, 0u - P1};
    const auto* Bytes = reinterpret_cast<const unsigned char*>(Text.constData());
    const size_t Size = size_t(Text.size()) * sizeof(QChar);
    size_t Pos = 0;
    for (; Pos + 16 <= Size; Pos += 16)
        for (size_t L = 0; L < 4; ++L) {
            // Copying avoids an unaligned read. The word takes the machine's byte order, so the
            // hashes differ between machines of different byte order.
            quint32 Word;
            std::memcpy(&Word, Bytes + Pos + L * 4, 4);
            Lane[L] = Rotl(Lane[L] + Word * P2, 13) * P1;
        }
    // The rest goes in bytewise, starting at lane 0 since Pos is a multiple of 16 here. Ten
    // characters are 20 bytes: one full step, then one byte for each lane.
    for (; Pos < Size; ++Pos)
        Lane[Pos % 4] = Rotl(Lane[Pos % 4] + Bytes[Pos] * P3, 11) * P1;
    const auto Avalanche = [&](quint32 H) {
        H ^= H >> 15;
        H *= P2;
        H ^= H >> 13;
        H *= P3;
        return H ^ (H >> 16);
    };
    const quint32 Length = quint32(Size);
    // The lanes never mix, so each hash covers only half of the bytes, plus the length. Both are
    // needed to cover the whole text.
    return {Avalanche(Rotl(Lane[0], 1) + Rotl(Lane[1], 7) + Length),
            Avalanche(Rotl(Lane[2], 12) + Rotl(Lane[3], 18) + Length * P1)};
}

}  // namespace

bool InBreakableAbsoluteContext(const TStyledHTMLNode* Node)
{
    if (!Node)
        return false;
    if (Node->InFixedContext())
        return true;
    if (!Node->InAbsoluteContext())
        return false;
    const TStyledHTMLNode* Outermost = nullptr;
    // The last match wins, which is the outermost absolute node. A node that is its own container
    // ends the walk.
    for (const TStyledHTMLNode* N = Node; N; N = N->Container == N ? nullptr : N->Container)
        if (N->Position() == epAbsolute)
            Outermost = N;
    if (!Outermost)
        return false;
    const TStyledHTMLNode* C = Outermost->Container;
    // Only the container directly around the outermost absolute node can forbid breaking; avoid on
    // a container further in has no effect here.
    return !(C && C != Outermost && C->BaseStyle() && C->BaseStyle()->PageBreakInside() == pbAvoid);
}

bool InRunningContext(const TStyledHTMLNode* E)
{
    for (const TStyledHTMLNode* N = E; N; N = N->Container == N ? nullptr : N->Container)
        if (N->Position() == epRunning)
            return true;
    return false;
}

// Answers the 1-based position of the decimal sign, or 0 if there is none. In "12,5" one digit
// follows the comma, so it is the decimal sign and the answer is 3. In "1,234.5" three digits
// follow, so the comma is skipped and the point gives 6; "12,345" gives 0.
int DecimalPointIn(const QString& Number)
{
    for (qsizetype I = 1; I + 1 < Number.size(); ++I) {
        if (Number[I] != u',' || !IsDigit(Number[I - 1]) || !IsDigit(Number[I + 1]))
            continue;
        if (DigitRun(Number, I + 1) == 3)
            continue;  // a thousands separator
        // A point further on outranks the comma: "1,23.4" gives 5. A point before the comma does
        // not count, so "1.234,5" gives 6.
        const qsizetype Point = Number.indexOf(u'.', I + 1);
        return int((Point >= 0 ? Point : I) + 1);
    }
    return int(Number.indexOf(u'.') + 1);
}

// The first point or number in the text decides. "USD 12,50" finds its number at index 4 and the
// comma at position 3 within it, which gives 7. "12 kg" has no decimal sign, so NoPoint is set and
// the answer is 2, the end of the number.
int DecimalAlignIndex(const QString& Text, bool& NoPoint)
{
    NoPoint = false;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] == u'.')
            return int(I + 1);
        if (!IsDigit(Text[I]))
            continue;
        qsizetype End = I;
        while (End < Text.size() && (IsDigit(Text[End]) || Text[End] == u'.' || Text[End] == u','))
            ++End;
        const int Point = DecimalPointIn(Text.mid(I, End - I));
        if (Point < 1) {
            NoPoint = true;
            return int(End);
        }
        return int(I) + Point;
    }
    // Text without digits or points aligns at its end, not counting trailing spaces and no-break
    // spaces.
    NoPoint = true;
    qsizetype Length = Text.size();
    while (Length > 0 && (Text[Length - 1] == u' ' || Text[Length - 1] == QChar(0xA0)))
        --Length;
    return int(Length);
}

float PlainOpacity(const TBaseElementStyle& Style)
{
    const TCSSValue* V = Style.FindProp(cspOpacity, false);
    if (!V)
        return Style.Opacity();
    // Compiling folds math functions into one number token that still spans
    // the text it came from: a plain number spans just its own text.
    const TCSSTokens Significant = SignificantTokens(V->Tokens);
    // EndPos is the token's last character, hence the + 1: "0.5" from 10 to 12 spans 3, the length
    // of its own text. Anything else counts as opaque.
    if (Significant.size() != 1 || Significant[0].CType != ctNumber
        || Significant[0].EndPos - Significant[0].StartPos + 1 != Significant[0].Name.size())
        return 1;
    return Style.Opacity();
}

float TextOpacity(const TElement& Owner, const TElement& Run)
{
    const TElementStyle* S = Owner.Style();
    float Result = S ? S->CalculatedOpacity : 1.0f;
    const THtDocument* D = Owner.Document;
    const THtCanvasClass Class = D && D->Surface ? D->Surface->ClassType() : DefaultCanvasClass;
    // On such a canvas the owner's opacity is the whole answer, and the inline elements in between
    // are not multiplied in.
    if (Class && Class->GetFlags().Has(hcfSupportsTextLayouts))
        return Result;
    float Product = 1;
    // Starts at the run's parent, so the run's own opacity is left out. An owner at 0.8 with one
    // inline element at 0.5 in between gives 0.4.
    for (const TElement* A = Run.Parent(); A && A != &Owner && A->Display() == dsInline; A = A->Parent())
        if (const TElementStyle* AS = A->Style())
            Product *= std::clamp(PlainOpacity(*AS), 0.0f, 1.0f);
    return Product != 1 ? Result * Product : Result;
}

bool InheritedVisibilityHidden(const TStyledHTMLNode* E)
{
    // The nearest node that sets visibility decides, so a visible element inside a hidden one
    // answers false.
    for (const TStyledHTMLNode* N = E; N; N = N->StyledParent())
        if (const TBaseElementStyle* S = N->BaseStyle(); S && S->PropertySet[cspVisibility])
            return S->Visibility == cvHidden;
    return false;
}

bool ImageInPlainFlow(const TStyledHTMLNode* Image)
{
    if (!Image || Image->IsFloated() || IsOutOfFlowPosition(Image->Position()) || Image->Position() == epSticky)
        return false;
    int Steps = 0;
    // The topmost node has no parent and is therefore not tested.
    for (const TStyledHTMLNode* A = Image->StyledParent(); A && A->Parent(); A = A->StyledParent()) {
        if (++Steps > PlainFlowAncestorLimit || BreaksPlainFlow(*A))
            return false;
    }
    return true;
}

bool FloatAtX(const TStyledHTMLNode* Node)
{
    if (!Node || !Node->IsFloated())
        return false;
    const TFloat F = Node->BaseStyle()->Float();
    return (F == fLeft || F == fRight) && !Node->GetAttribute(u"float-atx").isEmpty();
}

bool IsDefiniteMeasure(const TMeasure& M)
{
    if (M.GetAuto() || M.Flags.Has(mfInherit) || M.Flags.Has(mfInitial))
        return false;
    // A percentage is definite only with a base to resolve against: 50% without Parent is not,
    // while 50px is.
    return M.FMUnit != muPercent || M.Parent != nullptr;
}

bool ReplacedHasFixedWidth(TStyledHTMLNode* E)
{
    TBaseElementStyle* S = E ? E->BaseStyle() : nullptr;
    if (!S || !E->IsReplacedElement())
        return false;
    TMeasure M;
    if (S->PropertySet[cspWidth]) {
        S->Width(M);
        if (IsDefiniteMeasure(M))
            return true;
    }
    // A definite max-width is enough by itself, for example width auto with max-width 200px.
    if (!S->PropertySet[cspMaxWidth])
        return false;
    S->MaxWidth(M);
    return IsDefiniteMeasure(M);
}

bool ShrinkToFitCandidate(TStyledHTMLNode* E)
{
    TBaseElementStyle* S = E ? E->BaseStyle() : nullptr;
    if (!S || E->Flags.Has(efVertical) || E->IsReplacedElement())
        return false;
    if (S->Display() == dsTable || S->Display() == dsInlineTable)
        return false;
    TMeasure W;
    S->Width(W);
    return !IsDefiniteMeasure(W);
}

// Answers the largest of the node's minimum width, a table's content minimum with its deltas, and
// the declared width after its max-width cap. With Base 400, width 50% and max-width 150px the
// declared part is 150, so a MinWidth of 180 wins.
float MinWidthForLine(TStyledHTMLNode* Node, float Base)
{
    if (!Node)
        return 0;
    float Result = Node->MinWidth();
    if (Node->Flags.Has(efVertical))
        return Result;
    const TElement* E = AsElement(Node);
    if (E && TableQueries().IsTable(E))
        Result = std::max(Result, Node->MinContentWidth() + Node->InnerDeltaX() + Node->OuterDeltaX());
    TBaseElementStyle* S = Node->BaseStyle();
    if (!S || !S->PropertySet[cspWidth])
        return Result;
    TMeasure W;
    S->Width(W);
    if (W.GetAuto())
        return Result;
    // Base is a by-value parameter, so the measures pointing at it must not outlive this call.
    W.Parent = &Base;
    float Width = W.GetValue();
    if (S->PropertySet[cspMaxWidth]) {
        TMeasure MaxW;
        S->MaxWidth(MaxW);
        MaxW.Parent = &Base;
        if (!MaxW.GetAuto())
            Width = std::min(Width, MaxW.GetValue());
    }
    return std::max(Result, Width);
}

void MarkHanging(THtLineBlock& Block)
{
    // A marked block has a negative width, so a second call changes nothing; a block of zero width
    // is never marked.
    if (Block.LogicalWidth <= 0)
        return;
    Block.LogicalWidth = -Block.LogicalWidth;
    Block.HangMark = true;
}

bool DecodeInlineSvg(const QString& Text, QString& Svg)
{
    if (!Text.contains(u'%'))
        return false;
    const auto IsMarkup = [](const QString& S) { return S.startsWith(u"<svg") || S.startsWith(u"<?xml"); };
    // Decoding a short prefix first spares the full decoding of long text that is not markup.
    if (!IsMarkup(DecodeURLPercent(Text.left(48)).trimmed()))
        return false;
    // Svg is written before the last check, so it counts only when the answer is true.
    Svg = DecodeURLPercent(Text).trimmed();
    return IsMarkup(Svg);
}

QString DataUrlCacheKey(const QString& Url)
{
    const std::array<quint32, 2> H = TextHash(Url);
    const auto Hex = [](quint32 V) { return QStringLiteral("%1").arg(V, 8, 16, QChar(u'0')).toUpper(); };
    // The key is "data:", 16 hexadecimal digits, a dash and the URL's length in UTF-16 units, so
    // URLs of different lengths never share one.
    return QStringLiteral("data:") + Hex(H[0]) + Hex(H[1]) + u'-' + QString::number(Url.size());
}

THtNode* ChildAt(const THtNode* E, int Index)
{
    if (!E || Index < 0 || Index >= E->Count())
        return nullptr;
    return E->GetNode(Index);
}
