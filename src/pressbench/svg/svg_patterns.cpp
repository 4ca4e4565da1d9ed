/*
 * Turns pattern markup into numbers the painters can loop over: where the first tile lies, how
 * content sits in it and which tile indices cover the shape. For content patterns the order is
 * href chain, content holder, content cost, tile layout, as each step needs an earlier result; the
 * opacity hand-down comes after and records old values in the caller's list. Image patterns read
 * one pattern node and do not follow its chain. The layout functions answer false for unusable
 * lengths, huge or non-finite coordinates and too many tiles, so a caller may loop over the
 * indices of a successful layout without checking them again.
 */
#include "pressbench/svg/svg_patterns.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_gradients.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_values.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Below this magnitude a float still tells neighbouring whole units apart.
constexpr double SaneLimit = 10000000;
// Keeps tile indices far inside the range of qint32 before they are converted.
constexpr double IndexLimit = 1000000;

bool IsContentChild(const THtNode* N)
{
    // A pattern that holds only nodes without a tag counts as empty and takes its content from the
    // next member of its chain.
    return N && !N->Tag().isEmpty() && AsElement(N);
}

// xlink:href, or href when that is empty; trimmed.
QString PatternHref(const THtNode* N)
{
    const QString Link = N->GetAttribute(u"xlink:href").trimmed();
    return Link.isEmpty() ? N->GetAttribute(u"href").trimmed() : Link;
}

bool Sane(double V)
{
    return std::isfinite(V) && std::fabs(V) < SaneLimit;
}

bool SaneRect(const TRectF& R)
{
    return Sane(R.Left) && Sane(R.Top) && Sane(R.Right) && Sane(R.Bottom);
}

// This and UnitsBoundingBox each test for the value that is not the default. A missing or misspelt
// patternUnits thus means box units, and a missing or misspelt patternContentUnits means user
// space.
bool UnitsUserSpace(const QString& Value)
{
    return Value.trimmed().compare(u"userSpaceOnUse", Qt::CaseInsensitive) == 0;
}

bool UnitsBoundingBox(const QString& Value)
{
    return Value.trimmed().compare(u"objectBoundingBox", Qt::CaseInsensitive) == 0;
}

// The target of a use element, found as the content cost needs it.
THtNode* UseTarget(THtNode* Use)
{
    const QString Href = PatternHref(Use);
    // Only references within the document are followed; a lone "#" names nothing.
    if (Href.size() < 2 || !Href.startsWith(u'#'))
        return nullptr;
    const QString Id = Href.mid(1);
    auto* E = AsElement(Use);
    if (E && E->Container)
        return FindSvgElementForRef(E, QString(), Id);
    // A use without a container is first looked up under its own svg root, then in the whole tree.
    if (TSVGElement* Root = SvgRootOf(Use))
        if (THtNode* Found = FindSvgElementByIdWalk(Root, QString(), Id, true))
            return Found;
    THtNode* Top = Use;
    while (Top->Parent())
        Top = Top->Parent();
    return FindSvgElementById(Top, QString(), Id);
}

// The first and last tile index along one axis that cover Min..Max.
bool TileRange(double Min, double Max, double Origin, double Size, qint32& First, qint32& Last)
{
    const double A = (Min - Origin) / Size;
    // The 0.001 keeps rounding from adding a tile. A box from 0 to 100 with tiles of 25 gives B =
    // 3.999 and tiles 0 to 3, while a quotient of 4.0000001 would bring in a fifth. With the
    // origin at 5, A is -0.2 and the first tile is -1.
    const double B = (Max - Origin) / Size - 0.001;
    if (std::isnan(A) || std::isnan(B) || std::fabs(A) > IndexLimit || std::fabs(B) > IndexLimit)
        return false;
    First = qint32(std::floor(A));
    const qint32 C = qint32(std::ceil(B));
    // A box without extent still gets the one tile it lies in.
    Last = std::max(C - 1, First);
    return true;
}

// x, y (optional) and width, height (required, positive) of Node.
bool ReadRect(const THtNode* Node, bool BoundingBox, float& X, float& Y, float& W, float& H)
{
    return SvgOptionalLengthToPx(Node->GetAttribute(u"x"), BoundingBox, X)
           && SvgOptionalLengthToPx(Node->GetAttribute(u"y"), BoundingBox, Y)
           && SvgLengthToPx(Node->GetAttribute(u"width"), BoundingBox, W)
           && SvgLengthToPx(Node->GetAttribute(u"height"), BoundingBox, H) && W > 0 && H > 0;
}

TRectF PatternTile(const TRectF& Box, bool BoxUnits, float X, float Y, float W, float H)
{
    const float BW = Box.Right - Box.Left;
    const float BH = Box.Bottom - Box.Top;
    // In box units a box from 100 to 300 with X 0.1 and W 0.25 gives a tile from 120 to 170. In
    // user space the numbers are absolute, so the box position is not added.
    if (BoxUnits)
        return TRectF{Box.Left + X * BW, Box.Top + Y * BH, Box.Left + X * BW + W * BW, Box.Top + Y * BH + H * BH};
    return TRectF{X, Y, X + W, Y + H};
}

// Four viewBox numbers; Valid is False for a fifth or an unreadable piece.
bool ReadPatternViewBox(const QString& Text, float (&Numbers)[4], int& Count)
{
    static const QRegularExpression Separators(QStringLiteral("[\\t\\n\\r ,]+"));
    const QStringList Pieces = Text.split(Separators, Qt::SkipEmptyParts);
    // Empty text returns True with Count 0, which is why the caller also asks for a count of 4.
    // The size test below keeps Numbers within its bounds.
    Count = 0;
    if (Pieces.size() > 4)
        return false;
    for (const QString& Piece : Pieces) {
        if (!SvgLengthToPx(Piece, false, Numbers[Count]))
            return false;
        ++Count;
    }
    return true;
}

// A number of a transform text; at most 40 characters, exponent <= 30,
// magnitude <= 1e9.
bool ScanTransformNumber(QStringView S, qsizetype& I, double& Value)
{
    const qsizetype Start = I;
    if (I < S.size() && (S[I] == u'+' || S[I] == u'-'))
        ++I;
    bool Digits = false;
    while (I < S.size() && S[I].isDigit() && S[I].unicode() < 128) {
        ++I;
        Digits = true;
    }
    if (I < S.size() && S[I] == u'.') {
        ++I;
        while (I < S.size() && S[I].isDigit() && S[I].unicode() < 128) {
            ++I;
            Digits = true;
        }
    }
    // The 40 characters are counted before the exponent is read.
    if (!Digits || I - Start > 40)
        return false;
    double Mantissa = S.mid(Start, I - Start).toDouble();
    if (I < S.size() && (S[I] == u'e' || S[I] == u'E')) {
        qsizetype J = I + 1;
        bool Negative = false;
        if (J < S.size() && (S[J] == u'+' || S[J] == u'-'))
            Negative = S[J++] == u'-';
        int Exp = 0;
        bool ExpDigits = false;
        while (J < S.size() && S[J].isDigit() && S[J].unicode() < 128) {
            // Stops growing at three digits, so a long run of digits cannot overflow; a value that
            // large fails the limit of 30 below.
            if (Exp < 100)
                Exp = Exp * 10 + S[J].digitValue();
            ++J;
            ExpDigits = true;
        }
        if (!ExpDigits || Exp > 30)
            return false;
        Mantissa *= std::pow(10.0, Negative ? -Exp : Exp);
        I = J;
    }
    if (!std::isfinite(Mantissa) || std::fabs(Mantissa) > 1e9)
        return false;
    Value = Mantissa;
    return true;
}

bool IsTransformSeparator(QChar C)
{
    return C == u'\t' || C == u'\n' || C == u'\r' || C == u' ' || C == u',';
}

}  // namespace

TSvgPatternChain ResolveSvgPatternChain(TElement* Painted, THtNode* Pattern)
{
    TSvgPatternChain Chain;
    for (THtNode* Node = Pattern; Node && int(Chain.size()) < SvgMaxPatternChain;) {
        // A cycle ends the chain without failing: A to B to A gives A, B. The pattern the shape
        // names stays first and its ancestors follow in order.
        if (std::find(Chain.begin(), Chain.end(), Node) != Chain.end())
            break;
        Chain.push_back(Node);
        const QString Href = PatternHref(Node);
        if (Href.size() < 2 || !Href.startsWith(u'#'))
            break;
        // References are resolved from the painted element, not from the pattern that holds the
        // href.
        THtNode* Next = FindSvgElementForRef(Painted, QString(), Href.mid(1));
        if (!Next || Next->Tag() != u"pattern")
            break;
        Node = Next;
    }
    return Chain;
}

THtNode* SvgPatternContentHolder(const TSvgPatternChain& Chain)
{
    // The first member with any content supplies all of it; children of several members are never
    // mixed.
    for (THtNode* Member : Chain)
        for (THtNode* N = Member->Count() > 0 ? Member->GetNode(0) : nullptr; N; N = N->NextSibling())
            if (IsContentChild(N))
                return Member;
    return nullptr;
}

int SvgPatternContentCost(THtNode* Node, int Depth)
{
    if (!Node || Depth > SvgPatternMaxNesting)
        return 0;
    int Sum = 0;
    for (THtNode* N = Node->Count() > 0 ? Node->GetNode(0) : nullptr; N; N = N->NextSibling()) {
        if (!IsContentChild(N))
            continue;
        // Uses that point at groups full of uses can multiply quickly, so counting stops at the
        // cap. The result may exceed the cap by what the last nested call returned.
        if (++Sum >= SvgPatternCostCap)
            return Sum;
        Sum += SvgPatternContentCost(N, Depth + 1);
        // A use of a group with two shapes costs 4: the use, the group and both shapes. A use that
        // points at its own parent is not followed; longer cycles end at the nesting limit or the
        // cap.
        if (dynamic_cast<TSVGUseElement*>(N))
            if (THtNode* Target = UseTarget(N); Target && Target != Node)
                Sum += SvgPatternContentCost(Target, Depth + 1) + 1;
        if (Sum >= SvgPatternCostCap)
            return Sum;
    }
    return Sum;
}

void HandDownPatternOpacity(THtNode* Node, TSvgPatternOps& Ops, int Depth, float Factor)
{
    if (!Node || Depth > SvgPatternMaxNesting)
        return;
    for (THtNode* N = Node->Count() > 0 ? Node->GetNode(0) : nullptr; N; N = N->NextSibling()) {
        TElement* C = IsContentChild(N) ? AsElement(N) : nullptr;
        // An element that cannot be recorded must not be changed, since its old opacity could not
        // be put back. Its children are left alone as well.
        if (!C || !C->Style() || Ops.size() >= std::size_t(SvgPatternCostCap))
            continue;
        TElementStyle* S = C->Style();
        Ops.push_back(TSvgPatternOp{C, S->CalculatedOpacity});
        // Built from the element's own opacity, not from the old calculated one, which would bring
        // in the opacity of the place where the pattern is defined.
        S->CalculatedOpacity = Factor * S->Opacity();
        HandDownPatternOpacity(C, Ops, Depth + 1, S->CalculatedOpacity);
    }
}

void PrepareSvgRootsUpward(THtNode* Node, TFlow* Flow)
{
    std::vector<TSVGElement*> Roots;
    for (THtNode* P = Node; P; P = P->Parent())
        if (auto* Root = dynamic_cast<TSVGElement*>(P); Root && !Root->ContentPrepared)
            Roots.push_back(Root);
    // Collected from the inside out and prepared from the outside in, so an outer root is ready
    // before the roots within it.
    for (auto It = Roots.rbegin(); It != Roots.rend(); ++It)
        (*It)->PrepareContent(Flow);
}

bool LayoutSvgPatternTiles(const TSvgPatternChain& Chain, const TRectF& Box, int Cost, bool HasTransform,
                           const THtMatrixData& M, TSvgPatternTiles& T)
{
    T = TSvgPatternTiles();
    if (!SaneRect(Box) || Chain.empty())
        return false;
    const auto Attr = [&](const char16_t* Name) { return SvgChainAttribute(Chain, QString::fromUtf16(Name), false); };
    const float BW = Box.Right - Box.Left;
    const float BH = Box.Bottom - Box.Top;
    const bool BoxUnits = !UnitsUserSpace(Attr(u"patternUnits"));
    T.ContentBBox = UnitsBoundingBox(Attr(u"patternContentUnits"));
    float VB[4] = {0, 0, 0, 0};
    int Count = 0;
    // A viewBox that cannot be read or has the wrong count is ignored: "0 0 10" acts as if absent.
    // A complete one with a width or height that is not positive, such as "0 0 0 10", disables the
    // pattern.
    if (ReadPatternViewBox(Attr(u"viewBox"), VB, Count) && Count == 4) {
        if (!(VB[2] > 0) || !(VB[3] > 0))
            return false;
        T.HasViewBox = true;
        // A viewBox overrides patternContentUnits.
        T.ContentBBox = false;
    }
    // Fractions of a box without area have no size. A horizontal line can therefore take a pattern
    // only when its tile and content are both in user space, or a viewBox scales the content and
    // the tile is in user space.
    if ((BoxUnits || T.ContentBBox) && !(BW > 0 && BH > 0))
        return false;
    float X = 0;
    float Y = 0;
    float W = 0;
    float H = 0;
    if (!SvgOptionalLengthToPx(Attr(u"x"), BoxUnits, X) || !SvgOptionalLengthToPx(Attr(u"y"), BoxUnits, Y)
        || !SvgLengthToPx(Attr(u"width"), BoxUnits, W) || !SvgLengthToPx(Attr(u"height"), BoxUnits, H) || !(W > 0)
        || !(H > 0))
        return false;
    T.Tile = PatternTile(Box, BoxUnits, X, Y, W, H);
    T.TileWidth = T.Tile.Right - T.Tile.Left;
    T.TileHeight = T.Tile.Bottom - T.Tile.Top;
    // Written as negations so that NaN fails too. The minimum also keeps the divisions in
    // TileRange meaningful.
    if (!(T.TileWidth >= 0.0001f) || !(T.TileHeight >= 0.0001f) || !SaneRect(T.Tile))
        return false;
    if (T.HasViewBox) {
        T.ViewBoxX = VB[0];
        T.ViewBoxY = VB[1];
        T.ScaleX = T.TileWidth / VB[2];
        T.ScaleY = T.TileHeight / VB[3];
        const QString Ratio = Attr(u"preserveAspectRatio");
        TSvgAspect Aspect;
        if (Ratio.trimmed().isEmpty() || ParseSvgPreserveAspectRatio(Ratio, Aspect)) {
            // A tile of 100 by 50 with a viewBox of 10 by 10 has scales 10 and 5. Without slice 5
            // is used, and an AlignX of 0.5 puts half of the spare 50 units on the left. With
            // slice 10 is used and the vertical offset is zero or negative; the tile clip cuts the
            // excess. A ratio that does not parse keeps the two separate scales and no offset.
            const float S = Aspect.Slice ? std::max(T.ScaleX, T.ScaleY) : std::min(T.ScaleX, T.ScaleY);
            T.OffsetX = (T.TileWidth - VB[2] * S) * Aspect.AlignX;
            T.OffsetY = (T.TileHeight - VB[3] * S) * Aspect.AlignY;
            T.ScaleX = T.ScaleY = S;
        }
    }
    // Tiles are counted in pattern space, so the box is mapped back through the inverse: under
    // scale(2) a box from 0 to 100 needs tiles only from 0 to 50. All four corners are needed,
    // since a rotation can make any of them the outermost.
    TPointF Corners[4] = {{Box.Left, Box.Top}, {Box.Right, Box.Top}, {Box.Left, Box.Bottom}, {Box.Right, Box.Bottom}};
    if (HasTransform) {
        // The canvas inverse answers the identity for a singular matrix.
        const double Det = double(M.M11()) * M.M22() - double(M.M12()) * M.M21();
        if (!std::isfinite(Det) || std::fabs(Det) < 1e-4)
            return false;
        THtMatrixData Inverse = M;
        Inverse.Inverse();
        for (TPointF& P : Corners)
            P = Inverse.TransformPoint(P);
    }
    double MinX = Corners[0].X, MaxX = MinX, MinY = Corners[0].Y, MaxY = MinY;
    for (const TPointF& P : Corners) {
        MinX = std::min<double>(MinX, P.X);
        MaxX = std::max<double>(MaxX, P.X);
        MinY = std::min<double>(MinY, P.Y);
        MaxY = std::max<double>(MaxY, P.Y);
    }
    if (!TileRange(MinX, MaxX, T.Tile.Left, T.TileWidth, T.FirstColumn, T.LastColumn)
        || !TileRange(MinY, MaxY, T.Tile.Top, T.TileHeight, T.FirstRow, T.LastRow))
        return false;
    const double N = (double(T.LastColumn) - T.FirstColumn + 1) * (double(T.LastRow) - T.FirstRow + 1);
    // Both limits hold together: content that costs 4 per tile gets at most 10000 tiles. False
    // here leaves T filled in, so the result has to be tested.
    return N <= 20000 && N * std::max(Cost, 1) <= 40000;
}

THtNode* FindSvgPatternImage(THtNode* Pattern, THtNode* Containing, THtNode*& Use)
{
    // Use is set only together with a returned image, so a failed search leaves no use behind.
    Use = nullptr;
    if (!Pattern || !Containing)
        return nullptr;
    THtNode* U = Pattern->NodebyName(u"use");
    if (!U)
        return nullptr;
    const QString Href = PatternHref(U);
    if (Href.size() < 2 || !Href.startsWith(u'#'))
        return nullptr;
    THtNode* Image = Containing->FindNodebyAttr(u"", u"id", Href.mid(1));
    if (!dynamic_cast<TSVGImageElement*>(Image))
        return nullptr;
    Use = U;
    return Image;
}

bool LayoutSvgImagePattern(THtNode* Pattern, THtNode* Image, THtNode* Use, int PxW, int PxH, const TRectF& Box,
                           bool& NothingToDraw, TSvgImagePatternLayout& L)
{
    L = TSvgImagePatternLayout();
    NothingToDraw = false;
    // These attributes are not modelled here, so their presence makes the caller draw the image
    // once instead of tiling it.
    if (!Pattern || !Image || Pattern->HasAttribute(u"viewBox") || Pattern->HasAttribute(u"patternTransform")
        || Image->HasAttribute(u"transform") || !SaneRect(Box))
        return false;
    const bool BoxUnits = !UnitsUserSpace(Pattern->GetAttribute(u"patternUnits"));
    const bool BoxContent = UnitsBoundingBox(Pattern->GetAttribute(u"patternContentUnits"));
    const float BW = Box.Right - Box.Left;
    const float BH = Box.Bottom - Box.Top;
    if ((BoxUnits || BoxContent) && !(BW > 0 && BH > 0))
        return false;
    float PX = 0, PY = 0, PW = 0, PH = 0;
    float IX = 0, IY = 0, IW = 0, IH = 0;
    if (!ReadRect(Pattern, BoxUnits, PX, PY, PW, PH) || !ReadRect(Image, BoxContent, IX, IY, IW, IH))
        return false;
    if (Use) {
        float SX = 1, SY = 1, TX = 0, TY = 0;
        const int Code = ParseAxisAlignedTransform(Use->GetAttribute(u"transform"), SX, SY, TX, TY);
        if (Code == 1)
            NothingToDraw = true;
        if (Code != 0)
            return false;
        float UX = 0;
        float UY = 0;
        if (!SvgOptionalLengthToPx(Use->GetAttribute(u"x"), BoxContent, UX)
            || !SvgOptionalLengthToPx(Use->GetAttribute(u"y"), BoxContent, UY))
            return false;
        // The position of the use is added before its transform: x 5 and an image x of 10 under
        // scale 2 and translation 3 give 33.
        IX = (UX + IX) * SX + TX;
        IY = (UY + IY) * SY + TY;
        IW *= SX;
        IH *= SY;
        if (!(IW > 0) || !(IH > 0))
            return false;
    }
    L.Tile = PatternTile(Box, BoxUnits, PX, PY, PW, PH);
    const float TW = L.Tile.Right - L.Tile.Left;
    const float TH = L.Tile.Bottom - L.Tile.Top;
    if (!(TW >= 0.0001f) || !(TH >= 0.0001f))
        return false;
    TSvgAspect Aspect;
    const bool HasAspect = ParseSvgPreserveAspectRatio(Image->GetAttribute(u"preserveAspectRatio"), Aspect);
    if (!HasAspect) {
        // Each side of the tile may fall short of the box by 2% of the tile or by 4 units,
        // whichever is more: 10 for a tile of 500, 4 for one of 100. Reaching beyond the box gives
        // a negative Edge and passes.
        const auto Inside = [](float Edge, float Size) { return Edge <= std::max(Size * 0.02f, 4.0f); };
        const bool Covers = Inside(L.Tile.Left - Box.Left, TW) && Inside(L.Tile.Top - Box.Top, TH)
                            && Inside(Box.Right - L.Tile.Right, TW) && Inside(Box.Bottom - L.Tile.Bottom, TH);
        const float Tol = BoxContent ? 0.0001f : 0.01f;
        const float FullW = BoxContent ? 1 : TW;
        const float FullH = BoxContent ? 1 : TH;
        // One tile covers the box and the image fills the tile, so a single draw by the caller
        // does the job and tiling is declined.
        if (Covers && std::fabs(IX) <= Tol && std::fabs(IY) <= Tol && std::fabs(IW - FullW) <= Tol
            && std::fabs(IH - FullH) <= Tol)
            return false;
    }
    if (BoxContent)
        L.ImageClip = TRectF{L.Tile.Left + IX * BW, L.Tile.Top + IY * BH, L.Tile.Left + IX * BW + IW * BW,
                             L.Tile.Top + IY * BH + IH * BH};
    else
        L.ImageClip = TRectF{L.Tile.Left + IX, L.Tile.Top + IY, L.Tile.Left + IX + IW, L.Tile.Top + IY + IH};
    // Stays equal to the clip, which stretches the image, when no aspect ratio was parsed or the
    // pixel size is unknown.
    L.ImageDest = L.ImageClip;
    if (HasAspect && PxW > 0 && PxH > 0) {
        const float CW = L.ImageClip.Right - L.ImageClip.Left;
        const float CH = L.ImageClip.Bottom - L.ImageClip.Top;
        // An image of 200 by 100 in a clip of 100 by 100 becomes 100 by 50 without slice. With
        // slice it stays 200 by 100, centred from -50 to 150, and DrawImageTiles cuts what passes
        // the clip.
        const float S = Aspect.Slice ? std::max(CW / PxW, CH / PxH) : std::min(CW / PxW, CH / PxH);
        const float Left = L.ImageClip.Left + (CW - PxW * S) * Aspect.AlignX;
        const float Top = L.ImageClip.Top + (CH - PxH * S) * Aspect.AlignY;
        L.ImageDest = TRectF{Left, Top, Left + PxW * S, Top + PxH * S};
    }
    if (!SaneRect(L.Tile) || !SaneRect(L.ImageClip) || !SaneRect(L.ImageDest))
        return false;
    if (!TileRange(Box.Left, Box.Right, L.Tile.Left, TW, L.FirstColumn, L.LastColumn)
        || !TileRange(Box.Top, Box.Bottom, L.Tile.Top, TH, L.FirstRow, L.LastRow))
        return false;
    const double N = (double(L.LastColumn) - L.FirstColumn + 1) * (double(L.LastRow) - L.FirstRow + 1);
    if (N > 32768)
        return false;
    // Bounds the pixels drawn over all tiles: an image of 1000 by 1000 may be repeated 33 times. N
    // is a double, so the product cannot overflow an int. An image of unknown size is bound by the
    // tile count alone.
    return !(PxW > 0 && PxH > 0) || N * PxW * PxH * 4 <= 134217728.0;
}

// Returns 0 for a pure positive scale with translation, also for empty text; 1 when a scale is
// zero; 2 for malformed text, unsupported functions, mirroring or any rotation or skew that
// remains. The outputs are meant for use with 0 only.
int ParseAxisAlignedTransform(QStringView Text, float& ScaleX, float& ScaleY, float& TranslateX, float& TranslateY)
{
    ScaleX = ScaleY = 1;
    TranslateX = TranslateY = 0;
    THtMatrixData M;
    int Functions = 0;
    qsizetype I = 0;
    const auto SkipBlanks = [&] {
        while (I < Text.size() && IsTransformSeparator(Text[I]))
            ++I;
    };
    while (true) {
        SkipBlanks();
        if (I >= Text.size())
            break;
        const qsizetype NameStart = I;
        while (I < Text.size() && Text[I].unicode() < 128 && Text[I].isLetter())
            ++I;
        const QString Name = Text.mid(NameStart, I - NameStart).toString().toLower();
        while (I < Text.size() && (Text[I] == u' ' || Text[I] == u'\t' || Text[I] == u'\n' || Text[I] == u'\r'))
            ++I;
        if (Name.isEmpty() || I >= Text.size() || Text[I] != u'(' || ++Functions > 16)
            return 2;
        ++I;
        double Args[6] = {0, 0, 0, 0, 0, 0};
        int N = 0;
        while (true) {
            SkipBlanks();
            if (I < Text.size() && Text[I] == u')') {
                ++I;
                break;
            }
            // The count is tested first, so a seventh argument fails before it could be written
            // past Args.
            if (N >= 6 || !ScanTransformNumber(Text, I, Args[N]))
                return 2;
            ++N;
        }
        THtMatrixData F;
        if (Name == u"matrix" && N == 6)
            F.Init(float(Args[0]), float(Args[1]), float(Args[2]), float(Args[3]), float(Args[4]), float(Args[5]));
        else if (Name == u"translate" && (N == 1 || N == 2))
            F.Init(1, 0, 0, 1, float(Args[0]), float(N == 2 ? Args[1] : 0));
        else if (Name == u"scale" && (N == 1 || N == 2))
            F.Init(float(Args[0]), 0, 0, float(N == 2 ? Args[1] : Args[0]), 0, 0);
        else
            return 2;
        // The function applies after the running matrix.
        F.Multiply(M);
        M = F;
        // Checked after every function, so an overflow is caught at the step where it arises.
        for (float V : {M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy()})
            if (!std::isfinite(V) || std::fabs(V) > 1e15f)
                return 2;
    }
    // Tested on the finished product, so matrices whose rotations cancel exactly are accepted.
    if (M.M12() != 0 || M.M21() != 0)
        return 2;
    ScaleX = M.M11();
    ScaleY = M.M22();
    TranslateX = M.Dx();
    TranslateY = M.Dy();
    if (ScaleX == 0 || ScaleY == 0)
        return 1;
    return ScaleX < 0 || ScaleY < 0 ? 2 : 0;
}

bool SvgPatternImageDisabled()
{
    // Read once per process; changing the variable after the first call has no effect.
    static const bool Disabled = qEnvironmentVariable("QM_NO_SVGPATTERNIMG") == u"1";
    return Disabled;
}
